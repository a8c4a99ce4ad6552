#include "PinnedTimeZone.h"
#include "TodoStoreFixture.h"
#include "TemporaryHome.h"
#include "TodoCrashLog.h"

#include "Data/SomedayTodoProvider.h"
#include "Data/TodayTodoProvider.h"
#include "Data/TodoEntity.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <map>
#include <sqlite3.h>

namespace {

// What the store must hold of one to-do.
struct Stored
{
    QString list;
    bool completed = false;
    bool operator==(const Stored&) const = default;
};
// By id text.
using Todos = std::map<QString, Stored>;

// What the store holds once the operation of a line is done.
void applyOperation(Todos& todos, const QString& line)
{
    const QStringList words = line.split(' ');
    const QString& verb = words.at(0);
    const QString& id = words.at(1);
    if (verb == "create")
        todos[id] = {words.mid(2).join(' '), false};
    else if (verb == "move")
        todos[id].list = words.mid(2).join(' ');
    else if (verb == "complete")
        todos[id].completed = words.at(2) == "true";
    else if (verb == "delete")
        todos.erase(id);
}

QString differences(const Todos& expected, const Todos& stored)
{
    QStringList lines;
    auto describe = [](const Todos& todos, const QString& id) {
        const auto found = todos.find(id);
        return found == todos.end() ? QStringLiteral("nowhere")
                                    : found->second.list + (found->second.completed ? " completed" : "");
    };
    Todos all = expected;
    all.insert(stored.begin(), stored.end());
    for (const auto& [id, _] : all) {
        if (describe(expected, id) != describe(stored, id))
            lines.append(
                QStringLiteral("%1: expected %2, stored %3").arg(id, describe(expected, id), describe(stored, id)));
    }
    return lines.join('\n');
}

// The verdict of SQLite's own check on the file as the kill left it.
QString integrityCheck(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    QString verdict = QStringLiteral("the store does not open");
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return verdict;
}

// Every to-do as the store holds it, and what is wrong with its lists: a to-do in two
// lists or twice in one, a list not numbered 0, 1, 2, ...
struct Reading
{
    Todos todos;
    QStringList faults;
};

Reading read(const QString& folder)
{
    const TodoStoreFixture store(folder);
    TodayTodoProvider today;
    SomedayTodoProvider someday;
    today.configure(store.newContext(), nullptr);
    someday.configure(store.newContext(), nullptr);
    const QList<TodoModel> all = QCoro::waitFor(today.readAll()) + QCoro::waitFor(someday.readTodo());

    Reading reading;
    std::map<QString, QList<qint64>> indexes;
    for (const TodoModel& todo : all) {
        const QString id = TodoCrashLog::idText(todo.id);
        const QString list = TodoCrashLog::listText(todo);
        if (reading.todos.contains(id))
            reading.faults.append(QStringLiteral("%1 in %2 and in %3").arg(id, reading.todos[id].list, list));
        reading.todos[id] = {list, todo.completed};
        indexes[list].append(todo.index);
    }
    for (auto& [list, numbers] : indexes) {
        std::sort(numbers.begin(), numbers.end());
        for (qsizetype position = 0; position < numbers.size(); ++position) {
            if (numbers[position] != position) {
                QStringList texts;
                for (const qint64 number : numbers)
                    texts.append(QString::number(number));
                reading.faults.append(QStringLiteral("%1 numbered %2").arg(list, texts.join(' ')));
                break;
            }
        }
    }
    // A row the providers cannot read would escape the checks above.
    const int rows = store.storedCount(TodoEntity::entityName(TodoModel::TodoType::today))
        + store.storedCount(TodoEntity::entityName(TodoModel::TodoType::someday));
    if (rows != all.size())
        reading.faults.append(QStringLiteral("%1 rows, %2 to-dos").arg(rows).arg(all.size()));
    return reading;
}

} // namespace

class TodoCrashTests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { pinTimeZone("Europe/Berlin"); }

    // A writer killed at random moments, again and again on one store, leaves a sound
    // store after every kill: every operation it acknowledged is there, the one it was
    // doing is there whole or not at all, each to-do is in one list, every list is 0..n-1.
    void killedWriterLeavesEveryAcknowledgedOperation()
    {
        TemporaryHome home;
        const QString folder = home.path();
        QRandomGenerator random(QRandomGenerator::global()->generate());
        Todos expected;
        QSet<QString> verbs;
        for (int run = 0; run < 25; ++run) {
            const quint32 seed = random.generate();
            QProcess writer;
            writer.start(QStringLiteral(TODO_CRASH_WRITER), {folder, QString::number(seed)});
            QVERIFY(writer.waitForStarted());
            // Killed after a number of printed lines (none: while it opens the store), then
            // after a random pause, so that the kill lands anywhere in an operation.
            const int killAfterLines = run % 5 == 4 ? 0 : random.bounded(1, 80);
            QByteArray output;
            while (output.count('\n') < killAfterLines && writer.waitForReadyRead(120000))
                output += writer.readAllStandardOutput();
            QVERIFY2(writer.state() == QProcess::Running, writer.readAllStandardError().constData());
            QThread::usleep(random.bounded(20000));
            writer.kill(); // SIGKILL
            QVERIFY(writer.waitForFinished());
            output += writer.readAllStandardOutput();

            QString intent;
            for (const QByteArray& bytes : output.left(output.lastIndexOf('\n') + 1).split('\n')) {
                const QString line = QString::fromUtf8(bytes);
                if (line.startsWith(TodoCrashLog::intentMark)) {
                    intent = line.mid(TodoCrashLog::intentMark.size());
                } else if (!line.isEmpty()) {
                    QCOMPARE(line, intent);
                    applyOperation(expected, line);
                    verbs.insert(line.section(' ', 0, 0));
                    intent.clear();
                }
            }
            Todos afterIntent = expected;
            if (!intent.isEmpty())
                applyOperation(afterIntent, intent);

            const QString context = QStringLiteral("run %1, seed %2, in flight: %3\n").arg(run).arg(seed).arg(intent);
            const QString integrity = integrityCheck(folder + QStringLiteral("/Zorim.sqlite"));
            QVERIFY2(integrity == "ok", qPrintable(context + integrity));
            const Reading reading = read(folder);
            QVERIFY2(reading.faults.isEmpty(), qPrintable(context + reading.faults.join('\n')));
            QVERIFY2(reading.todos == expected || reading.todos == afterIntent,
                     qPrintable(context + differences(afterIntent, reading.todos)));
            expected = reading.todos;
        }
        // The runs between the kills did every kind of operation.
        QCOMPARE(verbs, (QSet<QString>{"create", "move", "reorder", "complete", "delete"}));
    }
};

QTEST_MAIN(TodoCrashTests)
#include "TodoCrashTests.moc"
