#pragma once

#include "Data/TodoFields.h"
#include "Data/TodoModel.h"
#include "Data/TodoStoreChange.h"
#include "State/ZorimControl.h"
#include "TimelineDays.h"
#include "TimelineListModel.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>
#include <QtQml/qqmlregistration.h>
#include <memory>

class TimelineUseCase;

// The state of the timeline: every dated to-do by day, the month in view with its counts,
// the first day with an upcoming to-do, and the completion and renaming of a shown to-do.
// Loads run their grouping off the GUI thread and the newest request stands; the rows are
// read again whenever the store's dated to-dos change, whoever wrote (only the days the
// change touched, when it tells them), and all of them on `reloadCalendar`. Lives and is
// called on the GUI thread.
class ZORIM_APP_EXPORT TimelineViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Any moment of the month in view; set first by the page, then by month tracking.
    Q_PROPERTY(QDateTime date READ date WRITE updateDate NOTIFY monthChanged FINAL)
    Q_PROPERTY(int doneCount READ doneCount NOTIFY monthChanged FINAL)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY monthChanged FINAL)
    // The month in the localised pattern, upper case.
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY monthChanged FINAL)
    // "0" for a month without to-dos, else done over total in the localised format.
    Q_PROPERTY(QString countText READ countText NOTIFY monthChanged FINAL)
    Q_PROPERTY(TimelineListModel* list READ list CONSTANT FINAL)
    // The header row of the first day with a to-do at or after the start of today; -1 for none.
    Q_PROPERTY(int upcomingRow READ upcomingRow NOTIFY loaded FINAL)
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY loaded FINAL)
    // The bus for the toast, the row requests and `reloadCalendar`; the page sets the root
    // state's control.
    Q_PROPERTY(ZorimControl* control READ control WRITE setControl NOTIFY controlChanged FINAL)

public:
    explicit TimelineViewModel(QObject* parent = nullptr);
    // For tests: a use case over other providers.
    TimelineViewModel(std::shared_ptr<TimelineUseCase> useCase, QObject* parent = nullptr);
    ~TimelineViewModel() override;

    QDateTime date() const { return m_date; }
    int doneCount() const { return m_count.done; }
    int totalCount() const { return m_count.total; }
    QString monthTitle() const;
    QString countText() const;
    TimelineListModel* list() const { return m_list; }
    int upcomingRow() const;
    bool isLoaded() const { return m_isLoaded; }
    ZorimControl* control() const { return m_control; }
    void setControl(ZorimControl* control);

    // Reads every dated to-do again. A failure is logged and changes nothing.
    Q_INVOKABLE void fetch();
    // Of a shown to-do, by id: inverts the completion (with a haptic), or stores the new text.
    // Only that field is written, on the to-do as stored then; a to-do not shown is left alone.
    Q_INVOKABLE void completeTodo(const QString& todoId);
    Q_INVOKABLE void updateTodo(const QString& todoId, const QString& text);
    // Publishes the date with the counts of its month from the last load.
    void updateDate(const QDateTime& date);
    // Month tracking: the row that has just passed the top of the list shows its month when
    // that differs in year or month from the one shown.
    Q_INVOKABLE void trackMonth(int row);

    // The go-to-today capsule: hides it, then scrolls to the upcoming day, or says in a toast
    // that there is none; while no day is shown it only hides the capsule.
    Q_INVOKABLE void goToToday();
    Q_INVOKABLE void showTodayButton(bool isShow);

    // What a row asks for its to-do.
    Q_INVOKABLE void presentTodoSetting(const QString& todoId);
    Q_INVOKABLE void presentRepeatSetting(const QString& todoId);
    Q_INVOKABLE void executeWritingMode(const QString& todoId, bool isWrite);

signals:
    void monthChanged();
    // Every applied load, after the rows were updated.
    void loaded();
    void controlChanged();
    void showGoToTodayButton(bool isShow);
    // The header row of the upcoming day, and that day's start.
    void scrollToToday(int row, const QDateTime& day);

private:
    static QCoro::Task<> fetchTask(QPointer<TimelineViewModel> self);
    static QCoro::Task<> fetchDaysTask(QPointer<TimelineViewModel> self, QList<QDate> days);
    // A failed write is told to the user through the control.
    static QCoro::Task<> writeTask(std::shared_ptr<TimelineUseCase> useCase, TodoModel todo, TodoFields fields,
                                   QPointer<ZorimControl> control);
    void applied();
    // Reads again the days a change touched, with those of earlier changes not applied yet.
    void fetchDays(const QSet<QDate>& days);
    void followStore(const TodoStoreChange& change);
    void followEvent(const ZorimControl::Event& event);
    std::optional<TodoModel> shownTodo(const QString& todoId) const;
    void write(const QString& todoId, TodoFields fields, const std::function<void(TodoModel&)>& change);

    std::shared_ptr<TimelineUseCase> m_useCase;
    TimelineListModel* m_list;
    QDateTime m_date;
    TimelineDays::Count m_count;
    // The counts of every month, from the last applied load.
    QHash<int, TimelineDays::Count> m_months;
    std::optional<QDate> m_upcomingDay;
    QPointer<ZorimControl> m_control;
    QMetaObject::Connection m_controlConnection;
    // Loads that overlap are applied newest-request-wins.
    quint64 m_loadGeneration = 0;
    // A full load asked for and not applied yet: the days of a change cannot be laid over it.
    bool m_fullLoadPending = false;
    // Days changed in the store and not applied yet.
    QSet<QDate> m_staleDays;
    bool m_isLoaded = false;
};
