/*
 * Derives each to-do from its number alone, so a benchmark can work out what a store holds without
 * reading it. The number gives the id, text and index, and for today to-dos also the day and time.
 * today and someday both build on make; fresh departs from the rule with a random id.
 */
#include "BenchmarkTodos.h"

#include "LocalTimeZone.h"

namespace BenchmarkTodos {

namespace {

const QDate firstDay(2020, 1, 1);
// Version 5 ids are hashes of this namespace and a name, so changing either changes the ids. The
// kind in the name keeps today 5 and someday 5 apart.
const QUuid idNamespace = QUuid::fromString(QStringLiteral("6f1c9a52-3b0e-4d7e-9a43-52b1d0c7e8f4"));

TodoModel make(const QString& kind, int number, std::optional<QDateTime> date)
{
    TodoModel model{.id = QUuid::createUuidV5(idNamespace, kind + QString::number(number)),
                    .index = number % todosPerDay,
                    .todo = QStringLiteral("%1 to-do number %2").arg(kind).arg(number),
                    .date = date,
                    .timeZone = QString::fromUtf8(Platform::LocalTimeZone::current().id())};
    // Some carry an alarm, so that options are written and read as well.
    if (date && number % 4 == 0)
        model.options = {TodoOption::alarm(*date)};
    return model;
}

} // namespace

QDateTime at(QDate day, QTime time)
{
    return QDateTime(day, time, Platform::LocalTimeZone::current());
}

QDate day(int dayNumber)
{
    return firstDay.addDays(dayNumber);
}

int dayCount(int todayCount)
{
    // Rounds up: 41 to-dos need (41 + 19) / 20 = 3 days, and 0 need none.
    return (todayCount + todosPerDay - 1) / todosPerDay;
}

TodoModel today(int number)
{
    // Slots are half an hour apart, from 8:00 to 17:30. Number 47 is slot 7 of day 2, at 8 + 7 / 2
    // = 11 hours and 30 minutes.
    const int slot = number % todosPerDay;
    return make(QStringLiteral("today"), number, at(day(number / todosPerDay), QTime(8 + slot / 2, slot % 2 * 30)));
}

TodoModel someday(int number)
{
    TodoModel model = make(QStringLiteral("someday"), number, std::nullopt);
    model.type = TodoModel::TodoType::someday;
    model.index = number;
    return model;
}

QList<TodoModel> onDay(int dayNumber)
{
    QList<TodoModel> models;
    for (int slot = 0; slot < todosPerDay; ++slot)
        models.append(today(dayNumber * todosPerDay + slot));
    return models;
}

QList<TodoModel> allToday(int todayCount)
{
    QList<TodoModel> models;
    models.reserve(todayCount);
    for (int number = 0; number < todayCount; ++number)
        models.append(today(number));
    return models;
}

QList<TodoModel> allSomeday()
{
    QList<TodoModel> models;
    models.reserve(somedayCount);
    for (int number = 0; number < somedayCount; ++number)
        models.append(someday(number));
    return models;
}

TodoModel fresh(int dayNumber)
{
    TodoModel model = today(0);
    model.id = QUuid::createUuid();
    // 7:00 comes before the first slot at 8:00, and the index copied from today(0) is 0.
    model.date = at(day(dayNumber), QTime(7, 0));
    return model;
}

} // namespace BenchmarkTodos
