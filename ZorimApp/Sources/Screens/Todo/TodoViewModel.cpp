/*
 * Drives the to-do page: it fills the today and someday list models from the use case, writes
 * changes back and follows a drag across both lists. Loads go through load(), where a generation
 * counter drops answers that a newer load has overtaken. Writes go through writeTask(), which
 * reloads the lists afterwards and then announces the result. During a drag only the list models
 * change, and `m_draggingTodo` keeps the to-do as it was at the start; drop() compares the two to
 * decide what to store. The coroutines hold the view model by QPointer, so it may be destroyed
 * while they wait.
 */
#include "TodoViewModel.h"
#include "State/TodoOptionPopupViewModel.h"
#include "State/TodoRowRequests.h"
#include "Data/TodoUseCase.h"

#include "Common/Clock.h"
#include "Common/Date.h"
#include "Common/Logger.h"
#include "Common/ZRLog.h"
#include "Data/AppError.h"
#include "Data/TodoStoreChanges.h"
#include "Data/TodoText.h"
#include "Data/UuidText.h"

#include "ImpactFeedbackGenerator.h"

#include <QTimer>

namespace {

const QString typeName = QStringLiteral("TodoViewModel");
// A screenful of rows: what the first load shows at once of a list, the rest following on
// later turns of the event loop.
constexpr qsizetype rowsPerTurn = 20;

void playImpact()
{
    Platform::ImpactFeedbackGenerator(Platform::ImpactFeedbackGenerator::Style::medium).impactOccurred();
}

} // namespace

TodoViewModel::TodoViewModel(QObject* parent)
    : TodoViewModel(TodoUseCase::shared(), parent)
{
}

TodoViewModel::TodoViewModel(std::shared_ptr<TodoUseCase> useCase, QObject* parent)
    : QObject(parent)
    , m_useCase(std::move(useCase))
    , m_todayTodoList(new TodoListModel(this))
    , m_somedayTodoList(new TodoListModel(this))
{
    // allCompletion() is computed at each call, so these signals tell listeners when to ask again.
    connect(m_todayTodoList, &TodoListModel::assigned, this, &TodoViewModel::allCompletionChanged);
    connect(m_todayTodoList, &TodoListModel::countChanged, this, &TodoViewModel::allCompletionChanged);
    connect(&TodoStoreChanges::shared(), &TodoStoreChanges::changed, this, &TodoViewModel::followStore);
}

TodoViewModel::~TodoViewModel() = default;

QString TodoViewModel::draggingTodoId() const
{
    return m_draggingTodo ? uuidText(m_draggingTodo->id) : QString();
}

bool TodoViewModel::allCompletion() const
{
    const auto& todos = m_todayTodoList->todos();
    // An empty today list counts as all completed, since all_of is true for no elements.
    return std::all_of(todos.cbegin(), todos.cend(), [](const TodoModel& todo) { return todo.completed; });
}

void TodoViewModel::setControl(ZorimControl* control)
{
    // Without this the previous control could still trigger a fetch.
    disconnect(m_controlConnection);
    m_control = control;
    if (control) {
        // A cancelled list change leaves the dragged order on screen: show the store again.
        m_controlConnection = connect(control, &ZorimControl::event, this, [this](const ZorimControl::Event& event) {
            if (event.kind() == ZorimControl::Event::Kind::resetTodos && m_selectedDate.isValid())
                fetch(m_selectedDate);
        });
    }
    emit controlChanged();
}

void TodoViewModel::setUserDefaults(ZorimUserDefaultState* userDefaults)
{
    m_reviewCounter.setUserDefaults(userDefaults);
    emit userDefaultsChanged();
}

// Loading

void TodoViewModel::followStore(const TodoStoreChange& change)
{
    // A drag shows an order of its own until it ends, and then reads the store anyway.
    if (!m_selectedDate.isValid() || m_draggingTodo)
        return;
    const QDate day = Date::startOfDay(m_selectedDate).date();
    // The someday list is the same on every date, so a change to it matters whichever day is
    // shown.
    if (change.touches(TodoModel::TodoType::today, day) || change.touches(TodoModel::TodoType::someday))
        fetchTask(this, m_selectedDate);
}

void TodoViewModel::fetch(const QDateTime& date)
{
    m_selectedDate = date;
    emit selectedDateChanged();
    fetchTask(this, date);
}

QCoro::Task<> TodoViewModel::fetchTask(QPointer<TodoViewModel> self, QDateTime date)
{
    try {
        co_await load(self, date);
        // No setLoaded() is needed here: load() has called it, or has left it to the newer load
        // that replaced it.
        co_return;
    } catch (const AppError& error) {
        ZRLog::e(error, Logger::todo(), typeName);
    }
    // A failed load answers too: the page shows the lists it has.
    if (self)
        self->setLoaded();
}

QCoro::Task<> TodoViewModel::load(QPointer<TodoViewModel> self, QDateTime date)
{
    if (!self)
        co_return;
    // Each load takes the next number. If load 1 for Monday answers after load 2 for Tuesday has
    // started, 1 no longer equals the counter and Monday's lists are dropped.
    const quint64 generation = ++self->m_loadGeneration;
    const std::shared_ptr<TodoUseCase> useCase = self->m_useCase;
    const QDateTime start = Date::startOfDay(date);
    const QDateTime end = Date::startOfNextDay(start);
    auto reading = AppError::passedOn(useCase->todos(start, end));
    const TodoUseCase::Lists lists = co_await std::move(reading);
    if (!self || generation != self->m_loadGeneration)
        co_return;
    self->m_todayTodoList->assign(lists.today);
    // A long someday list's rows would all be built before the page's first frame.
    if (self->m_isLoaded)
        self->m_somedayTodoList->assign(lists.someday);
    else
        self->assignInTurns(self->m_somedayTodoList, lists.someday, generation);
    self->setLoaded();
}

void TodoViewModel::assignInTurns(TodoListModel* list, const QList<TodoModel>& todos, quint64 generation)
{
    // Each turn assigns a longer prefix: 50 to-dos over an empty list appear as 20, then 40, then
    // 50, and the last turn schedules no other.
    const qsizetype shown = std::min(todos.size(), list->todos().size() + rowsPerTurn);
    list->assign(todos.first(shown));
    if (shown == todos.size())
        return;
    // A later load brings the whole list itself, and so does the end of a drag.
    QTimer::singleShot(0, this, [this, list, todos, generation] {
        if (generation == m_loadGeneration && !m_draggingTodo)
            assignInTurns(list, todos, generation);
    });
}

void TodoViewModel::setLoaded()
{
    if (m_isLoaded)
        return;
    m_isLoaded = true;
    emit isLoadedChanged();
}

QDateTime TodoViewModel::reloadDate(const QDateTime& fallback) const
{
    // The date on screen wins over the to-do's own, so writing a to-do of another day does not
    // switch the page to that day.
    return m_selectedDate.isValid() ? m_selectedDate : fallback;
}

// Writing

void TodoViewModel::startWrite(Write write, QDateTime reloadDate, Result result, ListType type, Success succeeded)
{
    // The task is not awaited. It gets its own share of the use case, so a write that has begun
    // can finish after the view model is gone.
    writeTask(this, m_useCase, std::move(write), std::move(reloadDate), result, type, std::move(succeeded));
}

QCoro::Task<> TodoViewModel::writeTask(QPointer<TodoViewModel> self, std::shared_ptr<TodoUseCase> useCase, Write write,
                                       QDateTime reloadDate, Result result, ListType type, Success succeeded)
{
    // The error is carried out of the handler because C++ does not allow co_await inside a catch
    // block.
    std::optional<AppError> failure;
    try {
        auto writing = AppError::passedOn(write(*useCase));
        co_await std::move(writing);
    } catch (const AppError& error) {
        failure = error;
    }
    if (failure) {
        // Nothing was stored: the lists go back to what the store holds, without a result,
        // and the user hears why.
        ZRLog::e(*failure, Logger::todo(), typeName);
        if (self)
            TodoRowRequests::tellWriteFailure(self->m_control, *failure);
        co_await fetchTask(self, reloadDate);
        co_return;
    }
    // Runs once the write has succeeded but before the reload, so it happens even if that reload
    // fails.
    if (self && succeeded)
        succeeded(*self);
    try {
        co_await load(self, reloadDate);
    } catch (const AppError& error) {
        ZRLog::e(error, Logger::todo(), typeName);
        // The write is stored, but without a fresh list no result is announced.
        co_return;
    }
    // Comes after the reload because announce() looks at the today list, which should already
    // include this write.
    if (self)
        self->announce(result, type);
}

void TodoViewModel::announce(Result result, ListType type)
{
    // Only an update can bring the toast, and only when it leaves no open to-do in the today list;
    // creating one cannot.
    if (result == Result::DidSuccessUpdate && type == ListType::Today && allCompletion() && m_control)
        emit m_control->present(ZorimControl::PresentType::completeTodayTodoToast());
    // The parameter hides the signal of the same name, hence `this->`.
    emit this->result(result, type);
}

void TodoViewModel::create(const QString& text, ListType type, const QDateTime& date)
{
    if (TodoText::isEmpty(text))
        return;
    const TodoModel::TodoType todoType = TodoLists::todoType(type);
    // Index 0 puts the new to-do at the head of its list. A someday to-do stays undated, as its
    // list belongs to no day.
    create(TodoModel{.id = QUuid::createUuid(),
                     .type = todoType,
                     .index = 0,
                     .todo = text,
                     .date = todoType == TodoModel::TodoType::today ? std::optional(date) : std::nullopt});
}

void TodoViewModel::create(const TodoModel& todo)
{
    startWrite([todo](TodoUseCase& useCase) { return useCase.create(todo); },
               reloadDate(todo.date.value_or(QDateTime())), Result::DidSuccessCreate, TodoLists::listType(todo.type),
               [](TodoViewModel& self) { self.m_reviewCounter.countCreatedTodo(); });
}

void TodoViewModel::updateCompletion(const QString& todoId)
{
    // Played before the lookup and the write, so the tap is felt at once.
    playImpact();
    if (const auto todo = shownTodo(todoId))
        updateCompletion(*todo);
}

void TodoViewModel::updateCompletion(const TodoModel& todo)
{
    TodoModel toggled = todo;
    toggled.completed = !todo.completed;
    // Copied on its own because the callback runs after the write and needs just the new state, to
    // count a completion or its undoing.
    const bool completed = toggled.completed;
    startWrite([toggled](TodoUseCase& useCase) { return useCase.update(toggled, TodoField::completed); },
               reloadDate(toggled.date.value_or(Clock::now())), Result::DidSuccessUpdate,
               TodoLists::listType(toggled.type),
               [completed](TodoViewModel& self) {
                   self.m_reviewCounter.countCompletion(completed);
                   // Only now does a read of the store see the completion.
                   if (self.m_control)
                       self.m_control->execute(ZorimControl::Event::todoComplete());
               });
}

void TodoViewModel::updateText(const QString& todoId, const QString& text)
{
    auto todo = shownTodo(todoId);
    if (!todo)
        return;
    // Changes a copy; the row itself shows the new text after the reload that follows the write.
    todo->todo = text;
    update(*todo, TodoField::text);
}

void TodoViewModel::update(const TodoModel& todo, TodoFields fields)
{
    startWrite([todo, fields](TodoUseCase& useCase) { return useCase.update(todo, fields); },
               reloadDate(todo.date.value_or(Clock::now())), Result::DidSuccessUpdate, TodoLists::listType(todo.type));
}

// Drag and drop

TodoListModel* TodoViewModel::listModel(TodoModel::TodoType type) const
{
    return type == TodoModel::TodoType::today ? m_todayTodoList : m_somedayTodoList;
}

std::optional<TodoModel> TodoViewModel::shownTodo(const QString& todoId) const
{
    const auto id = uuidFromText(todoId);
    if (!id)
        return std::nullopt;
    // The lookup compares ids only, so a model carrying nothing but the id is enough.
    const auto found = destinationModel(TodoModel{.id = *id});
    if (!found)
        return std::nullopt;
    return found->second;
}

void TodoViewModel::setDraggingTodo(std::optional<TodoModel> todo)
{
    m_draggingTodo = std::move(todo);
    emit draggingTodoChanged();
}

void TodoViewModel::startDrag(const QString& todoId)
{
    if (const auto todo = shownTodo(todoId))
        setDraggingTodo(*todo);
}

// Rearranges the rows on screen while the to-do hovers and stores nothing. True means that it
// moved to the target's place within its list; false means that it went to the end of a list, or
// that no drag is on.
bool TodoViewModel::dragEnter(ListType listType, const QString& targetTodoId)
{
    if (!m_draggingTodo)
        return false;
    const TodoModel::TodoType type = TodoLists::todoType(listType);
    TodoListModel* list = listModel(type);
    const auto from = list->position(m_draggingTodo->id);
    const auto targetId = uuidFromText(targetTodoId);
    const auto to = targetId ? list->position(*targetId) : std::nullopt;
    if (from && to) {
        // Also onto its own place, where nothing moves.
        playImpact();
        list->move(*from, *to);
        return true;
    }
    // The other list, or an area standing for a whole list: the to-do goes to its end.
    TodoModel carried = *m_draggingTodo;
    // Only the carried copy changes type. `m_draggingTodo` keeps the original one, from which
    // updateTypeIfNeeded() later sees that the list has changed.
    carried.type = type;
    // Has to precede append(), which ignores a to-do that its list already holds.
    remove(*m_draggingTodo);
    append(carried);
    return false;
}

void TodoViewModel::drop(const QDateTime& selectedDate)
{
    const std::optional<TodoModel> dragged = m_draggingTodo;
    // Cleared before the write starts, because followStore() ignores store changes while a drag is
    // on. An endDrag() that follows then finds no drag and does not fetch over the new order.
    setDraggingTodo(std::nullopt);
    updateTypeIfNeeded(dragged, selectedDate);
}

void TodoViewModel::endDrag()
{
    if (!m_draggingTodo)
        return;
    setDraggingTodo(std::nullopt);
    // Whatever the hovering changed on screen was never stored.
    if (m_selectedDate.isValid())
        fetch(m_selectedDate);
}

void TodoViewModel::remove(const TodoModel& todo)
{
    // A to-do is in one list at a time, so the someday list is tried only when the today list
    // lacks it.
    if (m_todayTodoList->position(todo.id))
        m_todayTodoList->removeAll(todo.id);
    else
        m_somedayTodoList->removeAll(todo.id);
}

void TodoViewModel::append(const TodoModel& todo)
{
    TodoListModel* list = listModel(todo.type);
    if (list->position(todo.id))
        return;
    TodoModel appended = todo;
    // The count before the append is the new row's position: with 3 rows it gets index 3.
    appended.index = list->count();
    list->append(appended);
}

// Finds where the to-do stands on screen now, with the entry as shown there, whose type may differ
// from the one it had when the drag began.
std::optional<std::pair<int, TodoModel>> TodoViewModel::destinationModel(const TodoModel& todo) const
{
    for (const TodoListModel* list : {m_todayTodoList, m_somedayTodoList}) {
        if (const auto position = list->position(todo.id))
            return std::pair(*position, list->at(*position));
    }
    return std::nullopt;
}

void TodoViewModel::updateTypeIfNeeded(const std::optional<TodoModel>& todo, const QDateTime& selectedDate)
{
    if (!todo)
        return;
    const auto destination = destinationModel(*todo);
    if (!destination)
        return;
    const auto [position, entry] = *destination;
    const ListType type = TodoLists::listType(entry.type);
    const TodoModel source = *todo;
    // Same list: the row on screen is already the final place. Dragging row 0 to row 2 calls
    // reorder() with 2, which takes the to-do out before inserting it.
    if (source.type == entry.type) {
        startWrite([source, position](TodoUseCase& useCase) { return useCase.reorder(source, position); },
                   reloadDate(selectedDate), Result::DidSuccessUpdate, type);
    } else if (!source.ddayDate() && !source.repeatModel()) {
        // Other list, with neither D-day nor repeat rule to lose: the move is stored at once, at
        // the row where it was dropped.
        startWrite(
            [source, position, entry, selectedDate](TodoUseCase& useCase) {
                return useCase.updateType(source, {position, entry}, selectedDate);
            },
            reloadDate(selectedDate), Result::DidSuccessUpdate, type);
    } else {
        // Nothing is stored until the user confirms.
        emit changeTypeConfirmationNeeded(source, entry);
        // No reload takes place here, so the dragged order stays on screen until the popup's move
        // or a resetTodos event brings the stored one.
        announce(Result::DidSuccessUpdate, type);
    }
}

// Requests on the bus

void TodoViewModel::present(ZorimControl::PresentType (*request)(const TodoModel&), const QString& todoId)
{
    // The to-do is looked up at the time of the request, so the popup gets the form shown now; an
    // unknown id presents nothing.
    TodoRowRequests::present(m_control, request, shownTodo(todoId));
}

void TodoViewModel::presentTodoSetting(const QString& todoId)
{
    present(&ZorimControl::PresentType::todoSetting, todoId);
}

void TodoViewModel::presentRepeatSetting(const QString& todoId)
{
    present(&ZorimControl::PresentType::repeatSetting, todoId);
}

void TodoViewModel::presentDeletePopup(const QString& todoId)
{
    present(&ZorimControl::PresentType::deletePopup, todoId);
}

void TodoViewModel::executeWritingMode(const QString& todoId, bool isWrite)
{
    TodoRowRequests::executeWritingMode(m_control, shownTodo(todoId), isWrite);
}

void TodoViewModel::presentChangeTypePopup(const TodoModel& sourceTodo, const TodoModel& destinationTodo,
                                           const QDateTime& selectedDate)
{
    if (!m_control)
        return;
    // Prepares the move without starting it; that takes a call to update(). Ownership passes along
    // with the event, so the pending move does not depend on this view model.
    auto pendingMove = std::make_shared<TodoOptionPopupViewModel>(sourceTodo, destinationTodo, selectedDate, m_control);
    emit m_control->present(ZorimControl::PresentType::todoOptionPopup(std::move(pendingMove)));
}

void TodoViewModel::reset()
{
}
