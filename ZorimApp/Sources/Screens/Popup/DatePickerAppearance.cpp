/*
 * Keeps one appearance object for the process and hands the same one to C++ through shared() and
 * to QML engines through create().
 */
#include "DatePickerAppearance.h"

#include <QJSEngine>

DatePickerAppearance* DatePickerAppearance::shared()
{
    static DatePickerAppearance* const instance = [] {
        auto* appearance = new DatePickerAppearance();
        // Without this an engine would own the object its factory returned and could delete it
        // while others still use it.
        QJSEngine::setObjectOwnership(appearance, QJSEngine::CppOwnership);
        return appearance;
    }();
    return instance;
}

DatePickerAppearance* DatePickerAppearance::create(QQmlEngine*, QJSEngine*)
{
    return shared();
}

void DatePickerAppearance::setMinuteInterval(int minuteInterval)
{
    // 15 passes, 7 does not divide 60, and 0 is turned away before the modulo could divide by it.
    if (minuteInterval < 1 || minuteInterval > 30 || 60 % minuteInterval != 0 || minuteInterval == m_minuteInterval)
        return;
    m_minuteInterval = minuteInterval;
    emit minuteIntervalChanged();
}
