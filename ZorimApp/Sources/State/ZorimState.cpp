#include "ZorimState.h"

#include <QJSEngine>

ZorimState& ZorimState::shared()
{
    static ZorimState* const state = new ZorimState(nullptr);
    return *state;
}

ZorimState* ZorimState::create(QQmlEngine*, QJSEngine*)
{
    ZorimState* state = &shared();
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    return state;
}

// The order matters: the permission request goes out before the settings are read.
ZorimState::ZorimState(QObject* parent)
    : QObject(parent)
    , m_info(new ZorimInfo(this))
    , m_control(new ZorimControl(this))
    , m_calendarControl(new CalendarControl(this))
    , m_notification(new ZRNotification(Platform::UserNotificationCenter::current(), this))
    , m_userDefaults(new ZorimUserDefaultState(this))
    , m_watchDependency(std::make_shared<ZorimWatchDependency>())
{
    connect(m_userDefaults, &ZorimUserDefaultState::needsShowCountBadgeChanged, m_notification,
            &ZRNotification::recountBadge);
    connect(m_notification, &ZRNotification::alignFailed, m_control, [control = m_control](const QString& message) {
        emit control->present(ZorimControl::PresentType::messageToast(message));
    });
}
