#include "ImpactFeedbackGenerator.h"

#include <QLoggingCategory>
#include <array>
#include <atomic>

Q_LOGGING_CATEGORY(hapticsLog, "zorim.platform.haptics")

namespace Platform {

namespace {
std::array<std::atomic<int>, 3> impacts{};
}

ImpactFeedbackGenerator::ImpactFeedbackGenerator(Style style)
    : m_style(style)
{
}

void ImpactFeedbackGenerator::impactOccurred()
{
    const int count = ++impacts.at(static_cast<size_t>(m_style));
    qCDebug(hapticsLog) << "impact of style" << static_cast<int>(m_style) << "number" << count;
}

int ImpactFeedbackGenerator::impactCount(Style style)
{
    return impacts.at(static_cast<size_t>(style));
}

} // namespace Platform
