#pragma once

#include "AppReviewCounter.h"
#include "Data/TodoFields.h"
#include "Data/TodoModel.h"
#include "Data/TodoStoreChange.h"
#include "State/TodoLists.h"
#include "State/ZorimControl.h"
#include "TodoListModel.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <qcoro/qcorotask.h>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class TodoUseCase;

// The state of the to-do page: the selected day's to-dos and the someday list as
// row models, the to-do being dragged, and every store operation of the page, each
// run in a task that applies its outcome on the GUI thread and then reports it on
// `result`. Lives and is called on the GUI thread.
class ZORIM_APP_EXPORT TodoViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The list types as TodoViewModel.Today and TodoViewModel.Someday.
    QML_EXTENDED_NAMESPACE(TodoLists)
    Q_PROPERTY(TodoListModel* todayTodoList READ todayTodoList CONSTANT FINAL)
    Q_PROPERTY(TodoListModel* somedayTodoList READ somedayTodoList CONSTANT FINAL)
    // The dragged to-do; an empty one when none.
    Q_PROPERTY(TodoModel draggingTodo READ draggingTodoOrEmpty NOTIFY draggingTodoChanged FINAL)
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY draggingTodoChanged FINAL)
    // The dragged to-do's id text; empty when none.
    Q_PROPERTY(QString draggingTodoId READ draggingTodoId NOTIFY draggingTodoChanged FINAL)
    // The day of the last fetch; reloads after writes and resets read this day.
    Q_PROPERTY(QDateTime selectedDate READ selectedDate NOTIFY selectedDateChanged FINAL)
    // The first load has answered: until then the lists say nothing about the store.
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY isLoadedChanged FINAL)
    // Every to-do of the day is completed (also when there is none).
    Q_PROPERTY(bool allCompletion READ allCompletion NOTIFY allCompletionChanged FINAL)
    // The bus the page's requests go to; the page sets the root state's control.
    Q_PROPERTY(ZorimControl* control READ control WRITE setControl NOTIFY controlChanged FINAL)
    // The settings mirror that counts created and completed to-dos for the review request.
    Q_PROPERTY(
        ZorimUserDefaultState* userDefaults READ userDefaults WRITE setUserDefaults NOTIFY userDefaultsChanged FINAL)

public:
    using ListType = TodoLists::ListType;

    enum class Result { DidSuccessUpdate, DidSuccessCreate };
    Q_ENUM(Result)

    explicit TodoViewModel(QObject* parent = nullptr);
    // For tests: a use case over other providers.
    TodoViewModel(std::shared_ptr<TodoUseCase> useCase, QObject* parent = nullptr);
    ~TodoViewModel() override;

    TodoListModel* todayTodoList() const { return m_todayTodoList; }
    TodoListModel* somedayTodoList() const { return m_somedayTodoList; }
    const std::optional<TodoModel>& draggingTodo() const { return m_draggingTodo; }
    TodoModel draggingTodoOrEmpty() const { return m_draggingTodo.value_or(TodoModel()); }
    bool isDragging() const { return m_draggingTodo.has_value(); }
    QString draggingTodoId() const;
    QDateTime selectedDate() const { return m_selectedDate; }
    bool isLoaded() const { return m_isLoaded; }
    bool allCompletion() const;
    ZorimControl* control() const { return m_control; }
    void setControl(ZorimControl* control);
    ZorimUserDefaultState* userDefaults() const { return m_reviewCounter.userDefaults(); }
    void setUserDefaults(ZorimUserDefaultState* userDefaults);

    // Loading: the day of the date and the whole someday list. A newer request
    // supersedes one still running; a failure is logged and keeps the lists. The lists
    // are read again whenever the store changes them, whoever wrote.
    Q_INVOKABLE void fetch(const QDateTime& date);

    // Writing. The row operations take the row's id; the to-do is taken from the lists.
    // A failed write is logged and the lists are read again, so they show the store.
    // A new to-do at the top of its list; a today to-do on the day of `date`; a text of
    // only spaces stores nothing. A completion plays a haptic at once and, once stored, is
    // announced on the bus as `todoComplete`.
    Q_INVOKABLE void create(const QString& text, TodoLists::ListType type, const QDateTime& date);
    Q_INVOKABLE void updateCompletion(const QString& todoId);
    Q_INVOKABLE void updateText(const QString& todoId, const QString& text);
    void create(const TodoModel& todo);
    void updateCompletion(const TodoModel& todo);
    // Stores the given fields of the to-do.
    void update(const TodoModel& todo, TodoFields fields);

    // Drag and drop. `startDrag` when a row is picked up; `dragEnter` each time the
    // drag enters a row (its id) or a drop area standing for a whole list (empty id);
    // `drop` when it is released over a target, with the calendar's selected day;
    // `endDrag` when it ends without a drop. `dragEnter` answers true when it moved the
    // to-do within its list, with a haptic, false otherwise.
    Q_INVOKABLE void startDrag(const QString& todoId);
    Q_INVOKABLE bool dragEnter(TodoLists::ListType listType, const QString& targetTodoId);
    Q_INVOKABLE void drop(const QDateTime& selectedDate);
    Q_INVOKABLE void endDrag();
    // The drag's building blocks, on the shown lists only.
    void remove(const TodoModel& todo);
    void append(const TodoModel& todo);
    std::optional<std::pair<int, TodoModel>> destinationModel(const TodoModel& todo) const;
    void updateTypeIfNeeded(const std::optional<TodoModel>& todo, const QDateTime& selectedDate);

    // Requests on the bus about a shown to-do.
    Q_INVOKABLE void presentTodoSetting(const QString& todoId);
    Q_INVOKABLE void presentRepeatSetting(const QString& todoId);
    Q_INVOKABLE void presentDeletePopup(const QString& todoId);
    Q_INVOKABLE void executeWritingMode(const QString& todoId, bool isWrite);
    // The list-change popup for the pair that `changeTypeConfirmationNeeded` carried.
    Q_INVOKABLE void presentChangeTypePopup(const TodoModel& sourceTodo, const TodoModel& destinationTodo,
                                            const QDateTime& selectedDate);

    // Changes nothing; the page calls it on `deleteRepeat`.
    Q_INVOKABLE void reset();

signals:
    // `type` is the list of the to-do afterwards for DidSuccessUpdate.
    void result(TodoViewModel::Result result, TodoLists::ListType type);
    // Once per drop of a to-do with a repeat rule or a D-day onto the other list:
    // the to-do as it was before the drag and as it would be after the move (handed
    // back to presentChangeTypePopup). Nothing was stored.
    void changeTypeConfirmationNeeded(const TodoModel& sourceTodo, const TodoModel& destinationTodo);
    void draggingTodoChanged();
    void selectedDateChanged();
    void isLoadedChanged();
    void allCompletionChanged();
    void controlChanged();
    void userDefaultsChanged();

private:
    static QCoro::Task<> fetchTask(QPointer<TodoViewModel> self, QDateTime date);
    static QCoro::Task<> load(QPointer<TodoViewModel> self, QDateTime date);
    using Write = std::function<QCoro::Task<>(TodoUseCase&)>;
    using Success = std::function<void(TodoViewModel&)>;
    static QCoro::Task<> writeTask(QPointer<TodoViewModel> self, std::shared_ptr<TodoUseCase> useCase, Write write,
                                   QDateTime reloadDate, TodoViewModel::Result result, TodoLists::ListType type,
                                   Success succeeded);
    // Stores with the use case, reloads the day, then counts what succeeded and reports
    // the result.
    void startWrite(Write write, QDateTime reloadDate, TodoViewModel::Result result, TodoLists::ListType type,
                    Success succeeded = {});
    // The all-done toast when the day's list is all done after an update of it, then the result.
    void announce(TodoViewModel::Result result, TodoLists::ListType type);
    void followStore(const TodoStoreChange& change);
    QDateTime reloadDate(const QDateTime& fallback) const;
    void setLoaded();
    // Gives the list the first of the to-dos now and a screenful more on each later turn
    // of the event loop, unless another load comes first.
    void assignInTurns(TodoListModel* list, const QList<TodoModel>& todos, quint64 generation);
    std::optional<TodoModel> shownTodo(const QString& todoId) const;
    TodoListModel* listModel(TodoModel::TodoType type) const;
    void setDraggingTodo(std::optional<TodoModel> todo);
    void present(ZorimControl::PresentType (*request)(const TodoModel&), const QString& todoId);

    std::shared_ptr<TodoUseCase> m_useCase;
    TodoListModel* m_todayTodoList;
    TodoListModel* m_somedayTodoList;
    std::optional<TodoModel> m_draggingTodo;
    QDateTime m_selectedDate;
    QPointer<ZorimControl> m_control;
    QMetaObject::Connection m_controlConnection;
    AppReviewCounter m_reviewCounter;
    // Loads that overlap are applied newest-request-wins.
    quint64 m_loadGeneration = 0;
    bool m_isLoaded = false;
};
