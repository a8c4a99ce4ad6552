#include "TodoModel.h"

#include "Common/Clock.h"

#include <algorithm>

namespace {
template<typename Payload>
std::optional<Payload> firstOf(const QList<TodoOption>& options, std::optional<Payload> (TodoOption::*payload)() const)
{
    for (const TodoOption& option : options)
        if (auto found = (option.*payload)())
            return found;
    return std::nullopt;
}

TodoModel filler(TodoModel::TodoType type, const QString& text)
{
    return TodoModel{.id = QUuid::createUuid(), .type = type, .index = 999, .todo = text, .date = Clock::now()};
}
} // namespace

std::optional<QDateTime> TodoModel::alarmDate() const
{
    return firstOf(options, &TodoOption::alarmDate);
}

std::optional<RepeatModel> TodoModel::repeatModel() const
{
    return firstOf(options, &TodoOption::repeatModel);
}

std::optional<QDateTime> TodoModel::ddayDate() const
{
    return firstOf(options, &TodoOption::ddayDate);
}

bool TodoModel::hasRepeat() const
{
    const auto rule = repeatModel();
    return type == TodoType::today && rule && !(rule->type == RepeatModel::RepeatType::none());
}

bool TodoModel::hasDday() const
{
    return type == TodoType::someday && ddayDate().has_value();
}

TodoModel TodoModel::todayPlaceholder()
{
    return filler(TodoType::today, QStringLiteral("..."));
}

TodoModel TodoModel::somedayPlaceholder()
{
    return filler(TodoType::someday, QStringLiteral("..."));
}

TodoModel TodoModel::dummy()
{
    return filler(TodoType::today, QStringLiteral("TEST"));
}

bool TodoModel::sameKind(const TodoModel& other) const
{
    return id == other.id
        && (todo == other.todo
            || todo.normalized(QString::NormalizationForm_D) == other.todo.normalized(QString::NormalizationForm_D))
        && completed == other.completed && options.size() == other.options.size()
        && std::equal(options.cbegin(), options.cend(), other.options.cbegin(),
                      [](const TodoOption& one, const TodoOption& another) { return one.sameKind(another); });
}
