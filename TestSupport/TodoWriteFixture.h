#pragma once

#include "StoredTodos.h"
#include "TemporaryHome.h"
#include "TodoStoreFixture.h"

#include "Data/SomedayTodoProvider.h"
#include "Data/TodoEntity.h"
#include "Data/TodayTodoProvider.h"
#include "Data/TodoUseCase.h"

#include "NotificationCenter.h"
#include "PersistentStoreCoordinator.h"

#include <QStringList>
#include <QTest>
#include <atomic>
#include <sqlite3.h>

// A store on disk, in a temporary home of its own (ZORIM_HOME points there while it lives),
// with the two providers on contexts of their own and an ordering over them, as the app has them. To-dos are seeded
// with exactly the values given (gaps, duplicates, unreadable options) and read back from the disk. Counts the
// transactions the store commits, and can make the disk refuse the writes of one to-do.
class TodoWriteFixture
{
public:
    using Type = TodoModel::TodoType;

    TodoWriteFixture()
        : m_path(m_home.path() + QStringLiteral("/Zorim.sqlite"))
        , m_store(m_home.path())
        , m_stored(m_store)
    {
        m_today.configure(m_store.newContext(), nullptr);
        m_someday.configure(m_store.newContext(), nullptr);
        m_useCase = std::make_shared<TodoUseCase>(m_today, m_someday);
        m_observer = Platform::NotificationCenter::defaultCenter().addObserver(
            Platform::PersistentStoreObjectsDidChangeNotification, nullptr, [this](const auto&) { ++m_transactions; });
    }
    ~TodoWriteFixture() { Platform::NotificationCenter::defaultCenter().removeObserver(m_observer); }

    const TodoStoreFixture& store() const { return m_store; }
    TodayTodoProvider& todayProvider() { return m_today; }
    SomedayTodoProvider& somedayProvider() { return m_someday; }
    const std::shared_ptr<TodoUseCase>& useCase() const { return m_useCase; }
    int transactions() const { return m_transactions; }

    TodoModel seed(Type type, const QString& text, qint64 index, std::optional<QDateTime> date = std::nullopt,
                   bool completed = false, std::optional<QByteArray> options = std::nullopt)
    {
        // Ids ascend in the order seeded, so to-dos seeded with equal indexes read in that order.
        static quint32 seeded = 0;
        const QString random = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QUuid id = QUuid::fromString(QStringLiteral("%1").arg(++seeded, 8, 16, QLatin1Char('0')) + random.mid(8));
        const TodoModel todo{
            .id = id, .type = type, .index = index, .todo = text, .date = date, .completed = completed};
        m_stored.seed(todo, options);
        return todo;
    }

    // Stores the to-do with exactly its values.
    void seed(const TodoModel& todo) { m_stored.seed(todo); }

    // The stored to-do with that text, from either list.
    TodoModel find(const QString& text) const
    {
        for (const TodoModel& todo : allToday() + m_stored.somedayTodos()) {
            if (todo.todo == text)
                return todo;
        }
        qFatal("no stored to-do \"%s\"", qPrintable(text));
    }

    QList<TodoModel> allToday() const
    {
        TodayTodoProvider reader;
        reader.configure(m_store.newContext(), nullptr);
        return QCoro::waitFor(reader.readAll());
    }

    // One list as stored, by index: someday, a day's list, or every today to-do.
    QList<TodoModel> savedList(Type type, const std::optional<QDateTime>& day = std::nullopt) const
    {
        if (type == Type::someday)
            return m_stored.somedayTodos();
        return day ? m_stored.todayTodos(*day) : allToday();
    }

    // The list's texts when its indexes are 0, 1, 2, ...; else a note saying they are not.
    QStringList savedContiguous(Type type, const std::optional<QDateTime>& day = std::nullopt) const
    {
        const QList<TodoModel> list = savedList(type, day);
        if (indexes(list) != positions(list.size()))
            return {QStringLiteral("indexes not contiguous: ") + texts(list).join(' ')};
        return texts(list);
    }

    QStringList savedDay(const QDateTime& day) const { return savedContiguous(Type::today, day); }
    QStringList savedSomeday() const { return savedContiguous(Type::someday); }

    // The options' bytes as the disk holds them.
    QByteArray storedOptions(Type type, const QString& text) const { return allStoredOptions(type, text).value(0); }

    // Those of every to-do with that text, by date.
    QByteArrayList allStoredOptions(Type type, const QString& text) const
    {
        return column(QStringLiteral("SELECT options FROM \"%1\" WHERE todo = '%2' ORDER BY date")
                          .arg(TodoEntity::entityName(type), text));
    }

    // The disk refuses every insert and update of a row of the entity with that text.
    void refuseWritesOf(Type type, const QString& text)
    {
        for (const char* event : {"INSERT", "UPDATE"})
            refuse(type, QString::fromLatin1(event), QStringLiteral("NEW.todo = '%1'").arg(text));
    }

    // The disk refuses to delete a row of the entity with that text.
    void refuseDeletesOf(Type type, const QString& text)
    {
        refuse(type, QStringLiteral("DELETE"), QStringLiteral("OLD.todo = '%1'").arg(text));
    }

    // The disk no longer has the to-do tables: every read and write fails.
    void breakReads()
    {
        for (const char* table : {"TodayTodo", "SomedayTodo"})
            exec(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%1Gone\"").arg(QString::fromLatin1(table)));
    }

    void allowWrites()
    {
        for (const QString& name : m_triggers)
            exec(QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"").arg(name));
        m_triggers.clear();
    }

    static QStringList texts(const QList<TodoModel>& list)
    {
        QStringList result;
        for (const TodoModel& todo : list)
            result.append(todo.todo);
        return result;
    }
    static QList<qint64> indexes(const QList<TodoModel>& list)
    {
        QList<qint64> result;
        for (const TodoModel& todo : list)
            result.append(todo.index);
        return result;
    }
    static QList<qint64> positions(qsizetype count)
    {
        QList<qint64> list;
        for (qint64 i = 0; i < count; ++i)
            list.append(i);
        return list;
    }

private:
    void refuse(Type type, const QString& event, const QString& condition)
    {
        const QString table = TodoEntity::entityName(type);
        const QString name = QStringLiteral("refuse_%1_%2_%3").arg(event, table).arg(m_triggers.size());
        exec(QStringLiteral("CREATE TRIGGER \"%1\" BEFORE %2 ON \"%3\" WHEN %4"
                            " BEGIN SELECT RAISE(ABORT, 'refused'); END")
                 .arg(name, event, table, condition));
        m_triggers.append(name);
    }

    void exec(const QString& sql) const
    {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(m_path.toUtf8().constData(), &db), SQLITE_OK);
        char* error = nullptr;
        const int result = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
        QVERIFY2(result == SQLITE_OK, error);
        sqlite3_close(db);
    }
    QByteArrayList column(const QString& sql) const
    {
        sqlite3* db = nullptr;
        sqlite3_open(m_path.toUtf8().constData(), &db);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr);
        QByteArrayList values;
        while (sqlite3_step(statement) == SQLITE_ROW)
            values.append(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, 0)),
                                     sqlite3_column_bytes(statement, 0)));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return values;
    }

    TemporaryHome m_home;
    const QString m_path;
    TodoStoreFixture m_store;
    StoredTodos m_stored;
    TodayTodoProvider m_today;
    SomedayTodoProvider m_someday;
    std::shared_ptr<TodoUseCase> m_useCase;
    std::atomic<int> m_transactions = 0;
    QStringList m_triggers;
    Platform::NotificationCenter::ObserverId m_observer = 0;
};
