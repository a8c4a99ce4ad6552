// Writes a data folder as this version of the app leaves it (the store with its history,
// its cloud log and an outbox row not yet exported, and the settings file) and, beside
// it, what this version reads from it. The folder is kept under the tests' data, so that
// later versions are checked to open and read it the same:
//   ZorimOldStoreWriter <folder>
#include "StoredState.h"

#include "PinnedTimeZone.h"

#include "Data/RepeatSettingUseCase.h"
#include "Data/TodoUseCase.h"
#include "ZorimCoreData.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <sqlite3.h>

namespace {

// Local time, which main pins to Asia/Seoul before the first call: at(14, 9) is 09:00 in Seoul on
// 14 December 2026, whatever the zone of the machine.
QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, 0));
}

TodoModel made(const QString& text, TodoModel::TodoType type, std::optional<QDateTime> date, qint64 index = 0)
{
    return TodoModel{.id = QUuid::createUuid(), .type = type, .index = index, .todo = text, .date = date};
}

// Each call is waited for before the next starts, so the writes reach the store in this order.
// Between them they cover both lists, dated and undated to-dos, an alarm, D-days and a repeat
// rule, as well as an update, a deletion and a move.
void write(TodoUseCase& todos)
{
    using Type = TodoModel::TodoType;
    const auto wait = [](QCoro::Task<> task) { QCoro::waitFor(std::move(task)); };
    wait(todos.create(made(QStringLiteral("Plain"), Type::today, at(14, 9))));

    TodoModel alarm = made(QStringLiteral("With an alarm ⏰"), Type::today, at(14, 10), 1);
    alarm.receiveNotification = true;
    alarm.timeZone = QStringLiteral("Asia/Seoul");
    alarm.options = {TodoOption::alarm(at(14, 8))};
    wait(todos.create(alarm));

    TodoModel dday = made(QStringLiteral("D-day"), Type::today, at(15, 0));
    dday.options = {TodoOption::dday(at(24, 0))};
    wait(todos.create(dday));

    // Created open and completed by a second write, so the store has seen an update of an existing
    // row. The completed someday to-do below is instead created in its final state.
    TodoModel done = made(QStringLiteral("Completed"), Type::today, at(14, 12), 2);
    wait(todos.create(done));
    done.completed = true;
    wait(todos.update(done, TodoField::completed));

    TodoModel undated = made(QStringLiteral("Without a date"), Type::today, std::nullopt);
    wait(todos.create(undated));

    wait(todos.create(made(QStringLiteral("Someday"), Type::someday, std::nullopt)));
    TodoModel somedayDone = made(QStringLiteral("Someday, completed"), Type::someday, std::nullopt, 1);
    somedayDone.completed = true;
    wait(todos.create(somedayDone));
    TodoModel somedayDday = made(QStringLiteral("Someday with a D-day"), Type::someday, std::nullopt, 2);
    somedayDday.options = {TodoOption::dday(at(31, 0))};
    wait(todos.create(somedayDday));

    // Created only to be deleted: it must not turn up in the lists that are read back.
    TodoModel gone = made(QStringLiteral("Deleted"), Type::today, at(14, 13), 3);
    wait(todos.create(gone));
    wait(todos.deleteTodo(gone));

    TodoModel origin = made(QStringLiteral("Every day"), Type::today, at(16, 7));
    // The rule carries the id of the origin and runs from 16 to 20 December at 07:00. The origin
    // is stored with the rule among its options before the rule is handed on to create the other
    // to-dos.
    const RepeatModel rule(origin.id, RepeatModel::RepeatType::everyday(), at(16, 7), at(20, 7));
    origin.options = {TodoOption::repeat(rule)};
    wait(todos.create(origin));
    QCoro::waitFor(RepeatSettingUseCase(TodoUseCase::shared()).createEverydayTodo(rule));

    // Plain, With an alarm and Completed were created on the 14th with the indexes 0, 1 and 2, so
    // this one starts at 3 and is then moved to 0, ahead of them.
    TodoModel moved = made(QStringLiteral("Moved to the top"), Type::today, at(14, 18), 3);
    wait(todos.create(moved));
    wait(todos.reorder(moved, 0));
}

// Returns -1 when there is no .sqlite file yet or the rows cannot be counted. For main that never
// means done: the wait goes on until it sees exactly 0, and the check after closing asks for at
// least 1.
qint64 outboxRows(const QString& home)
{
    QDirIterator files(home, {QStringLiteral("*.sqlite")}, QDir::Files, QDirIterator::Subdirectories);
    if (!files.hasNext())
        return -1;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(files.next()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM Z_MIRROR_OUTBOX", -1, &count, nullptr);
    // If the statement could not be prepared, count is still null: sqlite3_step then gives an
    // error instead of SQLITE_ROW, the result is -1, and finalizing a null statement does nothing.
    const qint64 rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
    sqlite3_finalize(count);
    sqlite3_close(db);
    return rows;
}

} // namespace

// Exits with 2 on wrong usage, with 1 when the folder could not be written as intended, and with 0
// once expected.json is written.
int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: ZorimOldStoreWriter <folder>\n";
        return 2;
    }
    const QDir folder(QFile::decodeName(argv[1]));
    const QString home = folder.absoluteFilePath(QStringLiteral("home"));
    // Drops what an earlier run left, so that the store starts empty and holds the to-dos of this
    // run alone.
    QDir(home).removeRecursively();
    QDir().mkpath(home);
    // Set before the settings and the store are first used, so that both are written under home.
    qputenv("ZORIM_HOME", QFile::encodeName(home));
    pinTimeZone("Asia/Seoul");

    using Setting = ZorimUserDefaults::Setting;
    // Only some of the settings that StoredState::settings reads are written here. The others,
    // such as needsShowBanner, go into expected.json as they read when nothing here has set them.
    Setting::needsStartWithMonday().setWrappedValue(true);
    Setting::needsFillRedColorLastTodo().setWrappedValue(false);
    Setting::needsBriefAlarm().setWrappedValue(true);
    Setting::briefDate().setWrappedValue(at(13, 7));
    ZorimUserDefaults::AppReview::createdTodoCount().setWrappedValue(11);
    ZorimUserDefaults::Guide::isShowSettingGuide().setWrappedValue(false);

    QJsonObject expected;
    {
        // The inner block ends the life of coreData, so that the outbox is counted and the folder
        // copied after the store has closed.
        ZorimCoreData coreData;
        coreData.load({});
        TodayTodoProvider::shared().configure(coreData.backgroundContext(), nullptr);
        SomedayTodoProvider::shared().configure(coreData.backgroundContext(), nullptr);
        write(*TodoUseCase::shared());
        // The saves so far reach the cloud log.
        QElapsedTimer waited;
        waited.start();
        // Polls every 10 ms for at most 10 seconds and handles events in between, so that work
        // queued on this thread can go on. A count of -1 keeps the loop waiting as well.
        while (outboxRows(home) != 0 && waited.elapsed() < 10000) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        if (outboxRows(home) != 0) {
            err << "The saves did not reach the cloud log.\n";
            return 1;
        }
        // Closed before the store's monitor exports it, so that the outbox keeps a row.
        TodoModel last = made(QStringLiteral("Written last"), TodoModel::TodoType::someday, std::nullopt);
        QCoro::waitFor(TodoUseCase::shared()->create(last));
        // The shared providers outlive coreData, so they let go of its context before the block
        // destroys it.
        TodayTodoProvider::shared().configure(nullptr, nullptr);
        SomedayTodoProvider::shared().configure(nullptr, nullptr);
    }
    // Whether the last row stays behind is a matter of timing. With 0 rows the folder would lack
    // the waiting row it is meant to hold, so the run counts as failed.
    if (outboxRows(home) < 1) {
        err << "The outbox was exported before the store closed; run again.\n";
        return 1;
    }
    // What the read-only look at the outbox left beside the closed store.
    QDirIterator leftOver(home, {QStringLiteral("*.sqlite-shm"), QStringLiteral("*.sqlite-wal")}, QDir::Files,
                          QDirIterator::Subdirectories);
    while (leftOver.hasNext())
        QFile::remove(leftOver.next());
    // Read from a copy: opening the store exports its outbox.
    QTemporaryDir scratch;
    if (!StoredState::copyFolder(home, scratch.path())) {
        err << "Cannot copy " << home << "\n";
        return 1;
    }
    // The second store opens the copy, so home keeps the state in which it was closed, with its
    // waiting row.
    qputenv("ZORIM_HOME", QFile::encodeName(scratch.path()));
    {
        ZorimCoreData reader;
        reader.load({});
        TodayTodoProvider::shared().configure(reader.backgroundContext(), nullptr);
        SomedayTodoProvider::shared().configure(reader.backgroundContext(), nullptr);
        expected = StoredState::read();
        TodayTodoProvider::shared().configure(nullptr, nullptr);
        SomedayTodoProvider::shared().configure(nullptr, nullptr);
    }
    // Beside home and not inside it, so that the data folder holds nothing the app did not put
    // there.
    QFile file(folder.absoluteFilePath(QStringLiteral("expected.json")));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(expected).toJson()) < 0) {
        err << "Cannot write " << file.fileName() << "\n";
        return 1;
    }
    return 0;
}
