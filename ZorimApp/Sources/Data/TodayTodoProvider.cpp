#include "TodayTodoProvider.h"

#include "Common/Date.h"

#include "Predicate.h"
#include "TodayTodo.h"

using Platform::Predicate;

namespace {
const QString dateKey = QStringLiteral("date");
} // namespace

TodayTodoProvider& TodayTodoProvider::shared()
{
    static TodayTodoProvider instance;
    return instance;
}

TodayTodoProvider::TodayTodoProvider()
    : TodoProvider({TodayTodo::entityName, ZorimWatchConnection::Command::updateTodayTodoList,
                    QStringLiteral("TodayTodoProvider"), true})
{
}

QCoro::Task<QList<TodoModel>> TodayTodoProvider::readAll()
{
    co_return co_await read(std::nullopt);
}

QCoro::Task<QList<TodoModel>> TodayTodoProvider::readTodo(QDateTime start, QDateTime end)
{
    // Built outside the co_await expression, where GCC 12 mishandles temporaries.
    const QList<Predicate> window{Predicate::greaterOrEqual(dateKey, Date::startOfDay(start)),
                                  Predicate::less(dateKey, Date::startOfDay(end))};
    auto filter = Predicate::andPredicate(window);
    co_return co_await read(std::move(filter));
}
