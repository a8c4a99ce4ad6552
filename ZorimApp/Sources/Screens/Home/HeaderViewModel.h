#pragma once

#include "State/CalendarControl.h"
#include "State/ZorimControl.h"
#include "ZorimAppExport.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// What the home header asks of the app: the settings screen (which also retires the
// settings tooltip for good), the timeline page, and a jump to today with a toast.
// Lives and is called on the GUI thread.
class ZORIM_APP_EXPORT HeaderViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ZorimControl* control READ control WRITE setControl NOTIFY controlChanged FINAL)
    Q_PROPERTY(CalendarControl* calendarControl READ calendarControl WRITE setCalendarControl NOTIFY
                   calendarControlChanged FINAL)

public:
    explicit HeaderViewModel(QObject* parent = nullptr);

    ZorimControl* control() const { return m_control; }
    void setControl(ZorimControl* control);
    CalendarControl* calendarControl() const { return m_calendarControl; }
    void setCalendarControl(CalendarControl* calendarControl);

    // The stored setting-guide flag, read afresh on every call.
    Q_INVOKABLE bool isShowSettingGuide() const;
    // Clears the stored setting-guide flag, then requests the settings screen.
    Q_INVOKABLE void presentSetting();
    Q_INVOKABLE void pushTimeline();
    // Selects today (published on a later turn) and confirms it with a message toast,
    // also when today is already selected.
    Q_INVOKABLE void selectToday();

signals:
    void controlChanged();
    void calendarControlChanged();

private:
    QPointer<ZorimControl> m_control;
    QPointer<CalendarControl> m_calendarControl;
};
