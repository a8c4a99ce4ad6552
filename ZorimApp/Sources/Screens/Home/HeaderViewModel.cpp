#include "HeaderViewModel.h"

#include "Common/Localized.h"
#include "ZorimUserDefaults.h"

namespace {
const QString todaySelectToast = QStringLiteral("home_toast_movetoday");
} // namespace

HeaderViewModel::HeaderViewModel(QObject* parent)
    : QObject(parent)
{
}

void HeaderViewModel::setControl(ZorimControl* control)
{
    if (m_control == control)
        return;
    m_control = control;
    emit controlChanged();
}

void HeaderViewModel::setCalendarControl(CalendarControl* calendarControl)
{
    if (m_calendarControl == calendarControl)
        return;
    m_calendarControl = calendarControl;
    emit calendarControlChanged();
}

bool HeaderViewModel::isShowSettingGuide() const
{
    return ZorimUserDefaults::Guide::isShowSettingGuide().wrappedValue();
}

void HeaderViewModel::presentSetting()
{
    ZorimUserDefaults::Guide::isShowSettingGuide().setWrappedValue(false);
    if (m_control)
        m_control->present(ZorimControl::PresentType::setting());
}

void HeaderViewModel::pushTimeline()
{
    if (m_control)
        m_control->push(ZorimControl::PushType::timeline);
}

void HeaderViewModel::selectToday()
{
    if (m_calendarControl)
        m_calendarControl->didSelectToday();
    if (m_control)
        m_control->present(ZorimControl::PresentType::messageToast(localized(todaySelectToast)));
}
