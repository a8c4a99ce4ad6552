/*
 * Couples the brief time and the brief switch to the notification service. appear makes one full
 * pass, the time first and then the switch, and connects showBriefDate and followBriefAlarm to the
 * change signals, so later changes take the same path. Both rely on the m_zorimState that appear
 * has checked.
 */
#include "SettingBriefSchedule.h"

#include "Common/Clock.h"
#include "Common/Date.h"
#include "Common/Localized.h"
#include "State/ZRNotification.h"
#include "ZorimUserDefaults.h"

namespace {

// Shown and chosen at the hour and minute the brief fires at, on the clock of the moment.
QDateTime asTheBriefFires(const QDateTime& briefDate)
{
    return Date::at(Date::localDay(briefDate), ZRNotification::briefTimeOfDay(briefDate), false);
}

} // namespace

SettingBriefSchedule::SettingBriefSchedule(QObject* parent)
    : QObject(parent)
    , m_briefDate(asTheBriefFires(ZorimUserDefaults::Setting::briefDate().wrappedValue()))
{
}

void SettingBriefSchedule::setViewModel(SettingViewModel* viewModel)
{
    if (m_viewModel == viewModel)
        return;
    m_viewModel = viewModel;
    emit viewModelChanged();
}

void SettingBriefSchedule::setZorimState(ZorimState* zorimState)
{
    if (m_zorimState == zorimState)
        return;
    m_zorimState = zorimState;
    emit zorimStateChanged();
}

QString SettingBriefSchedule::briefTimeText() const
{
    return localizedDate(QStringLiteral("setting_row_brief_date_format"), m_briefDate);
}

void SettingBriefSchedule::appear()
{
    if (!m_viewModel || !m_zorimState)
        return;
    ZorimUserDefaultState* mirror = m_zorimState->userDefaults();
    disconnect(m_followsTime);
    disconnect(m_followsSwitch);
    // Runs before the switch is applied, because addBriefNotifications may store m_briefDate and
    // must find the mirror's time in it.
    showBriefDate(mirror->briefDate());
    m_followsTime =
        connect(mirror, &ZorimUserDefaultState::briefDateChanged, this, &SettingBriefSchedule::showBriefDate);
    followBriefAlarm(m_viewModel->needsBriefAlarm());
    // The signal carries no value, so the lambda reads the switch, which SettingViewModel sets
    // before it signals.
    m_followsSwitch = connect(m_viewModel, &SettingViewModel::needsBriefAlarmChanged, this,
                              [this] { followBriefAlarm(m_viewModel->needsBriefAlarm()); });
}

void SettingBriefSchedule::chooseBriefTime(const QDateTime& time)
{
    // m_briefDate is left alone here; it follows the mirror's briefDateChanged once appear has
    // connected to it.
    if (m_zorimState)
        m_zorimState->userDefaults()->changeUserDefaults(ZorimUserDefaultState::Type::briefDate(time));
}

void SettingBriefSchedule::showBriefDate(const QDateTime& date)
{
    m_briefDate = asTheBriefFires(date);
    emit briefDateChanged();
    m_zorimState->notification()->updateBriefNotifications();
}

void SettingBriefSchedule::followBriefAlarm(bool isOn)
{
    if (isOn)
        addBriefNotifications();
    else
        m_zorimState->notification()->removeAllBriefNotification();
}

void SettingBriefSchedule::addBriefNotifications()
{
    const auto& stored = ZorimUserDefaults::Setting::briefDate();
    // The container tells whether a time is stored at all; the wrapped value that the constructor
    // reads would give the default as well and hide the difference.
    if (!stored.container()->value<QDateTime>(stored.key()))
        m_zorimState->userDefaults()->changeUserDefaults(ZorimUserDefaultState::Type::briefDate(m_briefDate));
    m_zorimState->notification()->addBriefNotifications(Clock::now(), dayCount);
}
