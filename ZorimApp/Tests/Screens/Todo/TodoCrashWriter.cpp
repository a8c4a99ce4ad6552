// Runs a random mix of to-do operations, from the seed given, through the ordering
// service on the store in the folder given, until it is killed: creates, reorders,
// completions, deletes and moves between the someday list and the lists of a few days.
// Prints each operation before it starts and again once it has returned (TodoCrashLog.h).
#include "TodoStoreFixture.h"
#include "TodoCrashLog.h"

#include "Data/SomedayTodoProvider.h"
#include "Data/TodayTodoProvider.h"
#include "Data/TodoUseCase.h"

#include "ZorimUserDefaults.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>
#include <map>

namespace {

const QDate firstDay(2024, 5, 2);
constexpr int dayCount = 3;
// Lists stay short, so every operation is quick and the kills land in all kinds of them.
constexpr qsizetype mostTodos = 30;

class Writer
{
public:
    Writer(TodoUseCase& useCase, quint32 seed)
        : m_useCase(useCase)
        , m_random(seed)
    {
    }

    QCoro::Task<> writeForever()
    {
        for (;;) {
            auto lists = co_await m_useCase.todos(firstDay.startOfDay(), firstDay.addDays(dayCount).startOfDay());
            co_await step(std::move(lists));
        }
    }

private:
    QCoro::Task<> step(TodoUseCase::Lists lists)
    {
        const QList<TodoModel> all = lists.today + lists.someday;
        std::map<QString, qsizetype> sizes;
        for (const TodoModel& todo : all)
            ++sizes[TodoCrashLog::listText(todo)];
        const int roll = all.size() < 5 ? 0 : m_random.bounded(100);
        if (roll < 30 && all.size() < mostTodos) {
            co_await create(sizes);
            co_return;
        }
        TodoModel todo = all.at(m_random.bounded(int(all.size())));
        const QString id = TodoCrashLog::idText(todo.id);
        if (roll < 45) {
            announce(QStringLiteral("delete ") + id);
            co_await m_useCase.deleteTodo(todo);
        } else if (roll < 60) {
            announce(QStringLiteral("reorder ") + id);
            const qint64 toIndex = m_random.bounded(int(sizes[TodoCrashLog::listText(todo)]));
            co_await m_useCase.reorder(todo, toIndex);
        } else if (roll < 70) {
            todo.completed = !todo.completed;
            announce(QStringLiteral("complete %1 %2").arg(id, todo.completed ? "true" : "false"));
            co_await m_useCase.update(todo, TodoField::completed);
        } else if (todo.type == TodoModel::TodoType::someday) {
            TodoModel moved = todo;
            moved.type = TodoModel::TodoType::today;
            const QDateTime selected = randomMoment();
            moved.date = selected;
            announce(QStringLiteral("move %1 %2").arg(id, TodoCrashLog::listText(moved)));
            std::pair<qint64, TodoModel> updatedInfo{randomPosition(sizes, moved), moved};
            co_await m_useCase.updateType(todo, std::move(updatedInfo), selected);
        } else if (roll < 85) {
            TodoModel moved = todo;
            moved.type = TodoModel::TodoType::someday;
            announce(QStringLiteral("move %1 someday").arg(id));
            std::pair<qint64, TodoModel> updatedInfo{randomPosition(sizes, moved), moved};
            co_await m_useCase.updateType(todo, std::move(updatedInfo), QDateTime());
        } else {
            TodoModel moved = todo;
            moved.date = randomMoment();
            moved.index = randomPosition(sizes, moved);
            announce(QStringLiteral("move %1 %2").arg(id, TodoCrashLog::listText(moved)));
            co_await m_useCase.update(moved, TodoField::date);
        }
        acknowledge();
    }

    QCoro::Task<> create(std::map<QString, qsizetype>& sizes)
    {
        const int list = m_random.bounded(dayCount + 1);
        TodoModel todo{.id = QUuid::createUuid(), .todo = QStringLiteral("to-do %1").arg(m_random.generate())};
        if (list == dayCount) {
            todo.type = TodoModel::TodoType::someday;
        } else {
            todo.type = TodoModel::TodoType::today;
            todo.date = randomMoment();
        }
        todo.index = randomPosition(sizes, todo);
        announce(QStringLiteral("create %1 %2").arg(TodoCrashLog::idText(todo.id), TodoCrashLog::listText(todo)));
        co_await m_useCase.create(todo);
        acknowledge();
    }

    QDateTime randomMoment()
    {
        return QDateTime(firstDay.addDays(m_random.bounded(dayCount)),
                         QTime(m_random.bounded(24), m_random.bounded(60)));
    }

    // Anywhere in the list the to-do goes to, its ends included.
    qint64 randomPosition(std::map<QString, qsizetype>& sizes, const TodoModel& todo)
    {
        return m_random.bounded(int(sizes[TodoCrashLog::listText(todo)]) + 1);
    }

    void announce(const QString& line)
    {
        m_line = line;
        print(TodoCrashLog::intentMark + line);
    }
    void acknowledge() { print(m_line); }

    static void print(const QString& line)
    {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    }

    TodoUseCase& m_useCase;
    QRandomGenerator m_random;
    QString m_line;
};

QCoro::Task<int> writeUntilFailure(Writer& writer)
{
    try {
        co_await writer.writeForever();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "operation failed: %s\n", error.what());
    }
    co_return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const quint32 seed = QByteArray(argv[2]).toUInt();
    // Half the runs send a completed to-do to the end of its list.
    ZorimUserDefaults::Setting::needsReorderCompleteTodoToLast().setWrappedValue(seed % 2 == 1);
    TodoStoreFixture store(QString::fromLocal8Bit(argv[1]));
    TodayTodoProvider today;
    SomedayTodoProvider someday;
    today.configure(store.newContext(), nullptr);
    someday.configure(store.newContext(), nullptr);
    TodoUseCase useCase(today, someday);
    Writer writer(useCase, seed);
    return QCoro::waitFor(writeUntilFailure(writer));
}
