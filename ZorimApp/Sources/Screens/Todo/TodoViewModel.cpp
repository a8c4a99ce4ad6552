#include "TodoViewModel.h"
#include "TodoOptionPopupViewModel.h"
#include "TodoUseCase.h"

#include "Common/Clock.h"
#include "Common/Date.h"
#include "Common/Logger.h"
#include "Common/ZRLog.h"
#include "Data/UuidText.h"

#include "ObjectStoreError.h"

namespace {
const QString typeName = QStringLiteral("TodoViewModel");
} // namespace

TodoViewModel::TodoViewModel(QObject* parent)
    : TodoViewModel(std::make_shared<TodoUseCase>(), parent)
{
}

TodoViewModel::TodoViewModel(std::shared_ptr<TodoUseCase> useCase, QObject* parent)
    : QObject(parent)
    , m_useCase(std::move(useCase))
    , m_todayTodoList(new TodoListModel(this))
    , m_somedayTodoList(new TodoListModel(this))
{
    connect(m_todayTodoList, &TodoListModel::assigned, this, &TodoViewModel::allCompletionChanged);
    connect(m_todayTodoList, &TodoListModel::countChanged, this, &TodoViewModel::allCompletionChanged);
}

TodoViewModel::~TodoViewModel() = default;

TodoModel::TodoType TodoViewModel::todoType(ListType type)
{
    return type == ListType::Today ? TodoModel::TodoType::today : TodoModel::TodoType::someday;
}

TodoViewModel::ListType TodoViewModel::listType(TodoModel::TodoType type)
{
    return type == TodoModel::TodoType::today ? ListType::Today : ListType::Someday;
}

QVariantMap TodoViewModel::draggingTodoMap() const
{
    return m_draggingTodo ? TodoListModel::mapOf(*m_draggingTodo) : QVariantMap();
}

bool TodoViewModel::allCompletion() const
{
    const auto& todos = m_todayTodoList->todos();
    return std::all_of(todos.cbegin(), todos.cend(), [](const TodoModel& todo) { return todo.completed; });
}

void TodoViewModel::setControl(ZorimControl* control)
{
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

// Loading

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
    } catch (const Platform::ObjectStoreError& error) {
        ZRLog::e(error, Logger::todo(), typeName);
    } catch (const std::exception& error) {
        ZRLog::e(error, Logger::todo(), typeName);
    }
}

QCoro::Task<> TodoViewModel::load(QPointer<TodoViewModel> self, QDateTime date)
{
    if (!self)
        co_return;
    const quint64 generation = ++self->m_loadGeneration;
    const std::shared_ptr<TodoUseCase> useCase = self->m_useCase;
    const QDateTime start = Date::startOfDay(date);
    const QDateTime end = Date::addDay(start, 1);
    const TodoUseCase::Lists lists = co_await useCase->todos(start, end);
    if (!self || generation != self->m_loadGeneration)
        co_return;
    self->m_todayTodoList->assign(lists.today);
    self->m_somedayTodoList->assign(lists.someday);
}

QDateTime TodoViewModel::reloadDate(const QDateTime& fallback) const
{
    return m_selectedDate.isValid() ? m_selectedDate : fallback;
}

// Writing

void TodoViewModel::startWrite(std::function<QCoro::Task<>(TodoUseCase&)> write, QDateTime reloadDate, Result result,
                               ListType type)
{
    writeTask(this, m_useCase, std::move(write), std::move(reloadDate), result, type);
}

QCoro::Task<> TodoViewModel::writeTask(QPointer<TodoViewModel> self, std::shared_ptr<TodoUseCase> useCase,
                                       std::function<QCoro::Task<>(TodoUseCase&)> write, QDateTime reloadDate,
                                       Result result, ListType type)
{
    try {
        co_await write(*useCase);
        co_await load(self, reloadDate);
    } catch (...) {
        // A failed write or reload ends without a result; the lists stay as shown.
        co_return;
    }
    if (self)
        emit self->result(result, type);
}

void TodoViewModel::create(const QString& text, ListType type, const QDateTime& date)
{
    if (text.trimmed().isEmpty())
        return;
    const TodoModel::TodoType todoType = TodoViewModel::todoType(type);
    create(TodoModel{.id = QUuid::createUuid(),
                     .type = todoType,
                     .index = 0,
                     .todo = text,
                     .date = todoType == TodoModel::TodoType::today ? std::optional(date) : std::nullopt});
}

void TodoViewModel::create(const TodoModel& todo)
{
    startWrite([todo](TodoUseCase& useCase) { return useCase.create(todo, true); },
               reloadDate(todo.date.value_or(QDateTime())), Result::DidSuccessCreate, listType(todo.type));
}

void TodoViewModel::updateCompletion(const QString& todoId)
{
    if (const auto todo = shownTodo(todoId))
        updateCompletion(*todo);
}

void TodoViewModel::updateCompletion(const TodoModel& todo)
{
    TodoModel toggled = todo;
    toggled.completed = !todo.completed;
    if (toggled.type == TodoModel::TodoType::someday)
        updateSomedayTodo(toggled);
    else
        updateTodayTodo(toggled);
}

void TodoViewModel::updateText(const QString& todoId, const QString& text)
{
    auto todo = shownTodo(todoId);
    if (!todo)
        return;
    todo->todo = text;
    if (todo->type == TodoModel::TodoType::someday)
        updateSomedayTodo(*todo);
    else
        updateTodayTodo(*todo);
}

void TodoViewModel::updateTodayTodo(const TodoModel& todo)
{
    if (!todo.date)
        return;
    startWrite([todo](TodoUseCase& useCase) { return useCase.update(todo, true); }, reloadDate(*todo.date),
               Result::DidSuccessUpdate, ListType::Today);
}

void TodoViewModel::updateSomedayTodo(const TodoModel& todo)
{
    startWrite([todo](TodoUseCase& useCase) { return useCase.update(todo, true); }, reloadDate(Clock::now()),
               Result::DidSuccessUpdate, ListType::Someday);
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

bool TodoViewModel::dragEnter(ListType listType, const QString& targetTodoId)
{
    if (!m_draggingTodo)
        return false;
    const TodoModel::TodoType type = todoType(listType);
    TodoListModel* list = listModel(type);
    const auto from = list->position(m_draggingTodo->id);
    const auto targetId = uuidFromText(targetTodoId);
    const auto to = targetId ? list->position(*targetId) : std::nullopt;
    if (from && to) {
        list->move(*from, *to);
        return true;
    }
    // The other list, or an area standing for a whole list: the to-do goes to its end.
    TodoModel carried = *m_draggingTodo;
    carried.type = type;
    remove(*m_draggingTodo);
    append(carried);
    return false;
}

void TodoViewModel::drop(const QDateTime& selectedDate)
{
    const std::optional<TodoModel> dragged = m_draggingTodo;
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
    appended.index = list->count();
    list->append(appended);
}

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
    const ListType type = listType(entry.type);
    const TodoModel source = *todo;
    if (source.type == entry.type) {
        startWrite([source, position](TodoUseCase& useCase) { return useCase.reorder(source, position, true); },
                   reloadDate(selectedDate), Result::DidSuccessUpdate, type);
    } else if (!source.ddayDate() && !source.repeatModel()) {
        startWrite(
            [source, position, entry, selectedDate](TodoUseCase& useCase) {
                return useCase.updateType(source, {position, entry}, true, selectedDate);
            },
            reloadDate(selectedDate), Result::DidSuccessUpdate, type);
    } else {
        // Nothing is stored until the user confirms.
        emit changeTypeConfirmationNeeded(QVariant::fromValue(source), QVariant::fromValue(entry));
        emit result(Result::DidSuccessUpdate, type);
    }
}

// Requests on the bus

void TodoViewModel::present(ZorimControl::PresentType (*request)(const TodoModel&), const QString& todoId)
{
    const auto todo = shownTodo(todoId);
    if (m_control && todo)
        emit m_control->present(request(*todo));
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

void TodoViewModel::executeWritingMode(const QString& todoId, bool isWirte)
{
    if (m_control)
        m_control->execute(ZorimControl::Event::isWritingMode(shownTodo(todoId), isWirte));
}

void TodoViewModel::presentChangeTypePopup(const QVariant& sourceTodo, const QVariant& destinationTodo,
                                           const QDateTime& selectedDate)
{
    if (!m_control || !sourceTodo.canConvert<TodoModel>() || !destinationTodo.canConvert<TodoModel>())
        return;
    auto pendingMove = std::make_shared<TodoOptionPopupViewModel>(
        sourceTodo.value<TodoModel>(), destinationTodo.value<TodoModel>(), selectedDate, m_control);
    emit m_control->present(ZorimControl::PresentType::todoOptionPopup(std::move(pendingMove)));
}

void TodoViewModel::reset() { }
