/*
 * Holds the settings page's switches and carries out its taps. The stored switches start from
 * ZorimUserDefaults and change through assignFlag, which updates the field, passes the change to
 * the user default state and signals; SettingBriefSchedule follows the brief switch that way. The
 * flags that show the FAQ, the mail and the mail failure live only in this object. The mail and
 * Instagram taps first ask whether the preferred way can be opened and have a second one ready.
 * The store and the default state may be null; the steps that need them are then left out.
 */
#include "SettingViewModel.h"

#include "MailView.h"
#include "Common/Localized.h"
#include "State/LinkOpening.h"
#include "State/MailSending.h"
#include "ZorimUserDefaults.h"

#include <QClipboard>
#include <QGuiApplication>

using Setting = ZorimUserDefaults::Setting;
using Change = ZorimUserDefaultState::Type;

SettingViewModel::SettingViewModel(QObject* parent)
    : SettingViewModel(nullptr, nullptr, nullptr, parent)
{
}

// The eight stored flags are read from ZorimUserDefaults and not from userDefaultState, so they
// have their stored values even when that is null, as it is after the constructor above.
SettingViewModel::SettingViewModel(ZorimControl* control, ZorimCoreData* coreData,
                                   ZorimUserDefaultState* userDefaultState, QObject* parent)
    : QObject(parent)
    , m_control(control)
    , m_coreData(coreData)
    , m_userDefaultState(userDefaultState)
    , m_needsStartWithMonday(Setting::needsStartWithMonday().wrappedValue())
    , m_needsReorderCompleteTodoToLast(Setting::needsReorderCompleteTodoToLast().wrappedValue())
    , m_needsFillRedColorLastTodo(Setting::needsFillRedColorLastTodo().wrappedValue())
    , m_needsPinSomedayTodoToTopSide(Setting::needsPinSomedayTodoToTopSide().wrappedValue())
    , m_needsUseICloudSync(Setting::needsUseICloudSync().wrappedValue())
    , m_needsShowCountBadge(Setting::needsShowCountBadge().wrappedValue())
    , m_needsBriefAlarm(Setting::needsBriefAlarm().wrappedValue())
    , m_needsShowBanner(Setting::needsShowBanner().wrappedValue())
{
}

void SettingViewModel::setControl(ZorimControl* control)
{
    if (m_control == control)
        return;
    m_control = control;
    emit controlChanged();
}

void SettingViewModel::setCoreData(ZorimCoreData* coreData)
{
    if (m_coreData == coreData)
        return;
    m_coreData = coreData;
    emit coreDataChanged();
}

void SettingViewModel::setUserDefaultState(ZorimUserDefaultState* userDefaultState)
{
    if (m_userDefaultState == userDefaultState)
        return;
    m_userDefaultState = userDefaultState;
    emit userDefaultStateChanged();
}

// `change` turns the value into the message for the default state, and `changed` is the signal to
// send. The signal goes last, so a handler that reads the flag finds the new value. Equal values
// are not filtered out: true over true is passed on and signalled again. With no default state,
// only the flag and the signal are left.
void SettingViewModel::assignFlag(bool& flag, bool value, Change (*change)(bool), void (SettingViewModel::*changed)())
{
    flag = value;
    if (m_userDefaultState)
        m_userDefaultState->changeUserDefaults(change(value));
    emit(this->*changed)();
}

void SettingViewModel::setNeedsStartWithMonday(bool value)
{
    assignFlag(m_needsStartWithMonday, value, &Change::startWithMonday, &SettingViewModel::needsStartWithMondayChanged);
}

void SettingViewModel::setNeedsReorderCompleteTodoToLast(bool value)
{
    assignFlag(m_needsReorderCompleteTodoToLast, value, &Change::reorderCompleteTodo,
               &SettingViewModel::needsReorderCompleteTodoToLastChanged);
}

void SettingViewModel::setNeedsFillRedColorLastTodo(bool value)
{
    assignFlag(m_needsFillRedColorLastTodo, value, &Change::fillRedLastTodo,
               &SettingViewModel::needsFillRedColorLastTodoChanged);
}

void SettingViewModel::setNeedsPinSomedayTodoToTopSide(bool value)
{
    assignFlag(m_needsPinSomedayTodoToTopSide, value, &Change::pinSomeday,
               &SettingViewModel::needsPinSomedayTodoToTopSideChanged);
}

void SettingViewModel::setNeedsUseICloudSync(bool value)
{
    // Must stay before the reload, or the store would read the earlier choice. Setting an equal
    // value reloads the store as well.
    assignFlag(m_needsUseICloudSync, value, &Change::useICloud, &SettingViewModel::needsUseICloudSyncChanged);
    // The store reads the stored flag itself when it reloads.
    if (m_coreData)
        m_coreData->reload();
}

void SettingViewModel::setNeedsShowCountBadge(bool value)
{
    assignFlag(m_needsShowCountBadge, value, &Change::showCountBadge, &SettingViewModel::needsShowCountBadgeChanged);
}

void SettingViewModel::setNeedsBriefAlarm(bool value)
{
    assignFlag(m_needsBriefAlarm, value, &Change::briefAlarm, &SettingViewModel::needsBriefAlarmChanged);
}

void SettingViewModel::setNeedsShowBanner(bool value)
{
    assignFlag(m_needsShowBanner, value, &Change::showBanner, &SettingViewModel::needsShowBannerChanged);
}

void SettingViewModel::setNeedsShowsFaq(bool value)
{
    // Signals only a real change: after one true the flag has to go back to false before another
    // true is noticed.
    if (m_needsShowsFaq == value)
        return;
    m_needsShowsFaq = value;
    emit needsShowsFaqChanged();
}

void SettingViewModel::setNeedsShowReportMailView(bool value)
{
    if (m_needsShowReportMailView == value)
        return;
    m_needsShowReportMailView = value;
    emit needsShowReportMailViewChanged();
}

QString SettingViewModel::supportAddress()
{
    return MailView::supportAddress;
}

void SettingViewModel::setNeedsShowMailFailure(bool value)
{
    if (m_needsShowMailFailure == value)
        return;
    m_needsShowMailFailure = value;
    emit needsShowMailFailureChanged();
}

void SettingViewModel::showFaq()
{
    setNeedsShowsFaq(true);
}

void SettingViewModel::showMailView()
{
    if (canSendMail())
        setNeedsShowReportMailView(true);
    else
        showMailFailure();
}

void SettingViewModel::showMailFailure()
{
    // The address is on the clipboard before the flag is raised, so it can be pasted as soon as
    // the failure is shown. It replaces what the clipboard held.
    QGuiApplication::clipboard()->setText(supportAddress());
    setNeedsShowMailFailure(true);
}

void SettingViewModel::showInstagram()
{
    // StrictMode leaves a malformed link invalid instead of repairing it. The app link is taken
    // only when canOpenLink accepts it, otherwise the web link.
    const QUrl appUrl(instagramAppUrl, QUrl::StrictMode);
    openLinkOrTell(m_control, canOpenLink(appUrl) ? appUrl : QUrl(instagramWebUrl, QUrl::StrictMode),
                   localized(QStringLiteral("setting_instagram_unavailable")));
}

void SettingViewModel::openStorePage()
{
    // The other app has no page a desktop can open yet.
    if (m_control)
        emit m_control->present(
            ZorimControl::PresentType::messageToast(localized(QStringLiteral("setting_banner_unavailable"))));
}
