#pragma once

#include "Data/TodoModel.h"
#include "State/CalendarControl.h"
#include "State/ZRNotification.h"
#include "State/ZorimControl.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

class TodoOptionSettingUseCase;
class TodoUseCase;

// The option sheet of one to-do: its copy of the to-do and the sheet's actions on it.
// Operations run one at a time in the order they were called; at its turn each changes
// the copy on the GUI thread, then has the store change only what it is about, on the
// to-do as stored, and takes the stored to-do as the new copy. After each stored change it
// sends its result and does what the sheet shows of it on the bus. Its store work outlives
// the sheet; results that come after the sheet is gone are dropped. GUI thread only.
class ZORIM_APP_EXPORT TodoOptionsSettingViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ZorimControl* control READ control WRITE setControl NOTIFY controlChanged FINAL)
    Q_PROPERTY(CalendarControl* calendarControl READ calendarControl WRITE setCalendarControl NOTIFY
                   calendarControlChanged FINAL)
    Q_PROPERTY(ZRNotification* notification READ notification WRITE setNotification NOTIFY notificationChanged FINAL)
    Q_PROPERTY(TodoModel todoModel READ todoModel NOTIFY todoModelChanged FINAL)
    Q_PROPERTY(bool isSomeday READ isSomeday NOTIFY todoModelChanged FINAL)
    Q_PROPERTY(bool hasNextRepeatTodo READ hasNextRepeatTodo NOTIFY hasNextRepeatTodoChanged FINAL)
    // Set while notifications are not allowed and the alarm was just switched on; the
    // sheet's alert clears it when it closes.
    Q_PROPERTY(bool isNotiPermissionAlert READ isNotiPermissionAlert WRITE setIsNotiPermissionAlert NOTIFY
                   isNotiPermissionAlertChanged FINAL)
    Q_PROPERTY(QString repeatText READ repeatText NOTIFY todoModelChanged FINAL)
    Q_PROPERTY(QString ddayCountText READ ddayCountText NOTIFY todoModelChanged FINAL)
    Q_PROPERTY(QString ddayDateText READ ddayDateText NOTIFY todoModelChanged FINAL)
    // Empty while the to-do has no alarm date.
    Q_PROPERTY(QString alarmDateText READ alarmDateText NOTIFY todoModelChanged FINAL)

public:
    enum class Result { didUpdateTodo, didSuccessDelay, didSuccessChangeDate, didUpdateAlarm };
    Q_ENUM(Result)

    explicit TodoOptionsSettingViewModel(QObject* parent = nullptr);
    // For tests: the sheet over another ordering of the lists.
    TodoOptionsSettingViewModel(std::shared_ptr<TodoUseCase> useCase, QObject* parent = nullptr);
    ~TodoOptionsSettingViewModel() override;

    ZorimControl* control() const { return m_control; }
    void setControl(ZorimControl* control);
    CalendarControl* calendarControl() const { return m_calendarControl; }
    void setCalendarControl(CalendarControl* calendarControl);
    ZRNotification* notification() const { return m_notification; }
    void setNotification(ZRNotification* notification);
    bool isNotiPermissionAlert() const { return m_isNotiPermissionAlert; }
    void setIsNotiPermissionAlert(bool isNotiPermissionAlert);
    const TodoModel& todoModel() const { return m_todoModel; }
    bool isSomeday() const { return m_todoModel.type == TodoModel::TodoType::someday; }
    bool hasNextRepeatTodo() const { return m_hasNextRepeatTodo; }
    QString repeatText() const;
    QString ddayCountText() const;
    QString ddayDateText() const;
    QString alarmDateText() const;

    // The sheet shows `todo`: whether it may move to tomorrow, and the to-do as stored.
    Q_INVOKABLE void open(const TodoModel& todo);
    Q_INVOKABLE void fetch();
    // Stores the text as given; the sheet refuses the empty one.
    Q_INVOKABLE void updateText(const QString& text);
    Q_INVOKABLE void delayToTomorrow();
    // The alarm switch: a haptic, the permission check (the alert when it says no), and the
    // alarm stored as switched whatever the answer.
    Q_INVOKABLE void switchAlarm(bool isOn);
    void updateAlarm(bool isOn);
    // The to-do of the someday list goes to the calendar's selected day, read now; one with
    // a D-day asks first through the list-change popup.
    Q_INVOKABLE void moveToTodayTodo();
    void moveToTodayTodo(const QDateTime& selectedDate);
    void checkCanDelayToTomorrow();
    // The sheet closed. Once its writes are done, the to-do's alarm follows the store: it is
    // scheduled from the stored to-do while its switch is on, removed otherwise or when the
    // to-do is gone. Only the first call does anything.
    Q_INVOKABLE void close();

signals:
    void controlChanged();
    void calendarControlChanged();
    void notificationChanged();
    void todoModelChanged();
    void hasNextRepeatTodoChanged();
    void isNotiPermissionAlertChanged();
    void result(TodoOptionsSettingViewModel::Result result);

private:
    struct Work;
    using Step = std::function<QCoro::Task<>(QPointer<TodoOptionsSettingViewModel>)>;

    // Runs the step at its turn, after every step asked for before it.
    void enqueue(Step step);
    static QCoro::Task<> runInTurn(std::shared_ptr<Work> work, QPointer<TodoOptionsSettingViewModel> self, Step step);
    void setTodoModel(const TodoModel& todo);
    void setHasNextRepeatTodo(bool hasNextRepeatTodo);
    void finish(Result result);

    const std::shared_ptr<Work> m_work;
    QPointer<ZorimControl> m_control;
    QPointer<CalendarControl> m_calendarControl;
    QPointer<ZRNotification> m_notification;
    QMetaObject::Connection m_controlConnection;
    TodoModel m_todoModel;
    bool m_hasNextRepeatTodo = false;
    bool m_isNotiPermissionAlert = false;
    bool m_isClosed = false;
};
