#include "TodoViewModel.h"
#include "TodoUseCase.h"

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
    return {};
}

bool TodoViewModel::allCompletion() const
{
    return true;
}

void TodoViewModel::setControl(ZorimControl* control)
{
    m_control = control;
    emit controlChanged();
}

void TodoViewModel::fetch(const QDateTime&) {}
void TodoViewModel::create(const QString&, ListType, const QDateTime&) {}
void TodoViewModel::updateCompletion(const QString&) {}
void TodoViewModel::updateText(const QString&, const QString&) {}
void TodoViewModel::create(const TodoModel&) {}
void TodoViewModel::updateCompletion(const TodoModel&) {}
void TodoViewModel::updateTodayTodo(const TodoModel&) {}
void TodoViewModel::updateSomedayTodo(const TodoModel&) {}
void TodoViewModel::startDrag(const QString&) {}
void TodoViewModel::dragEnter(ListType, const QString&) {}
void TodoViewModel::drop(const QDateTime&) {}
void TodoViewModel::endDrag() {}
void TodoViewModel::remove(const TodoModel&) {}
void TodoViewModel::append(const TodoModel&) {}
std::optional<std::pair<int, TodoModel>> TodoViewModel::destinationModel(const TodoModel&) const
{
    return std::nullopt;
}
void TodoViewModel::updateTypeIfNeeded(const std::optional<TodoModel>&, const QDateTime&) {}
void TodoViewModel::presentTodoSetting(const QString&) {}
void TodoViewModel::presentRepeatSetting(const QString&) {}
void TodoViewModel::presentDeletePopup(const QString&) {}
void TodoViewModel::executeWritingMode(const QString&, bool) {}
void TodoViewModel::presentChangeTypePopup(const QVariant&, const QVariant&, const QDateTime&) {}
void TodoViewModel::reset() {}
