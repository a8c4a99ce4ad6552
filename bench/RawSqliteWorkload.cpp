#include "RawSqliteWorkload.h"
#include "BenchmarkTodos.h"

#include "Common/Date.h"
#include "Data/TodoOptionList.h"
#include "Data/RepeatSettingUseCase.h"

#include <algorithm>
#include <sqlite3.h>
#include <stdexcept>

namespace {

QByteArray idText(const QUuid& id)
{
    return id.toByteArray(QUuid::WithoutBraces).toUpper();
}

// What a read gives: the columns as plain values.
struct RawTodo
{
    QString id;
    bool completed = false;
    std::optional<qint64> date;
    qint64 index = 0;
    QByteArray options;
    bool receiveNotification = false;
    QString timeZone;
    QString todo;
};

// Every row the statement gives.
QList<RawTodo> rowsOf(RawStatement& statement)
{
    QList<RawTodo> rows;
    while (statement.step()) {
        rows.append({.id = statement.text(0),
                     .completed = statement.integer(1) != 0,
                     .date = statement.isNull(2) ? std::nullopt : std::optional(statement.integer(2)),
                     .index = statement.integer(3),
                     .options = statement.blob(4),
                     .receiveNotification = statement.integer(5) != 0,
                     .timeZone = statement.text(6),
                     .todo = statement.text(7)});
    }
    return rows;
}

// The rows of the day that starts at start, read by a statement of the day's window.
QList<RawTodo> rowsOfDay(RawStatement& readDay, const QDateTime& start)
{
    readDay.bind(1, start.toMSecsSinceEpoch());
    readDay.bind(2, Date::startOfNextDay(start).toMSecsSinceEpoch());
    return rowsOf(readDay);
}

const char* const columns = "id, completed, date, \"index\", options, receiveNotification, timeZone, todo";

} // namespace

struct RawSqliteWorkload::Statements
{
    explicit Statements(RawConnection& connection)
        : begin(connection, "BEGIN IMMEDIATE")
        , commit(connection, "COMMIT")
        , insertToday(connection,
                      "INSERT INTO TodayTodo (id, timeZone, todo, completed, date, \"index\", options,"
                      " receiveNotification) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        , insertSomeday(connection,
                        "INSERT INTO SomedayTodo (id, timeZone, todo, completed, date, \"index\", options,"
                        " receiveNotification) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        , updateToday(connection,
                      "UPDATE TodayTodo SET todo = ?, completed = ?, date = ?, \"index\" = ?, options = ?,"
                      " receiveNotification = ? WHERE id = ?")
        , indexToday(connection, "UPDATE TodayTodo SET \"index\" = ? WHERE id = ?")
        , shiftDay(connection,
                   "UPDATE TodayTodo SET \"index\" = \"index\" + ? WHERE date >= ? AND date < ?"
                   " AND \"index\" >= ?")
        , shiftSomeday(connection, "UPDATE SomedayTodo SET \"index\" = \"index\" + ? WHERE \"index\" >= ?")
        , deleteToday(connection, "DELETE FROM TodayTodo WHERE id = ?")
        , deleteSomeday(connection, "DELETE FROM SomedayTodo WHERE id = ?")
        , readDay(connection,
                  QByteArray("SELECT ")
                      .append(columns)
                      .append(" FROM TodayTodo WHERE date >= ? AND date < ? ORDER BY \"index\"")
                      .constData())
        , readSomeday(connection,
                      QByteArray("SELECT ").append(columns).append(" FROM SomedayTodo ORDER BY \"index\"").constData())
        , readAllToday(connection, QByteArray("SELECT ").append(columns).append(" FROM TodayTodo").constData())
        , readTodayById(connection,
                        QByteArray("SELECT ").append(columns).append(" FROM TodayTodo WHERE id = ?").constData())
        , optionsToday(connection, "UPDATE TodayTodo SET options = ? WHERE id = ?")
        , readSeries(connection, "SELECT id, date, \"index\" FROM TodayTodo WHERE CAST(options AS TEXT) LIKE ?")
    {
    }

    RawStatement begin;
    RawStatement commit;
    RawStatement insertToday;
    RawStatement insertSomeday;
    RawStatement updateToday;
    RawStatement indexToday;
    RawStatement shiftDay;
    RawStatement shiftSomeday;
    RawStatement deleteToday;
    RawStatement deleteSomeday;
    RawStatement readDay;
    RawStatement readSomeday;
    RawStatement readAllToday;
    RawStatement readTodayById;
    RawStatement optionsToday;
    RawStatement readSeries;
};

RawSqliteWorkload::RawSqliteWorkload(int todayCount)
    : RawSqliteWorkload(BenchmarkTodos::allToday(todayCount), BenchmarkTodos::allSomeday())
{
}

RawSqliteWorkload::RawSqliteWorkload(const QList<TodoModel>& today, const QList<TodoModel>& someday)
    : TodoStoreWorkload(int(today.size()))
    , m_connection(m_folder.filePath(QStringLiteral("raw.sqlite")), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
{
    m_connection.number("PRAGMA journal_mode=WAL");
    m_connection.exec("PRAGMA synchronous=FULL");
    for (const char* table : {"TodayTodo", "SomedayTodo"}) {
        const QByteArray name(table);
        m_connection.exec("CREATE TABLE " + name
                          + " (id TEXT, completed INTEGER NOT NULL, date INTEGER, \"index\" INTEGER NOT NULL,"
                            " options BLOB, receiveNotification INTEGER NOT NULL, timeZone TEXT, todo TEXT);"
                            "CREATE INDEX "
                          + name + "_date ON " + name
                          + " (date);"
                            "CREATE INDEX "
                          + name + "_id ON " + name + " (id);");
    }
    m_statements = std::make_unique<Statements>(m_connection);
    sqlite3_commit_hook(
        m_connection.handle(),
        [](void* commits) {
            ++*static_cast<qint64*>(commits);
            return 0;
        },
        &m_commits);
    fill(today, someday);
}

RawSqliteWorkload::~RawSqliteWorkload() = default;

void RawSqliteWorkload::fill(const QList<TodoModel>& today, const QList<TodoModel>& someday)
{
    m_statements->begin.run();
    for (const TodoModel& model : today)
        insert(m_statements->insertToday, model);
    for (const TodoModel& model : someday)
        insert(m_statements->insertSomeday, model);
    m_statements->commit.run();
}

void RawSqliteWorkload::insert(RawStatement& statement, const TodoModel& model)
{
    statement.bind(1, idText(model.id));
    statement.bind(2, model.timeZone.value_or(QString()).toUtf8());
    bindEdit(statement, model, 3);
    statement.run();
}

// The columns an edit writes, from the first parameter on.
void RawSqliteWorkload::bindEdit(RawStatement& statement, const TodoModel& model, int first)
{
    statement.bind(first, model.todo.toUtf8());
    statement.bind(first + 1, qint64(model.completed));
    if (model.date)
        statement.bind(first + 2, model.date->toMSecsSinceEpoch());
    else
        statement.bind(first + 2, std::nullopt);
    statement.bind(first + 3, model.index);
    statement.bindBlob(first + 4, TodoOptionList::encode(model.options));
    statement.bind(first + 5, qint64(model.receiveNotification));
}

qsizetype RawSqliteWorkload::readRows(RawStatement& statement)
{
    return rowsOf(statement).size();
}

qsizetype RawSqliteWorkload::readDay(QDate day)
{
    return rowsOfDay(m_statements->readDay, Date::startOfDay(day)).size();
}

qsizetype RawSqliteWorkload::readSomeday()
{
    return readRows(m_statements->readSomeday);
}

qsizetype RawSqliteWorkload::readAllToday()
{
    return readRows(m_statements->readAllToday);
}

void RawSqliteWorkload::create(const TodoModel& model)
{
    m_statements->begin.run();
    insert(m_statements->insertToday, model);
    m_statements->commit.run();
}

void RawSqliteWorkload::update(const TodoModel& model)
{
    m_statements->begin.run();
    bindEdit(m_statements->updateToday, model, 1);
    m_statements->updateToday.bind(7, idText(model.id));
    m_statements->updateToday.run();
    m_statements->commit.run();
}

void RawSqliteWorkload::moveTopToEnd(const QList<TodoModel>& day)
{
    m_statements->begin.run();
    // As the app does: the day the to-do was seen on read as stored, and the to-do found by
    // its id only when it has since moved to another day.
    const QString movedId = QString::fromLatin1(idText(day.first().id));
    const auto dayOf = [this](const QDateTime& date) {
        return rowsOfDay(m_statements->readDay, Date::startOfDay(date));
    };
    const auto findMoved = [&movedId](QList<RawTodo>& list) {
        return std::find_if(list.begin(), list.end(), [&](const RawTodo& todo) { return todo.id == movedId; });
    };
    QList<RawTodo> list = dayOf(day.first().date.value_or(QDateTime()));
    auto from = findMoved(list);
    if (from == list.end()) {
        m_statements->readTodayById.bind(1, idText(day.first().id));
        const QList<RawTodo> moved = rowsOf(m_statements->readTodayById);
        if (moved.isEmpty() || !moved.first().date)
            throw std::runtime_error("the moved to-do is not stored");
        list = dayOf(QDateTime::fromMSecsSinceEpoch(*moved.first().date));
        from = findMoved(list);
    }
    if (from == list.end())
        throw std::runtime_error("the moved to-do is not on its day");
    list.move(from - list.begin(), list.size() - 1);
    for (qsizetype position = 0; position < list.size(); ++position) {
        if (list[position].index == position)
            continue;
        m_statements->indexToday.bind(1, position);
        m_statements->indexToday.bind(2, list[position].id.toLatin1());
        m_statements->indexToday.run();
    }
    m_statements->commit.run();
}

void RawSqliteWorkload::shift(const TodoModel& listOf, qint64 fromIndex, qint64 step)
{
    if (listOf.type == TodoModel::TodoType::someday) {
        m_statements->shiftSomeday.bind(1, step);
        m_statements->shiftSomeday.bind(2, fromIndex);
        m_statements->shiftSomeday.run();
        return;
    }
    const QDateTime start = Date::startOfDay(*listOf.date);
    m_statements->shiftDay.bind(1, step);
    m_statements->shiftDay.bind(2, start.toMSecsSinceEpoch());
    m_statements->shiftDay.bind(3, Date::startOfNextDay(start).toMSecsSinceEpoch());
    m_statements->shiftDay.bind(4, fromIndex);
    m_statements->shiftDay.run();
}

void RawSqliteWorkload::moveToTop(const TodoModel& from, const TodoModel& to)
{
    const auto someday = TodoModel::TodoType::someday;
    m_statements->begin.run();
    RawStatement& remove = from.type == someday ? m_statements->deleteSomeday : m_statements->deleteToday;
    remove.bind(1, idText(from.id));
    remove.run();
    shift(from, 1, -1);
    shift(to, 0, 1);
    TodoModel top = to;
    top.index = 0;
    insert(to.type == someday ? m_statements->insertSomeday : m_statements->insertToday, top);
    m_statements->commit.run();
}

void RawSqliteWorkload::createSeries(const QList<TodoModel>& series)
{
    m_statements->begin.run();
    for (const TodoModel& todo : series) {
        shift(todo, 0, 1);
        insert(m_statements->insertToday, todo);
    }
    m_statements->commit.run();
}

void RawSqliteWorkload::deleteSeries(const QList<TodoModel>& series)
{
    m_statements->begin.run();
    for (const TodoModel& todo : series) {
        m_statements->deleteToday.bind(1, idText(todo.id));
        m_statements->deleteToday.run();
        shift(todo, todo.index + 1, -1);
    }
    m_statements->commit.run();
}

void RawSqliteWorkload::writeRepeat(const RepeatModel& rule)
{
    m_statements->begin.run();
    RawStatement& read = m_statements->readTodayById;
    read.bind(1, idText(rule.id));
    std::optional<TodoModel> origin;
    while (read.step()) {
        origin = TodoModel{.id = rule.id,
                           .type = TodoModel::TodoType::today,
                           .index = 0,
                           .todo = read.text(7),
                           .date = QDateTime::fromMSecsSinceEpoch(read.integer(2))};
    }
    if (!origin)
        throw std::runtime_error("the series' origin is not stored");
    origin->options = {TodoOption::repeat(rule)};
    m_statements->optionsToday.bindBlob(1, TodoOptionList::encode(origin->options));
    m_statements->optionsToday.bind(2, idText(rule.id));
    m_statements->optionsToday.run();
    deleteSeriesRows(rule.id, rule.id);
    if (rule.endDate && rule.type.kind() != RepeatModel::RepeatType::Kind::none) {
        for (const QDateTime& date :
             RepeatSettingUseCase::occurrenceDates(*origin->date, origin->timeZone, 1, *rule.endDate, allWeekDays())) {
            TodoModel occurrence = *origin;
            occurrence.id = QUuid::createUuid();
            occurrence.date = date;
            shift(occurrence, 0, 1);
            insert(m_statements->insertToday, occurrence);
        }
    }
    m_statements->commit.run();
}

void RawSqliteWorkload::deleteRepeatSeries(const QUuid& ruleId)
{
    m_statements->begin.run();
    deleteSeriesRows(ruleId, std::nullopt);
    m_statements->commit.run();
}

void RawSqliteWorkload::deleteSeriesRows(const QUuid& ruleId, const std::optional<QUuid>& sparing)
{
    QList<TodoModel> series;
    RawStatement& read = m_statements->readSeries;
    read.bind(1, "%" + idText(ruleId) + "%");
    while (read.step()) {
        const QUuid id = QUuid::fromString(read.text(0));
        if (id != sparing) {
            series.append(TodoModel{.id = id,
                                    .type = TodoModel::TodoType::today,
                                    .index = read.integer(2),
                                    .date = QDateTime::fromMSecsSinceEpoch(read.integer(1))});
        }
    }
    // The highest first, so that each closing up leaves the indexes still to come as read.
    std::sort(series.begin(), series.end(), [](const TodoModel& a, const TodoModel& b) { return a.index > b.index; });
    for (const TodoModel& todo : series) {
        m_statements->deleteToday.bind(1, idText(todo.id));
        m_statements->deleteToday.run();
        shift(todo, todo.index + 1, -1);
    }
}
