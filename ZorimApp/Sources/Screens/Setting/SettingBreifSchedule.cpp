/*
 * Keeps the pending briefs in line with the brief time and the brief switch. appear is the start:
 * it takes over the mirror's time, applies the switch and connects to both, and from then on each
 * change signal runs the same steps again. A chosen time goes only to the mirror and reaches
 * m_breifDate through its signal. The view model and the state must be set before appear, which
 * otherwise does nothing.
 */
#include "SettingBreifSchedule.h"

#include "Common/Clock.h"
#include "Common/Date.h"
#include "Common/LocalTimeZone.h"
#include "Common/Localized.h"
#include "State/ZRNotification.h"
#include "ZorimUserDefaults.h"

namespace {

// Shown and chosen at the hour and minute the brief fires at, on the clock of the moment.
QDateTime asTheBriefFires(const QDateTime& breifDate)
{
    // Keeps the date's own day in the local zone and takes the time of day from ZRNotification.
    return LocalTimeZone::at(LocalTimeZone::of(breifDate).date(), ZRNotification::breifTimeOfDay(breifDate), false);
}

} // namespace

SettingBreifSchedule::SettingBreifSchedule(QObject* parent)
    : QObject(parent)
    , m_breifDate(asTheBriefFires(ZorimUserDefaults::Setting::breifDate().wrappedValue()))
{
}

void SettingBreifSchedule::setViewModel(SettingViewModel* viewModel)
{
    if (m_viewModel == viewModel)
        return;
    m_viewModel = viewModel;
    emit viewModelChanged();
}

void SettingBreifSchedule::setZorimState(ZorimState* zorimState)
{
    if (m_zorimState == zorimState)
        return;
    m_zorimState = zorimState;
    emit zorimStateChanged();
}

QString SettingBreifSchedule::breifTimeText() const
{
    return localizedDate(QStringLiteral("setting_row_breif_date_format"), m_breifDate);
}

void SettingBreifSchedule::appear()
{
    if (!m_viewModel || !m_zorimState)
        return;
    ZorimUserDefaultState* mirror = m_zorimState->userDefaults();
    // appear can run more than once; dropping the earlier connections keeps one of each, so a
    // change is not handled twice.
    disconnect(m_followsTime);
    disconnect(m_followsSwitch);
    showBreifDate(mirror->breifDate());
    m_followsTime = connect(mirror, &ZorimUserDefaultState::breifDateChanged, this, &SettingBreifSchedule::showBreifDate);
    followBreifAlarm(m_viewModel->needsBriefAlarm());
    m_followsSwitch = connect(m_viewModel, &SettingViewModel::needsBriefAlarmChanged, this,
                              [this] { followBreifAlarm(m_viewModel->needsBriefAlarm()); });
}

void SettingBreifSchedule::chooseBreifTime(const QDateTime& time)
{
    if (m_zorimState)
        m_zorimState->userDefaults()->changeUserDeaults(ZorimUserDefaultState::Type::breifDate(time));
}

void SettingBreifSchedule::showBreifDate(const QDateTime& date)
{
    m_breifDate = asTheBriefFires(date);
    emit breifDateChanged();
    m_zorimState->notification()->updateBreifNotifications();
}

void SettingBreifSchedule::followBreifAlarm(bool isOn)
{
    if (isOn)
        addBreifNotifications();
    else
        m_zorimState->notification()->removeAllBreifNotification();
}

void SettingBreifSchedule::addBreifNotifications()
{
    const auto& stored = ZorimUserDefaults::Setting::breifDate();
    if (!stored.container()->value<QDateTime>(stored.key()))
        m_zorimState->userDefaults()->changeUserDeaults(ZorimUserDefaultState::Type::breifDate(m_breifDate));
    const QDate today = Date::startOfDay(Clock::now()).date();
    // Day 0 is today. Each start is worked out from the calendar day, so a day of 23 or 25 hours
    // shifts none of them.
    for (int day = 0; day < dayCount; ++day)
        m_zorimState->notification()->addBriefNotification(Date::startOfDay(today.addDays(day)));
}
