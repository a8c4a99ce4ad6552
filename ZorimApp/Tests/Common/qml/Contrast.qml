import QtQuick

// The contrast ratio of two colours as the web content accessibility guidelines define it.
QtObject {
    function ratio(first, second) {
        const linear = c => c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4)
        const luminance = c => 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b)
        const lighter = Math.max(luminance(first), luminance(second))
        const darker = Math.min(luminance(first), luminance(second))
        return (lighter + 0.05) / (darker + 0.05)
    }
}
