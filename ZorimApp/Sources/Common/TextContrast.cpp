/*
 * Measures the contrast of two colours through their relative luminance and uses that to pick a
 * text colour for a fill.
 */
#include "TextContrast.h"

#include "Colors.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// Relative luminance of an sRGB colour.
double luminance(const QColor& color)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    // Alpha plays no part: a translucent colour counts as if it were opaque.
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}
} // namespace

TextContrast::TextContrast(QObject* parent)
    : QObject(parent)
{
}

double TextContrast::ratio(const QColor& first, const QColor& second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    // The lighter colour goes on top, so the order of the arguments does not matter. White and
    // black give 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor TextContrast::readableOn(const QColor& background)
{
    const std::array candidates{Colors::white(), Colors::gray900()};
    // The first candidate that reaches the ratio wins, not the one with the most contrast. Pure
    // white fails only on fills with a luminance above about 0.183, where pure black has at least
    // 4.6.
    const auto readable = std::find_if(candidates.begin(), candidates.end(),
                                       [&](const QColor& text) { return ratio(text, background) >= smallTextRatio; });
    return readable != candidates.end() ? *readable : Colors::black();
}
