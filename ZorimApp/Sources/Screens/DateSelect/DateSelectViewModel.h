#pragma once

#include "Common/CalendarDayModel.h"
#include "Common/CalendarWeekModel.h"
#include "Data/TodoModel.h"
#include "State/ZRNotification.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

class TodoOptionSettingUseCase;
class TodoUseCase;

// The date select of one today to-do: the shown month as six week rows, the picked day,
// and the move of the to-do to that day. Opens on the to-do's month with its day picked
// (today's month and the current moment without a date). Confirmed, the to-do as stored
// gets the picked date and nothing else, through the shared ordering of the lists, and the
// briefs of the day it left and the day it joined are renewed. GUI thread only.
class ZORIM_APP_EXPORT DateSelectViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ZRNotification* notification READ notification WRITE setNotification NOTIFY notificationChanged FINAL)
    Q_PROPERTY(TodoModel todoModel READ todoModel NOTIFY todoModelChanged FINAL)
    Q_PROPERTY(QDateTime selectedDate READ selectedDate NOTIFY selectedDateChanged FINAL)
    // A moment of the shown month.
    Q_PROPERTY(QDateTime currentDate READ currentDate NOTIFY currentDateChanged FINAL)
    Q_PROPERTY(QList<CalendarWeekModel> weekModels READ weekModels NOTIFY currentDateChanged FINAL)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY currentDateChanged FINAL)

public:
    explicit DateSelectViewModel(QObject* parent = nullptr);
    // For tests: the sheet over another ordering of the lists.
    DateSelectViewModel(std::shared_ptr<TodoUseCase> useCase, QObject* parent = nullptr);
    ~DateSelectViewModel() override;

    ZRNotification* notification() const { return m_notification; }
    void setNotification(ZRNotification* notification);
    const TodoModel& todoModel() const { return m_todoModel; }
    QDateTime selectedDate() const { return m_selectedDate; }
    QDateTime currentDate() const { return m_currentDate; }
    const QList<CalendarWeekModel>& weekModels() const { return m_weekModels; }
    QString monthTitle() const;

    Q_INVOKABLE void open(const TodoModel& todo);
    Q_INVOKABLE void showPreviousMonth();
    Q_INVOKABLE void showNextMonth();
    // Only a day of the shown month can be picked; it is picked at its first moment.
    Q_INVOKABLE void select(const CalendarDayModel& day);
    Q_INVOKABLE static bool isSameDay(const CalendarDayModel& day, const QDateTime& date);
    // Picks the day that many days from the picked one, as the arrow keys do; the shown
    // month follows it.
    Q_INVOKABLE void moveSelection(int days);
    // Each confirmation starts a move of its own.
    Q_INVOKABLE void confirm();

signals:
    void notificationChanged();
    void todoModelChanged();
    void selectedDateChanged();
    void currentDateChanged();
    // The to-do as stored on its new day.
    void didSuccessUpdateDate(const TodoModel& saved);

private:
    void setCurrentDate(const QDateTime& date);

    const std::shared_ptr<TodoOptionSettingUseCase> m_useCase;
    QPointer<ZRNotification> m_notification;
    TodoModel m_todoModel;
    QDateTime m_selectedDate;
    QDateTime m_currentDate;
    QList<CalendarWeekModel> m_weekModels;
};
