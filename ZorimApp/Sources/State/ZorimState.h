#pragma once

#include "CalendarControl.h"
#include "Common/ZorimUserDefaultState.h"
#include "State/Watch/ZorimWatchDependency.h"
#include "ZRNotification.h"
#include "ZorimAppExport.h"
#include "ZorimControl.h"
#include "ZorimInfo.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QJSEngine;
class QQmlEngine;

// The one root state of the application: the app-wide services every screen reaches,
// created once in a fixed order and kept for the rest of the process. In QML it is the
// singleton ZorimState.
class ZORIM_APP_EXPORT ZorimState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ZorimInfo* info READ info CONSTANT FINAL)
    Q_PROPERTY(ZorimControl* control READ control CONSTANT FINAL)
    Q_PROPERTY(CalendarControl* calendarControl READ calendarControl CONSTANT FINAL)
    Q_PROPERTY(ZRNotification* notification READ notification CONSTANT FINAL)
    Q_PROPERTY(ZorimUserDefaultState* userDefaults READ userDefaults CONSTANT FINAL)

public:
    // The shared root state, created on the first call; call it first on the main thread.
    static ZorimState& shared();
    static ZorimState* create(QQmlEngine*, QJSEngine*);

    // An independent root state with members of its own. No default argument: QML would make
    // a root state of its own instead of taking the shared one.
    explicit ZorimState(QObject* parent);

    ZorimInfo* info() const { return m_info; }
    ZorimControl* control() const { return m_control; }
    CalendarControl* calendarControl() const { return m_calendarControl; }
    ZRNotification* notification() const { return m_notification; }
    ZorimUserDefaultState* userDefaults() const { return m_userDefaults; }
    const std::shared_ptr<ZorimWatchDependency>& watchDependency() const { return m_watchDependency; }

private:
    ZorimInfo* const m_info;
    ZorimControl* const m_control;
    CalendarControl* const m_calendarControl;
    ZRNotification* const m_notification;
    ZorimUserDefaultState* const m_userDefaults;
    const std::shared_ptr<ZorimWatchDependency> m_watchDependency;
};
