#include "FileFailures.h"
#include "LogCapture.h"
#include "PinnedTimeZone.h"
#include "ProcessMemory.h"
#include "StoreFixture.h"
#include "SyncthingPair.h"
#include "TemporaryHome.h"

#include <NotificationCenter.h>

#include <AttributeValues.h>
#include <ChangeLogFile.h>
#include <CloudMirror.h>
#include <FreedHeap.h>
#include <HistoryChanges.h>
#include <HybridClock.h>
#include <SqliteStore.h>
#include <StampedRows.h>
#include <ZonedDay.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QTimeZone>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <sqlite3.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <numeric>
#include <thread>
#include <tuple>
#include <unistd.h>

using namespace Platform;
using namespace StoreFixture;
using Platform::AttributeValues::uuidText;

namespace {

// A connection of its own to a store file, which sees whether any other connection has
// committed to it since it was opened.
class CommitWatch
{
public:
    explicit CommitWatch(const QString& path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        m_start = dataVersion();
    }
    ~CommitWatch() { sqlite3_close(m_db); }
    bool sawCommit() const { return dataVersion() != m_start; }

private:
    qint64 dataVersion() const
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(m_db, "PRAGMA data_version", -1, &statement, nullptr);
        const qint64 version = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        sqlite3_finalize(statement);
        return version;
    }

    sqlite3* m_db = nullptr;
    qint64 m_start = 0;
};

// The columns, as text, of the first row a query gives on a store file, read through a
// connection of its own; empty when it gives none.
QStringList firstRow(const QString& path, const QString& query)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, query.toUtf8().constData(), -1, &statement, nullptr);
    QStringList columns;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            columns.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column))));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return columns;
}

// The text a query of one value gives on a store file, read through a connection of its own;
// null when it gives no row.
QString textFrom(const QString& path, const char* query)
{
    return firstRow(path, QString::fromUtf8(query)).value(0);
}

// The number a query of one number gives on a store file; -1 when it gives no row.
qint64 numberFrom(const QString& path, const char* query)
{
    const QString text = textFrom(path, query);
    return text.isNull() ? -1 : text.toLongLong();
}

// Counts the opens of a file, as the kernel reports them.
class OpenWatch
{
public:
    explicit OpenWatch(const QString& path)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN);
    }
    ~OpenWatch() { ::close(m_fd); }
    int opens() const
    {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got = ::read(m_fd, buffer, sizeof buffer); got > 0; got = ::read(m_fd, buffer, sizeof buffer)) {
            for (ssize_t at = 0; at < got; ++count)
                at += ssize_t(sizeof(inotify_event)) + reinterpret_cast<const inotify_event*>(buffer + at)->len;
        }
        return count;
    }

private:
    int m_fd;
};

// What carries one side's log to the other in a soak.
enum class Carrier { OneFolder, CopiedLogs, Syncthing };

} // namespace

Q_DECLARE_METATYPE(Carrier)

// Two containers, each with its own store file, mirrored through one cloud folder.
class CloudMirrorTests : public QObject
{
    Q_OBJECT

private:
    struct Side
    {
        std::shared_ptr<PersistentContainer> container;
        std::shared_ptr<ManagedObjectContext> context;
        // Milliseconds after the base instant; the store's monitor reads it on its own thread.
        // The store's steady clock goes with it.
        std::atomic<qint64> clock = 0;
        // How far the store's wall clock runs ahead of the base instant and the files' times.
        std::atomic<qint64> ahead = 0;
        // The folder under the home the side's cloud folder is in: one for both sides, unless a
        // test gives each its own.
        QString cloud = QStringLiteral("Cloud");

        void close()
        {
            container.reset();
            context.reset();
            clock = 0;
            ahead = 0;
        }
    };

    std::unique_ptr<TemporaryHome> m_home;
    Side m_a;
    Side m_b;
    // The two folders' file-sync tool, where a soak runs with a real one.
    std::unique_ptr<SyncthingPair> m_syncthing;
    // The size past which a log may be written anew, for the containers opened from now on.
    qint64 m_compactionFloorBytes = 0;

    void open(Side& side, const QString& file)
    {
        // The clock is the side's from the load on: the store's monitor starts its first
        // exchange as the store loads.
        side.container = loadedContainer(m_home->filePath(file),
                                         {true, true, true, m_home->filePath(side.cloud), m_compactionFloorBytes, false,
                                          [&side] {
                                              return QDateTime::fromMSecsSinceEpoch(
                                                  1'700'000'000'000 + side.clock + side.ahead, QTimeZone::utc());
                                          },
                                          [&side] { return std::chrono::milliseconds(side.clock); }});
        side.context = configuredContext(*side.container, QStringLiteral("ZorimCoreData"));
        // A side imports when the test says so: what the two sides write in between is
        // concurrent however slow the machine. Tests of what happens unasked let go.
        side.container->persistentStoreCoordinator()->holdImports(true);
    }

    static void importUnasked(Side& side) { side.container->persistentStoreCoordinator()->holdImports(false); }

    static void sync(Side& side) { std::static_pointer_cast<PersistentCloudKitContainer>(side.container)->syncNow(); }

    void syncBoth()
    {
        sync(m_a);
        sync(m_b);
        sync(m_a);
    }

    // Copies the side's own log into the other's cloud folder as a file-sync tool does: whole,
    // in a file of its own that then takes the copy's name; or, given a generator, now and then
    // caught while it writes the copy in place, cut within a line past what the copy held.
    void carry(const Side& from, const Side& to, QRandomGenerator* random) const
    {
        QFile source(logPath(from));
        if (!source.open(QIODevice::ReadOnly))
            return;
        const QByteArray log = source.readAll();
        const QString path = QDir(cloudFolder(to)).filePath(identifier(from) + QStringLiteral(".jsonl"));
        QFile held(path);
        const QByteArray copy = held.open(QIODevice::ReadOnly) ? held.readAll() : QByteArray();
        held.close();
        if (copy == log)
            return;
        if (random && random->bounded(3) == 0) {
            // A log written anew holds other lines from its start.
            const qsizetype start = log.startsWith(copy) ? copy.size() : 0;
            qsizetype cut = start + 1 < log.size() ? random->bounded(start + 1, log.size()) : start;
            while (cut > start && log.at(cut - 1) == '\n')
                --cut;
            if (cut > start) {
                QFile part(path);
                QVERIFY(part.open(QIODevice::WriteOnly));
                QCOMPARE(part.write(log.left(cut)), cut);
                return;
            }
        }
        QSaveFile whole(path);
        QVERIFY(whole.open(QIODevice::WriteOnly));
        QCOMPARE(whole.write(log), log.size());
        QVERIFY(whole.commit());
    }

    // Every save of each side reaches the other: through the one folder, or carried whole.
    void exchange()
    {
        if (m_a.cloud == m_b.cloud) {
            syncBoth();
            return;
        }
        if (m_syncthing) {
            for (Side* side : {&m_a, &m_b, &m_a}) {
                sync(*side);
                QString why;
                QVERIFY2(m_syncthing->waitUntilAlike(120, &why), qPrintable(why));
            }
            return;
        }
        sync(m_a);
        carry(m_a, m_b, nullptr);
        sync(m_b);
        carry(m_b, m_a, nullptr);
        sync(m_a);
    }

    static void write(Side& side, qint64 at, const std::function<void(ManagedObjectContext&)>& change)
    {
        side.clock = at;
        side.context->performAndWait([&] {
            change(*side.context);
            side.context->save();
        });
    }

    QString cloudFolder() const { return m_home->filePath(QStringLiteral("Cloud/Fixture")); }

    static QString identifier(const Side& side)
    {
        return side.container->persistentStoreCoordinator()->persistentStores().first()->identifier();
    }

    QString cloudFolder(const Side& side) const { return m_home->filePath(side.cloud + QStringLiteral("/Fixture")); }

    // The side's own log, in its cloud folder.
    QString logPath(const Side& side) const
    {
        return QDir(cloudFolder(side)).filePath(identifier(side) + QStringLiteral(".jsonl"));
    }

    static QList<PersistentHistoryTransaction> imports(Side& side)
    {
        auto request = PersistentHistoryChangeRequest::fetchHistory(std::nullopt);
        request.setPredicate(Predicate::equal(QStringLiteral("author"), CloudImportAuthor));
        QList<PersistentHistoryTransaction> transactions;
        side.context->performAndWait([&] { transactions = side.context->execute(request).transactions; });
        return transactions;
    }

    // A copy of a log under the identifier in small letters, inside and out, in the
    // earlier unchecked line form, as a careless tool might leave it.
    static void copyInSmallLetters(const QString& source, const QString& identifier, const QString& folder)
    {
        QFile input(source);
        QVERIFY(input.open(QIODevice::ReadOnly));
        QFile output(QDir(folder).filePath(identifier.toLower() + QStringLiteral(".jsonl")));
        QVERIFY(output.open(QIODevice::WriteOnly));
        for (QByteArray line : input.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            if (const qsizetype tab = line.lastIndexOf('\t'); tab >= 0)
                line.truncate(tab);
            output.write(line.replace(identifier.toUtf8(), identifier.toLower().toUtf8()) + '\n');
        }
    }

    // The numbers of a log's lines, in the order they stand.
    static QList<qint64> lineNumbers(const QString& log)
    {
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<qint64> numbers;
        for (QByteArray line : file.readAll().split('\n')) {
            if (const qsizetype tab = line.lastIndexOf('\t'); tab >= 0)
                line.truncate(tab);
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            if (object.contains(QStringLiteral("seq")))
                numbers.append(object.value(QStringLiteral("seq")).toString().toLongLong());
        }
        return numbers;
    }

    QString backup(const Side& side, const QString& name) const
    {
        const auto coordinator = side.container->persistentStoreCoordinator();
        const QString path = m_home->filePath(name);
        coordinator->copyPersistentStore(coordinator->persistentStores().first()->url(), path);
        return path;
    }

    // Closes the side, runs the SQL on its store file, and opens it again.
    void alterClosedStore(Side& side, const QString& file, const char* sql)
    {
        side.close();
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(m_home->filePath(file)).constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        open(side, file);
    }

    // Closes the side and copies its store file byte for byte, as a data folder is copied.
    void copyClosedStore(Side& side, const QString& file, const QString& copy) const
    {
        side.close();
        for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
            if (QFile::exists(m_home->filePath(file + suffix)))
                QVERIFY(QFile::copy(m_home->filePath(file + suffix), m_home->filePath(copy + suffix)));
        }
    }

    static void restore(Side& side, const QString& backupPath)
    {
        const auto coordinator = side.container->persistentStoreCoordinator();
        coordinator->replacePersistentStore(coordinator->persistentStores().first()->url(), backupPath);
        side.container->loadPersistentStores(
            [](const PersistentStoreDescription&, const std::optional<ObjectStoreError>& error) { QVERIFY(!error); });
    }

    static void rename(Side& side, qint64 at, const QString& from, const QString& to)
    {
        write(side, at, [&](ManagedObjectContext& c) {
            for (const auto& item : c.fetch(FetchRequest(QStringLiteral("Item")))) {
                if (item->value(QStringLiteral("title")).toString() == from)
                    item->setValue(QStringLiteral("title"), to);
            }
        });
    }

    // "title done|open" of each Item, by rank.
    static QStringList state(Side& side)
    {
        QStringList result;
        const auto context = configuredContext(*side.container);
        context->performAndWait([&] {
            FetchRequest request(QStringLiteral("Item"));
            request.setSortDescriptors({{QStringLiteral("rank"), true}});
            for (const auto& item : context->fetch(request))
                result.append(item->value(QStringLiteral("title")).toString()
                              + (item->value(QStringLiteral("done")).toBool() ? QStringLiteral(" done")
                                                                              : QStringLiteral(" open")));
        });
        return result;
    }

    // state() in the order of its texts.
    static QStringList sortedState(Side& side)
    {
        QStringList result = state(side);
        result.sort();
        return result;
    }

    // "Item <title>" and "Note <text>" of every object.
    static QStringList places(Side& side)
    {
        QStringList result;
        const auto context = configuredContext(*side.container);
        context->performAndWait([&] {
            for (const auto& item : context->fetch(FetchRequest(QStringLiteral("Item"))))
                result.append(QStringLiteral("Item ") + item->value(QStringLiteral("title")).toString());
            for (const auto& note : context->fetch(FetchRequest(QStringLiteral("Note"))))
                result.append(QStringLiteral("Note ") + note->value(QStringLiteral("text")).toString());
        });
        return result;
    }

    // Every Item (or object of the other entity) with every attribute, sorted.
    static QStringList fullState(Side& side, const QString& entity = QStringLiteral("Item"))
    {
        QStringList result;
        const auto context = configuredContext(*side.container);
        context->performAndWait([&] {
            for (const auto& item : context->fetch(FetchRequest(entity))) {
                result.append(QStringList{item->value(QStringLiteral("id")).toUuid().toString(),
                                          item->value(QStringLiteral("title")).toString(),
                                          item->value(QStringLiteral("done")).toString(),
                                          item->value(QStringLiteral("rank")).toString()}
                                  .join(QLatin1Char(' ')));
            }
        });
        result.sort();
        return result;
    }

    // Every object of every entity with every attribute, in one line each, sorted.
    static QStringList everyAttribute(Side& side)
    {
        QStringList result;
        const auto context = configuredContext(*side.container);
        context->performAndWait([&] {
            for (const auto& entity : side.container->managedObjectModel()->entities()) {
                for (const auto& object : context->fetch(FetchRequest(entity->name()))) {
                    QStringList line{entity->name()};
                    for (const AttributeDescription& attribute : entity->attributes()) {
                        const QVariant value = object->value(attribute.name);
                        line.append(attribute.name + QLatin1Char('=')
                                    + (value.typeId() == QMetaType::QByteArray
                                           ? QString::fromLatin1(value.toByteArray().toHex())
                                           : value.typeId() == QMetaType::QDateTime
                                           ? value.toDateTime().toUTC().toString(Qt::ISODateWithMs)
                                           : value.toString()));
                    }
                    result.append(line.join(QLatin1Char(' ')));
                }
            }
        });
        result.sort();
        return result;
    }

    // The store of the older layout, as its fixture records it, written to a file.
    static void writeOlderStore(const QString& path)
    {
        QFile sql(QStringLiteral(OLDER_STORE_SQL));
        QVERIFY(sql.open(QIODevice::ReadOnly));
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        const int written = sqlite3_exec(db, sql.readAll().constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QCOMPARE(written, SQLITE_OK);
    }

    // What the older store holds, as everyAttribute shows it.
    static QStringList olderStoreObjects()
    {
        return {QStringLiteral("Item id={378d13b6-4452-49b5-a92a-b3fc1bb23033} title=alpha by B done=false rank=7"
                               " due=2023-11-15T22:13:20.000Z score=1.5 payload=0102"),
                QStringLiteral("Item id={3a806bdf-b4b1-437b-8666-7c6abc124ae7} title=beta by A done=true rank=1"
                               " due=2023-11-15T22:13:20.000Z score=9.25 payload=0102"),
                QStringLiteral("Note id={cba45391-78b5-4a75-8bb1-07cab14c81de} text=note"),
                // Its place's key was added to the model since, and reads as none.
                QStringLiteral("Task id={a7217bd3-be8f-42c9-aef3-97723e235724} title=task by A done=false rank=0"
                               " due=2023-11-15T22:13:20.000Z placeKey=")};
    }

    // The objects of the entity that carry the identity.
    static FetchRequest withId(const QUuid& id, const QString& entity = QStringLiteral("Item"))
    {
        FetchRequest request(entity);
        request.setPredicate(Predicate::equal(QStringLiteral("id"), id));
        return request;
    }

    // A new object of the same identity takes the Item's place, as a to-do moves between lists.
    static void moveItem(ManagedObjectContext& context, const std::shared_ptr<ManagedObject>& item, qint64 rank)
    {
        auto moved = context.insertNewObject(QStringLiteral("Item"));
        for (const QString& key : {QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("done")})
            moved->setValue(key, item->value(key));
        moved->setValue(QStringLiteral("rank"), rank);
        context.deleteObject(item);
    }

    static QList<PersistentHistoryTransaction> history(Side& side)
    {
        QList<PersistentHistoryTransaction> transactions;
        side.context->performAndWait([&] {
            transactions =
                side.context->execute(PersistentHistoryChangeRequest::fetchHistory(std::nullopt)).transactions;
        });
        return transactions;
    }

    // Renames an Item a save, each in turn, count times, the clock a millisecond on each save.
    static void editRepeatedly(Side& side, int count)
    {
        side.context->performAndWait([&] {
            const auto items = side.context->fetch(FetchRequest(QStringLiteral("Item")));
            for (int edit = 0; edit < count; ++edit) {
                side.clock += 1;
                items.at(edit % items.size())
                    ->setValue(QStringLiteral("title"), QStringLiteral("edit %1").arg(side.clock));
                side.context->save();
            }
        });
    }

    bool writtenAnew(const Side& side) const
    {
        QFile log(logPath(side));
        return log.open(QIODevice::ReadOnly) && log.readLine().contains("\"generation\"");
    }

    static std::shared_ptr<ManagedObject> only(ManagedObjectContext& context)
    {
        return context.fetch(FetchRequest(QStringLiteral("Item"))).first();
    }

    // Appends a peer's saves to its log in the cloud folder, one change a save, numbered on
    // from seq; each change is (type, values), stamped at its millisecond after the base instant.
    void appendPeerSaves(const QString& peer, const QString& item, qint64 seq,
                         const QList<std::tuple<qint64, QString, QJsonObject>>& saves) const
    {
        QFile log(QDir(cloudFolder()).filePath(peer + QStringLiteral(".jsonl")));
        QVERIFY(log.open(QIODevice::Append));
        for (const auto& [at, type, values] : saves) {
            const QJsonObject change{{"entity", "Item"},
                                     {"id", item},
                                     {"type", type},
                                     {"stamp", QString::number(HybridClock::fromMilliseconds(1'700'000'000'000 + at))},
                                     {"values", values}};
            log.write(ChangeLogFile::encode({{"seq", QString::number(seq++)},
                                             {"origin", peer},
                                             {"stamps", "hybrid"},
                                             {"changes", QJsonArray{change}}}));
        }
    }

    static QJsonObject insertedItem(const QString& item, const QString& title)
    {
        return {{"done", false}, {"due", QJsonValue()},   {"id", item},    {"payload", QJsonValue()},
                {"rank", "0"},   {"score", QJsonValue()}, {"title", title}};
    }

    // The insert of an Item as a log records it, stamped half a second after the base instant.
    static QJsonObject itemInsert(const QString& item, const QString& title)
    {
        return {{"entity", "Item"},
                {"id", item},
                {"type", "insert"},
                {"stamp", QString::number(HybridClock::fromMilliseconds(1'700'000'000'000 + 500))},
                {"values", insertedItem(item, title)}};
    }

    // A peer's log of one insert a save, put in the cloud folder whole, as a sync tool does.
    void placePeerLogOfInserts(const QString& peer, int saves, const QString& payload = {},
                               QStringList* items = nullptr)
    {
        const QString written = m_home->filePath(peer + QStringLiteral(".jsonl"));
        QFile log(written);
        QVERIFY(log.open(QIODevice::WriteOnly));
        for (int save = 1; save <= saves; ++save) {
            const QString item = uuidText(QUuid::createUuid());
            if (items)
                items->append(item);
            QJsonObject values = insertedItem(item, QStringLiteral("save %1").arg(save));
            values.insert("rank", QString::number(save));
            if (!payload.isEmpty())
                values.insert("payload", payload);
            const QJsonObject change{
                {"entity", "Item"},
                {"id", item},
                {"type", "insert"},
                {"stamp", QString::number(HybridClock::fromMilliseconds(1'700'000'000'000 + save))},
                {"values", values}};
            log.write(ChangeLogFile::encode({{"seq", QString::number(save)},
                                             {"origin", peer},
                                             {"stamps", "hybrid"},
                                             {"changes", QJsonArray{change}}}));
        }
        log.close();
        QVERIFY(QFile::rename(written, QDir(cloudFolder()).filePath(peer + QStringLiteral(".jsonl"))));
    }

    // The changes of each line of a log that carries any, in the order the lines stand.
    static QList<QJsonArray> loggedChanges(const QString& log)
    {
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<QJsonArray> changes;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const auto record = ChangeLogFile::decode(line);
            const QJsonArray carried = record ? record->value(QStringLiteral("changes")).toArray() : QJsonArray();
            if (!carried.isEmpty())
                changes.append(carried);
        }
        return changes;
    }

    // Each Task's row id with the stamps its row keeps (see StampedRows).
    static QMap<QString, QString> taskStamps(const Side& side)
    {
        QMap<QString, QString> stamps;
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(storePath(side)).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, "SELECT Z_ID, Z_STAMP, IFNULL(Z_FIELDS, '') FROM Task", -1, &rows, nullptr);
        while (sqlite3_step(rows) == SQLITE_ROW) {
            stamps.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))),
                          QString::number(sqlite3_column_int64(rows, 1)) + QLatin1Char(' ')
                              + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, 2))));
        }
        sqlite3_finalize(rows);
        sqlite3_close(db);
        return stamps;
    }

    // The Tasks of a context in their lists, one a local day of their due date, each in rank
    // order; a write takes Tasks out and puts them in, then numbers the lists it changed.
    class OrderedTasks
    {
    public:
        explicit OrderedTasks(ManagedObjectContext& context)
        {
            for (auto& item : context.fetch(FetchRequest(QStringLiteral("Task"))))
                m_lists[dayOf(*item)].append(item);
            for (auto& list : m_lists) {
                std::sort(list.begin(), list.end(), [](const auto& left, const auto& right) {
                    return left->value(QStringLiteral("rank")).toLongLong()
                        < right->value(QStringLiteral("rank")).toLongLong();
                });
            }
        }
        void take(const std::shared_ptr<ManagedObject>& item)
        {
            m_lists[dayOf(*item)].removeOne(item);
            m_changed.insert(dayOf(*item));
        }
        qsizetype position(const std::shared_ptr<ManagedObject>& item) const
        {
            return m_lists.value(dayOf(*item)).indexOf(item);
        }
        void put(const std::shared_ptr<ManagedObject>& item, qsizetype position)
        {
            auto& list = m_lists[dayOf(*item)];
            list.insert(qMin(position, list.size()), item);
            item->markMoved();
            m_changed.insert(dayOf(*item));
        }
        void number()
        {
            for (const QString& day : std::as_const(m_changed)) {
                const auto& list = m_lists.value(day);
                for (qsizetype position = 0; position < list.size(); ++position) {
                    if (list.at(position)->value(QStringLiteral("rank")).toLongLong() != position)
                        list.at(position)->setValue(QStringLiteral("rank"), qint64(position));
                }
            }
        }
        static QString dayOf(const ManagedObject& item)
        {
            const QVariant due = item.value(QStringLiteral("due"));
            return due.isNull() ? QString() : due.toDateTime().toLocalTime().date().toString(Qt::ISODate);
        }

    private:
        QMap<QString, QList<std::shared_ptr<ManagedObject>>> m_lists;
        QSet<QString> m_changed;
    };

    // "<day>: <ranks>" of each list whose ranks are not 0 to n-1.
    static QStringList brokenLists(Side& side)
    {
        QMap<QString, QList<qint64>> ranks;
        const auto context = configuredContext(*side.container);
        context->performAndWait([&] {
            for (const auto& item : context->fetch(FetchRequest(QStringLiteral("Task"))))
                ranks[OrderedTasks::dayOf(*item)].append(item->value(QStringLiteral("rank")).toLongLong());
        });
        QStringList broken;
        for (auto it = ranks.begin(); it != ranks.end(); ++it) {
            std::sort(it->begin(), it->end());
            QList<qint64> whole(it->size());
            std::iota(whole.begin(), whole.end(), 0);
            if (*it != whole) {
                QStringList numbers;
                for (const qint64 rank : std::as_const(*it))
                    numbers.append(QString::number(rank));
                broken.append(it.key() + QStringLiteral(": ") + numbers.join(QLatin1Char(' ')));
            }
        }
        return broken;
    }

    // What brokenLists says once it finds the lists whole, or after a minute. An import in
    // progress shows its transactions as it goes and each import ends whole, but the next one
    // may begin at any time: the lists are read until one reading finds them whole, never read
    // twice the way QTRY_COMPARE does, whose second reading can fall into the next import.
    static QStringList listsOnceWhole(Side& side)
    {
        const QDeadlineTimer deadline(60'000);
        QStringList broken = brokenLists(side);
        while (!broken.isEmpty() && !deadline.hasExpired()) {
            QTest::qWait(20);
            broken = brokenLists(side);
        }
        return broken;
    }

    // "<day>: <titles by rank>" of each list of Tasks, "d" standing for day and "-" for none.
    static QStringList taskLists(Side& side, const QDate& day)
    {
        QMap<QString, QMap<qint64, QString>> lists;
        const auto context = configuredContext(*side.container);
        context->performAndWait([&] {
            for (const auto& task : context->fetch(FetchRequest(QStringLiteral("Task")))) {
                const QString list = OrderedTasks::dayOf(*task);
                lists[list.isEmpty()                          ? QStringLiteral("-")
                          : list == day.toString(Qt::ISODate) ? QStringLiteral("d")
                                                              : list]
                    .insert(task->value(QStringLiteral("rank")).toLongLong(),
                            task->value(QStringLiteral("title")).toString());
            }
        });
        QStringList result;
        for (const QString& list : {QStringLiteral("d"), QStringLiteral("-")}) {
            if (lists.contains(list))
                result.append(list + QStringLiteral(": ") + lists.value(list).values().join(QLatin1Char(' ')));
        }
        return result;
    }

    // The Plans of a day, each told in its own zone, by rank.
    static QList<std::shared_ptr<ManagedObject>> plansOf(ManagedObjectContext& context, QDate day)
    {
        QList<std::shared_ptr<ManagedObject>> plans;
        for (auto& plan : context.fetch(FetchRequest(QStringLiteral("Plan")))) {
            if (ZonedDay::of(plan->value(QStringLiteral("due")).toDateTime(),
                             plan->value(QStringLiteral("zone")).toString())
                == day)
                plans.append(plan);
        }
        std::sort(plans.begin(), plans.end(), [](const auto& left, const auto& right) {
            return left->value(QStringLiteral("rank")).toLongLong() < right->value(QStringLiteral("rank")).toLongLong();
        });
        return plans;
    }

    static void numberPlans(const QList<std::shared_ptr<ManagedObject>>& plans)
    {
        for (qsizetype position = 0; position < plans.size(); ++position) {
            if (plans.at(position)->value(QStringLiteral("rank")).toLongLong() != position)
                plans.at(position)->setValue(QStringLiteral("rank"), qint64(position));
        }
    }

    // A new Plan at the top of the day's list, planned in the side's zone, as the app writes a
    // to-do: at the day's start there, the list numbered again in the same save.
    static void placePlan(Side& side, const QByteArray& zone, const QString& title, QDate day)
    {
        pinTimeZone(zone);
        side.context->performAndWait([&] {
            QList<std::shared_ptr<ManagedObject>> plans = plansOf(*side.context, day);
            auto plan = side.context->insertNewObject(QStringLiteral("Plan"));
            plan->setValue(QStringLiteral("id"), QUuid::createUuid());
            plan->setValue(QStringLiteral("title"), title);
            plan->setValue(QStringLiteral("due"), ZonedDay::startOf(day, QString::fromLatin1(zone)));
            plan->setValue(QStringLiteral("zone"), QString::fromLatin1(zone));
            plans.prepend(plan);
            numberPlans(plans);
            side.context->save();
        });
    }

    static void movePlan(Side& side, const QByteArray& zone, QDate day, qsizetype from, qsizetype to)
    {
        pinTimeZone(zone);
        side.context->performAndWait([&] {
            QList<std::shared_ptr<ManagedObject>> plans = plansOf(*side.context, day);
            plans.move(from, to);
            numberPlans(plans);
            side.context->save();
        });
    }

    // The day's Plans as the side in its zone reads them: "title:rank" by rank.
    static QStringList planList(Side& side, const QByteArray& zone, QDate day)
    {
        pinTimeZone(zone);
        QStringList list;
        const auto context = configuredContext(*side.container);
        context->performAndWait([&] {
            for (const auto& plan : plansOf(*context, day)) {
                list.append(plan->value(QStringLiteral("title")).toString() + QLatin1Char(':')
                            + QString::number(plan->value(QStringLiteral("rank")).toLongLong()));
            }
        });
        return list;
    }

    static QStringList planTitles(Side& side, const QByteArray& zone, QDate day)
    {
        QStringList titles = planList(side, zone, day);
        titles.replaceInStrings(QRegularExpression(QStringLiteral(":.*")), QString());
        return titles;
    }

    // The titles of the Plans a fetch of the day's rows finds on the side's store, sorted.
    static QStringList plansFetched(ManagedObjectContext& context, QDate day)
    {
        FetchRequest request(QStringLiteral("Plan"));
        request.setPredicate(Predicate::onListDays(day, day.addDays(1)));
        QStringList titles;
        context.performAndWait([&] {
            for (const auto& plan : context.fetch(request))
                titles.append(plan->value(QStringLiteral("title")).toString());
        });
        titles.sort();
        return titles;
    }

    static QStringList numbered(const QStringList& titles)
    {
        QStringList list;
        for (qsizetype position = 0; position < titles.size(); ++position)
            list.append(titles.at(position) + QLatin1Char(':') + QString::number(position));
        return list;
    }

    // A new Task at the position in its day's list, the list numbered again, in a save of its
    // own; returns its id.
    // Tasks of those titles written on A, in that order, on the day given.
    QHash<QString, QUuid> insertTasks(const QVariant& due, const QStringList& titles)
    {
        QHash<QString, QUuid> ids;
        for (qsizetype position = 0; position < titles.size(); ++position)
            ids.insert(titles.at(position), insertTask(m_a, titles.at(position), due, position));
        return ids;
    }
    static QUuid insertTask(Side& side, const QString& title, const QVariant& due, qsizetype position)
    {
        const QUuid id = QUuid::createUuid();
        side.context->performAndWait([&] {
            OrderedTasks lists(*side.context);
            auto task = side.context->insertNewObject(QStringLiteral("Task"));
            task->setValue(QStringLiteral("id"), id);
            task->setValue(QStringLiteral("title"), title);
            task->setValue(QStringLiteral("due"), due);
            lists.put(task, position);
            lists.number();
            side.context->save();
        });
        return id;
    }

    // A value as the soak shows it: "none" for no value, a date in UTC.
    static QString shown(const QVariant& value)
    {
        if (!value.isValid() || value.isNull())
            return QStringLiteral("none");
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().toUTC().toString(Qt::ISODateWithMs);
        return value.toString();
    }

    // The Tasks a side holds, by id: "title", "done", "due" and "rank" as shown() shows them.
    static QMap<QUuid, QHash<QString, QString>> tasksHeld(Side& side)
    {
        QMap<QUuid, QHash<QString, QString>> held;
        const auto context = configuredContext(*side.container);
        context->performAndWait([&] {
            for (const auto& task : context->fetch(FetchRequest(QStringLiteral("Task")))) {
                auto& fields = held[task->value(QStringLiteral("id")).toUuid()];
                for (const QString& field :
                     {QStringLiteral("title"), QStringLiteral("done"), QStringLiteral("due"), QStringLiteral("rank")})
                    fields.insert(field, shown(task->value(field)));
            }
        });
        return held;
    }

    // tasksHeld() a line a Task, to compare two sides by.
    static QStringList lines(const QMap<QUuid, QHash<QString, QString>>& held)
    {
        QStringList result;
        for (auto it = held.cbegin(); it != held.cend(); ++it) {
            result.append(QStringList{uuidText(it.key()), it->value(QStringLiteral("title")),
                                      it->value(QStringLiteral("done")), it->value(QStringLiteral("due")),
                                      it->value(QStringLiteral("rank"))}
                              .join(QLatin1Char(' ')));
        }
        return result;
    }

    static QString storePath(const Side& side)
    {
        return side.container->persistentStoreCoordinator()->persistentStores().first()->url();
    }

    // Whether a stamp's origin is the side's save: the identity the side had as the save began,
    // or one it took since, as its export may take one at any time (see CloudMirror::checkOwnLog).
    static bool savedBy(const Side& side, const QString& origin, const QString& savedAs)
    {
        return origin == savedAs || origin == identifier(side);
    }

    // What became of a side's write of a field of a Task, read beside the store at once after
    // its save (made as savedAs): the object's row holds it, or the row that a move of the other side put the
    // object in meanwhile.
    struct Landing
    {
        enum Outcome {
            Taken,     // with its stamp
            Overtaken, // by a newer write of the other side, imported since
            Gone,      // deleted by the other side before the save
            Dropped,   // the object is held, without the write
        };
        Outcome outcome = Gone;
        Stamp stamp;
        QString found; // the stored value, when dropped
    };
    static Landing landing(const Side& side, const QString& savedAs, const QUuid& object, const QUuid& task,
                           const QString& field, const QVariant& value)
    {
        const QStringList row = firstRow(
            storePath(side),
            QStringLiteral("SELECT Z_STAMP, Z_ORIGIN, IFNULL(Z_FIELDS, ''), IFNULL(CAST(\"%1\" AS TEXT), '') FROM Task"
                           " WHERE Z_ID = '%2' OR (\"id\" = '%3' AND NOT EXISTS (SELECT 1 FROM Task WHERE Z_ID = '%2'))"
                           " ORDER BY Z_STAMP DESC LIMIT 1")
                .arg(field, uuidText(object), uuidText(task)));
        if (row.isEmpty())
            return {};
        const Stamp made{row.at(0).toLongLong(), row.at(1)};
        const auto stamps = StampedRows::decodeFieldStamps(row.at(2), made.second);
        const Stamp stamp = stamps.value(field, made);
        const auto type = side.container->managedObjectModel()->entity(QStringLiteral("Task"))->attribute(field)->type;
        if (!savedBy(side, stamp.second, savedAs))
            return {Landing::Overtaken, stamp, {}};
        // A newer place of the other side's decides the list, the due keeping its stamp.
        const Stamp placed = stamps.value(QStringLiteral("placeKey"), made);
        if (field == QLatin1String("due") && !savedBy(side, placed.second, savedAs) && placed > stamp)
            return {Landing::Overtaken, placed, {}};
        if (row.at(3) != AttributeValues::toStorage(type, value).toString())
            return {Landing::Dropped, stamp, row.at(3)};
        return {Landing::Taken, stamp, {}};
    }

    // The stamp of the insert that made a side's object, when it is still the side's own.
    static std::optional<Stamp> madeStamp(const Side& side, const QString& savedAs, const QUuid& object)
    {
        const QStringList row =
            firstRow(storePath(side),
                     QStringLiteral("SELECT Z_STAMP, Z_ORIGIN FROM Task WHERE Z_ID = '%1'").arg(uuidText(object)));
        if (row.isEmpty() || !savedBy(side, row.at(1), savedAs))
            return std::nullopt;
        return Stamp{row.at(0).toLongLong(), row.at(1)};
    }

    // The stamp of a side's delete of its object, when the delete is the side's own.
    static std::optional<Stamp> deleteStamp(const Side& side, const QString& savedAs, const QUuid& object)
    {
        const QStringList row = firstRow(storePath(side),
                                         QStringLiteral("SELECT Z_STAMP, Z_ORIGIN FROM Z_TOMBSTONE"
                                                        " WHERE Z_ENTITY = 'Task' AND Z_OBJECT = '%1'")
                                             .arg(uuidText(object)));
        if (row.isEmpty() || !savedBy(side, row.at(1), savedAs))
            return std::nullopt;
        return Stamp{row.at(0).toLongLong(), row.at(1)};
    }

    static bool holdsObject(const Side& side, const QUuid& object)
    {
        return !firstRow(storePath(side), QStringLiteral("SELECT 1 FROM Task WHERE Z_ID = '%1'").arg(uuidText(object)))
                    .isEmpty();
    }

    static bool holdsTask(const Side& side, const QUuid& task)
    {
        return !firstRow(storePath(side), QStringLiteral("SELECT 1 FROM Task WHERE \"id\" = '%1'").arg(uuidText(task)))
                    .isEmpty();
    }

    // The places of a side's Tasks and the transactions of its history after a given one, as
    // one read beside the store finds them.
    struct PlacesRead
    {
        struct Row
        {
            QUuid task;
            QString list; // as OrderedTasks::dayOf names it
            QString key;
            Stamp keyStamp; // the stamp that wrote the key
            qint64 rank = 0;
            QString due; // as shown() shows it
        };
        struct Transaction
        {
            qint64 number = 0;
            QString author;
            QByteArray changes;
        };
        QList<Transaction> transactions;   // oldest first
        QHash<QString, Row> rows;          // by the object's row id
        QHash<QString, QStringList> lists; // the row ids of each list, in the store's order

        // The neighbours of the object in its list: the one before it and the one after it,
        // null at either end.
        std::pair<QString, QString> neighbours(const QString& object) const
        {
            const QStringList& list = lists.value(rows.value(object).list);
            const qsizetype at = list.indexOf(object);
            return {at > 0 ? list.at(at - 1) : QString(), at + 1 < list.size() ? list.at(at + 1) : QString()};
        }
    };
    static PlacesRead placesRead(const Side& side, qint64 after)
    {
        PlacesRead read;
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(storePath(side)).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        const auto each = [db](const char* query, qint64 bound, const std::function<void(sqlite3_stmt*)>& row) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, query, -1, &statement, nullptr);
            sqlite3_bind_int64(statement, 1, bound);
            while (sqlite3_step(statement) == SQLITE_ROW)
                row(statement);
            sqlite3_finalize(statement);
        };
        const auto text = [](sqlite3_stmt* statement, int column) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
        };
        // One read transaction: the rows are those the newest transaction read left.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        each("SELECT Z_PK, IFNULL(Z_AUTHOR, ''), Z_CHANGES FROM Z_TRANSACTION WHERE Z_PK > ?1 ORDER BY Z_PK", after,
             [&](sqlite3_stmt* row) {
                 read.transactions.append(
                     {sqlite3_column_int64(row, 0), text(row, 1),
                      QByteArray(static_cast<const char*>(sqlite3_column_blob(row, 2)), sqlite3_column_bytes(row, 2))});
             });
        each("SELECT Z_ID, \"id\", \"due\", IFNULL(\"placeKey\", ''), \"rank\", Z_STAMP, Z_ORIGIN,"
             " IFNULL(Z_FIELDS, '') FROM Task",
             0, [&](sqlite3_stmt* row) {
                 const Stamp made{sqlite3_column_int64(row, 5), text(row, 6)};
                 const auto stamps = StampedRows::decodeFieldStamps(text(row, 7), made.second);
                 const QString list = sqlite3_column_type(row, 2) == SQLITE_NULL
                     ? QString()
                     : QDateTime::fromMSecsSinceEpoch(sqlite3_column_int64(row, 2)).date().toString(Qt::ISODate);
                 read.rows.insert(
                     text(row, 0),
                     {QUuid::fromString(text(row, 1)), list, text(row, 3),
                      stamps.value(QStringLiteral("placeKey"), made), sqlite3_column_int64(row, 4),
                      sqlite3_column_type(row, 2) == SQLITE_NULL
                          ? shown(QVariant())
                          : shown(QDateTime::fromMSecsSinceEpoch(sqlite3_column_int64(row, 2), QTimeZone::utc()))});
             });
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        for (auto row = read.rows.cbegin(); row != read.rows.cend(); ++row)
            read.lists[row->list].append(row.key());
        // As every installation orders a list: by key, then by id (see PlaceKeys).
        for (QStringList& list : read.lists) {
            std::sort(list.begin(), list.end(), [&](const QString& left, const QString& right) {
                return std::tie(read.rows[left].key, left) < std::tie(read.rows[right].key, right);
            });
        }
        return read;
    }

    // The Tasks of each of a side's lists, by place.
    static QMap<QString, QList<QUuid>> listsByPlace(const Side& side)
    {
        const PlacesRead read = placesRead(side, std::numeric_limits<qint64>::max());
        QMap<QString, QList<const PlacesRead::Row*>> rows;
        for (const PlacesRead::Row& row : read.rows)
            rows[row.list].append(&row);
        QMap<QString, QList<QUuid>> lists;
        for (auto list = rows.begin(); list != rows.end(); ++list) {
            std::sort(list->begin(), list->end(),
                      [](const auto* left, const auto* right) { return left->rank < right->rank; });
            for (const PlacesRead::Row* row : std::as_const(*list))
                lists[list.key()].append(row->task);
        }
        return lists;
    }

    static qint64 newestTransaction(const Side& side)
    {
        return qMax<qint64>(0, numberFrom(storePath(side), "SELECT IFNULL(MAX(Z_PK), 0) FROM Z_TRANSACTION"));
    }

    // What the random soak wrote of each Task, each write with its step and the stamp its store
    // gave it: the fields, the inserts that made an object of it (its first, and its moves to
    // another list), and its deletes. After a full exchange both sides hold, by the merge's
    // rules, every Task whose newest insert is later than each of its deletes, each field with
    // the value of its newest write; its due, where its newest place is newer than that write
    // and was given in another day's list, with the value that place was given with.
    class SoakRecord
    {
    public:
        struct Step
        {
            int operation = 0;
            QString side;
            // None when the other side's newer write had overtaken it before it was read.
            std::optional<Stamp> stamp;
        };

        explicit SoakRecord(quint32 seed)
            : m_seed(seed)
        {
        }
        void wrote(const QUuid& task, const QString& field, const QString& value, const Step& step)
        {
            m_tasks[task].writes[field].append({step, value});
            ++writes;
        }
        // A place given with the due that tells its list, at the place's stamp.
        void placedWith(const QUuid& task, const QString& due, const Step& step)
        {
            m_tasks[task].placedWith.append({step, due});
        }
        void made(const QUuid& task, const Step& step)
        {
            auto& inserts = m_tasks[task].inserts;
            moves += inserts.isEmpty() ? 0 : 1;
            inserts.append(step);
        }
        void deleted(const QUuid& task, const Step& step)
        {
            m_tasks[task].deletes.append(step);
            ++deletes;
        }
        // Each step the Tasks held on a side (see tasksHeld()) have lost.
        QStringList lost(const QMap<QUuid, QHash<QString, QString>>& held, const QString& side) const
        {
            QStringList lost;
            for (auto task = m_tasks.cbegin(); task != m_tasks.cend(); ++task) {
                const Step* insert = newest(task->inserts);
                const Step* deletion = newest(task->deletes);
                if (!insert)
                    continue; // every insert overtaken at once: the other side's decide
                // A delete wins only at a later moment, whatever the origins (see StampedRows).
                const bool kept = !deletion || insert->stamp->first >= deletion->stamp->first;
                const QString name = uuidText(task.key());
                if (kept && !held.contains(task.key())) {
                    lost.append(QStringLiteral("seed %1: %2 lost on %3: made at operation %4 by %5, later than every"
                                               " delete")
                                    .arg(m_seed)
                                    .arg(name, side)
                                    .arg(insert->operation)
                                    .arg(insert->side));
                }
                if (!kept && held.contains(task.key())) {
                    lost.append(QStringLiteral("seed %1: delete at operation %2 by %3 lost on %4: %5 held, made last"
                                               " at operation %6")
                                    .arg(m_seed)
                                    .arg(deletion->operation)
                                    .arg(deletion->side, side, name)
                                    .arg(insert->operation));
                }
                if (!kept || !held.contains(task.key()))
                    continue;
                for (auto field = task->writes.cbegin(); field != task->writes.cend(); ++field) {
                    const Write* last = newest(*field);
                    if (const Write* placed = newest(task->placedWith); field.key() == QLatin1String("due") && last
                        && placed && *placed->step.stamp > *last->step.stamp
                        && listOfDue(placed->value) != listOfDue(last->value))
                        last = placed;
                    const QString found = held.value(task.key()).value(field.key());
                    if (last && found != last->value) {
                        // With every write of the field, to tell which overtook it.
                        QStringList writes;
                        for (const Write& write : *field) {
                            writes.append(QStringLiteral("%1 by %2 at %3: %4")
                                              .arg(write.step.operation)
                                              .arg(write.step.side)
                                              .arg(write.step.stamp ? write.step.stamp->first : -1)
                                              .arg(write.value));
                        }
                        // The places given with the list they tell, where one may have decided it.
                        if (field.key() == QLatin1String("due")) {
                            for (const Write& placed : task->placedWith) {
                                writes.append(QStringLiteral("placed %1 by %2 at %3 with %4")
                                                  .arg(placed.step.operation)
                                                  .arg(placed.step.side)
                                                  .arg(placed.step.stamp ? placed.step.stamp->first : -1)
                                                  .arg(placed.value));
                            }
                        }
                        lost.append(QStringLiteral("seed %1, operation %2, side %3: %4 %5 written, %6 found on %7"
                                                   " (%8); its writes: %9")
                                        .arg(m_seed)
                                        .arg(last->step.operation)
                                        .arg(last->step.side, field.key(), last->value, found, side, name,
                                             writes.join(QStringLiteral(", "))));
                    }
                }
            }
            return lost;
        }

        // A place a save gave a Task, as the save found its moves (see SaveMoves): its insert,
        // a move within or between lists, or a key given where two to-dos met in one gap. The
        // neighbours are those it stood between once the save was made, on that side.
        struct Placing
        {
            Step step;     // the stamp the key took; none when an import came in too soon to tell
            int round = 0; // the full exchanges before it
            QString list;
            QUuid before;    // null at the start of the list
            QUuid after;     // null at its end
            Stamp beforeKey; // the stamp of the key of the one before, as the side held it
            Stamp afterKey;
            QString object;       // the row id of the object placed
            QStringList replaced; // the objects of the Task the save deleted, as a move does
            bool listed = false;  // the save wrote the list too: it moved the Task to a list
        };
        void placed(const QUuid& task, const Placing& placing)
        {
            m_tasks[task].placings.append(placing);
            ++placings;
            unsettled += placing.step.stamp ? 0 : 1;
        }

        // After a full exchange, of the lists both sides hold (the Tasks of each by place, and
        // the stamp of each one's key): each Task placed since the last full exchange stands in
        // the list its newest placing put it in (unless deleted), after the one it was put after
        // and before the one it was put before, where these neither moved since nor had moved
        // unseen by the side that placed it; the Tasks nobody placed since keep their order.
        // Each step that does not hold.
        QStringList misplaced(const QMap<QString, QList<QUuid>>& lists)
        {
            QHash<QUuid, std::pair<QString, qsizetype>> where;
            for (auto list = lists.cbegin(); list != lists.cend(); ++list) {
                for (qsizetype at = 0; at < list->size(); ++at)
                    where.insert(list->at(at), {list.key(), at});
            }
            const auto shownList = [&](const QString& list) {
                QStringList ids;
                for (const QUuid& id : lists.value(list))
                    ids.append(uuidText(id).left(8));
                return QStringLiteral("%1 [%2]").arg(list.isEmpty() ? QStringLiteral("none") : list,
                                                     ids.join(QLatin1Char(' ')));
            };
            // A place in a list given to an object that a move to another object replaced, seen
            // or not, is not where the Task stands: it stands where the move put it. A place given
            // with the list is a move of its own, the later of the two deciding.
            const auto replaced = [&](const QUuid& task, const Placing& placing) {
                return !placing.listed
                    && std::any_of(m_tasks.value(task).placings.cbegin(), m_tasks.value(task).placings.cend(),
                                   [&](const Placing& move) { return move.replaced.contains(placing.object); });
            };
            // Placed since it: by a placing later than the stamp, or by one of this round not told.
            const auto movedSince = [&](const QUuid& task, const Stamp& stamp) {
                for (const Placing& placing : m_tasks.value(task).placings) {
                    if ((placing.step.stamp ? *placing.step.stamp > stamp : placing.round == m_round)
                        && !replaced(task, placing))
                        return true;
                }
                return false;
            };
            QStringList misplaced;
            for (auto task = m_tasks.cbegin(); task != m_tasks.cend(); ++task) {
                for (const Placing& placing : task->placings) {
                    if (placing.round != m_round || !placing.step.stamp || replaced(task.key(), placing)
                        || movedSince(task.key(), *placing.step.stamp))
                        continue;
                    const auto found = where.constFind(task.key());
                    if (found == where.cend())
                        continue; // whether it had to stay is the inserts' and deletes' to tell
                    ++intents;
                    const QString intended =
                        QStringLiteral("seed %1, operation %2, side %3: %4 put in %5 after %6 and"
                                       " before %7")
                            .arg(m_seed)
                            .arg(placing.step.operation)
                            .arg(placing.step.side, uuidText(task.key()),
                                 placing.list.isEmpty() ? QStringLiteral("none") : placing.list,
                                 placing.before.isNull() ? QStringLiteral("the start") : uuidText(placing.before),
                                 placing.after.isNull() ? QStringLiteral("the end") : uuidText(placing.after));
                    // Where it was found, with the placings of it and of its neighbours.
                    const auto foundIn = [&](const QString& list) {
                        QStringList told{intended + QStringLiteral(", found in ") + shownList(list)};
                        for (const QUuid& id : {task.key(), placing.before, placing.after}) {
                            QStringList placings;
                            for (const Placing& other : m_tasks.value(id).placings) {
                                placings.append(QStringLiteral("%1 by %2 in %3 at %4 of %5 replacing %6")
                                                    .arg(other.step.operation)
                                                    .arg(other.step.side, other.list)
                                                    .arg(other.step.stamp ? other.step.stamp->first : -1)
                                                    .arg(other.object.left(8), other.replaced.join(QLatin1Char(' '))));
                            }
                            for (const Write& write : m_tasks.value(id).writes.value(QStringLiteral("due")))
                                placings.append(QStringLiteral("due %1 by %2 %3 at %4")
                                                    .arg(write.step.operation)
                                                    .arg(write.step.side, write.value)
                                                    .arg(write.step.stamp ? write.step.stamp->first : -1));
                            if (!id.isNull())
                                told.append(QStringLiteral("placings of %1: %2")
                                                .arg(uuidText(id).left(8), placings.join(QStringLiteral(", "))));
                        }
                        return told.join(QStringLiteral("; "));
                    };
                    if (found->first != placing.list) {
                        misplaced.append(foundIn(found->first));
                        continue;
                    }
                    for (const auto& [neighbour, key, comesFirst] :
                         {std::tuple(placing.before, placing.beforeKey, true),
                          std::tuple(placing.after, placing.afterKey, false)}) {
                        const auto stands = where.constFind(neighbour);
                        if (neighbour.isNull() || stands == where.cend() || stands->first != placing.list
                            || movedSince(neighbour, key))
                            continue;
                        ++neighbours;
                        if ((stands->second < found->second) != comesFirst)
                            misplaced.append(foundIn(placing.list) + QStringLiteral("; key seen %1").arg(key.first));
                    }
                }
            }
            // The Tasks nobody placed since the last full exchange, in the order it left them.
            for (auto list = m_lastLists.cbegin(); list != m_lastLists.cend(); ++list) {
                QList<QUuid> kept;
                for (const QUuid& id : *list) {
                    const auto found = where.constFind(id);
                    if (found != where.cend() && found->first == list.key()
                        && std::none_of(m_tasks.value(id).placings.cbegin(), m_tasks.value(id).placings.cend(),
                                        [&](const Placing& placing) { return placing.round == m_round; }))
                        kept.append(id);
                }
                for (qsizetype i = 1; i < kept.size(); ++i) {
                    ++unmovedPairs;
                    if (where.value(kept.at(i - 1)).second > where.value(kept.at(i)).second)
                        misplaced.append(
                            QStringLiteral("seed %1, exchange %2: %3 and %4, placed by nobody since, found"
                                           " the other way round in %5")
                                .arg(m_seed)
                                .arg(m_round + 1)
                                .arg(uuidText(kept.at(i - 1)), uuidText(kept.at(i)), shownList(list.key())));
                }
            }
            m_lastLists = lists;
            ++m_round;
            return misplaced;
        }
        int round() const { return m_round; }

        qsizetype writes = 0;
        qsizetype moves = 0; // to an object of its own, as to another list
        qsizetype deletes = 0;
        qsizetype placings = 0;
        qsizetype unsettled = 0; // placings whose neighbours an import changed before they were read
        qsizetype intents = 0;   // placings checked
        qsizetype neighbours = 0;
        qsizetype unmovedPairs = 0;

    private:
        struct Write
        {
            Step step;
            QString value;
        };
        struct Task
        {
            QHash<QString, QList<Write>> writes;
            QList<Write> placedWith;
            QList<Step> inserts;
            QList<Step> deletes;
            QList<Placing> placings;
        };
        static const Write* newest(const QList<Write>& writes)
        {
            const Write* found = nullptr;
            for (const Write& write : writes) {
                if (write.step.stamp && (!found || *write.step.stamp > *found->step.stamp))
                    found = &write;
            }
            return found;
        }
        // The list a due as recorded tells: its local day, or none.
        static QString listOfDue(const QString& due)
        {
            const QDateTime at = QDateTime::fromString(due, Qt::ISODateWithMs);
            return at.isValid() ? at.toLocalTime().date().toString(Qt::ISODate) : QString();
        }
        static const Step* newest(const QList<Step>& steps)
        {
            const Step* found = nullptr;
            for (const Step& step : steps) {
                if (step.stamp && (!found || *step.stamp > *found->stamp))
                    found = &step;
            }
            return found;
        }

        quint32 m_seed;
        QMap<QUuid, Task> m_tasks;
        int m_round = 0;
        QMap<QString, QList<QUuid>> m_lastLists;
    };

    // Records the places a side's save gave its Tasks, as the save found its moves, and the
    // lists it gave them in, read beside the store after it: newest is the newest
    // transaction before the save. Tasks are known by their rows' ids as each read finds them,
    // as an import may take a row away too soon.
    void recordPlacings(const Side& side, const QString& savedAs, qint64 newest, const SoakRecord::Step& step,
                        SoakRecord& record, QHash<QString, QUuid>& taskOfRow) const
    {
        for (const auto& [task, placing] : placingsOfSave(side, savedAs, newest, step, record.round(), taskOfRow)) {
            record.placed(task, placing.first);
            if (placing.second)
                record.placedWith(task, placing.second->first, {step.operation, step.side, placing.second->second});
        }
    }
    // The placings of recordPlacings, each with the list it was given in: the due, and the
    // place's stamp where it is still the side's own.
    using ListWrite = std::optional<std::pair<QString, std::optional<Stamp>>>;
    static QList<std::pair<QUuid, std::pair<SoakRecord::Placing, ListWrite>>>
    placingsOfSave(const Side& side, const QString& savedAs, qint64 newest, const SoakRecord::Step& step, int round,
                   QHash<QString, QUuid>& taskOfRow)
    {
        const PlacesRead read = placesRead(side, newest);
        for (auto row = read.rows.cbegin(); row != read.rows.cend(); ++row)
            taskOfRow.insert(row.key(), row->task);
        const auto save = std::find_if(read.transactions.cbegin(), read.transactions.cend(),
                                       [](const auto& transaction) { return transaction.author != CloudImportAuthor; });
        if (save == read.transactions.cend())
            return {}; // the save wrote nothing
        // Where an import followed, the neighbours read are not those the save left.
        const bool settled = save + 1 == read.transactions.cend();
        const QList<PersistentHistoryChange> changes = HistoryChanges::read(save->number, save->changes);
        // The Tasks' objects the save deleted, by the identity their tombstones keep.
        QHash<QUuid, QStringList> deleted;
        for (const PersistentHistoryChange& change : changes) {
            if (change.changedObjectID.entityName == QLatin1String("Task")
                && change.changeType == PersistentHistoryChangeType::Delete) {
                const QString object = uuidText(change.changedObjectID.uuid);
                deleted[QUuid::fromString(textFrom(storePath(side),
                                                   qPrintable(QStringLiteral("SELECT Z_IDENTITY FROM Z_TOMBSTONE WHERE"
                                                                             " Z_ENTITY = 'Task' AND Z_OBJECT = '%1'")
                                                                  .arg(object))))]
                    .append(object);
            }
        }
        QList<std::pair<QUuid, std::pair<SoakRecord::Placing, ListWrite>>> placings;
        for (const PersistentHistoryChange& change : changes) {
            if (change.changedObjectID.entityName != QLatin1String("Task")
                || (change.changeType != PersistentHistoryChangeType::Insert
                    && !(change.changeType == PersistentHistoryChangeType::Update
                         && change.updatedProperties.contains(QStringLiteral("placeKey")))))
                continue;
            const QString object = uuidText(change.changedObjectID.uuid);
            const QUuid task = taskOfRow.value(object);
            const bool listed = change.changeType == PersistentHistoryChangeType::Insert
                || change.updatedProperties.contains(QStringLiteral("due"));
            const auto held = read.rows.constFind(object);
            ListWrite list;
            if (listed && held != read.rows.cend())
                list = {held->due,
                        savedBy(side, held->keyStamp.second, savedAs) ? std::optional(held->keyStamp) : std::nullopt};
            if (!settled) {
                SoakRecord::Placing placing{{step.operation, step.side, std::nullopt}, round};
                placing.object = object;
                placing.replaced = deleted.value(task);
                placing.listed = listed;
                placings.append({task, {placing, list}});
                continue;
            }
            const PlacesRead::Row& row = read.rows[object];
            const auto [before, after] = read.neighbours(object);
            const SoakRecord::Placing placing{{step.operation, step.side, row.keyStamp},
                                              round,
                                              row.list,
                                              read.rows.value(before).task,
                                              read.rows.value(after).task,
                                              read.rows.value(before).keyStamp,
                                              read.rows.value(after).keyStamp,
                                              object,
                                              deleted.value(task),
                                              listed};
            placings.append({task, {placing, list}});
        }
        return placings;
    }

    // After a full exchange: each side's lists numbered 0 to n-1, both sides alike, and no
    // step of the record lost.
    void compareExchanged(SoakRecord& record)
    {
        QCOMPARE(listsOnceWhole(m_a), QStringList());
        QCOMPARE(listsOnceWhole(m_b), QStringList());
        const auto a = tasksHeld(m_a);
        const auto b = tasksHeld(m_b);
        const QStringList lost = record.lost(a, QStringLiteral("A")) + record.lost(b, QStringLiteral("B"));
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QLatin1Char('\n'))));
        QCOMPARE(lines(a), lines(b));
        const QStringList misplaced = record.misplaced(listsByPlace(m_a));
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(QLatin1Char('\n'))));
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_a.cloud = m_b.cloud = QStringLiteral("Cloud");
        m_compactionFloorBytes = StoreFixture::Options{}.compactionFloorBytes;
        open(m_a, QStringLiteral("A.sqlite"));
        open(m_b, QStringLiteral("B.sqlite"));
    }
    void cleanup()
    {
        m_a.close();
        m_b.close();
        const bool keep = m_syncthing && QTest::currentTestFailed();
        m_syncthing.reset();
        if (keep) {
            const QString kept = m_home->path() + QStringLiteral("-failed");
            QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), m_home->path(), kept});
            qInfo("The failed row's folders and Syncthing's logs are kept in %s", qPrintable(kept));
        }
        m_home.reset();
    }

    void anOlderStoresFieldStampsAreReadAndMergedAsBefore_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<qint64>("at");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // The stamps the store holds: alpha's rank set here at 20 and title by the other side
        // at 30; beta's done by the other side at 30, score here at 35, title here at 40;
        // every other field as inserted at 10; gamma deleted at 60.
        const QString alpha = QStringLiteral("400AFEFA-F4C0-438B-BC61-6CA6C27675B7");
        const QString beta = QStringLiteral("0BDFA4F8-0D65-4B66-AB6B-D92782CABBDF");
        const QString gamma = QStringLiteral("F67ECA31-A5A7-4802-A256-3BC8F08198BC");
        QTest::newRow("older than the other side's title")
            << alpha << "title" << qint64(25) << QJsonValue("peer") << "title=alpha by B"
            << "title=alpha by B";
        QTest::newRow("newer than the other side's title")
            << alpha << "title" << qint64(31) << QJsonValue("peer") << "title=alpha by B"
            << "title=peer";
        QTest::newRow("older than its own rank") << alpha << "rank" << qint64(15) << QJsonValue("4") << "rank=7"
                                                 << "rank=7";
        QTest::newRow("newer than its own rank") << alpha << "rank" << qint64(21) << QJsonValue("4") << "rank=7"
                                                 << "rank=4";
        QTest::newRow("older than its own score") << beta << "score" << qint64(34) << QJsonValue(1.0) << "score=9.25"
                                                  << "score=9.25";
        QTest::newRow("newer than the other side's done")
            << beta << "done" << qint64(31) << QJsonValue(false) << "done=true"
            << "done=false";
        QTest::newRow("newer than the insert") << beta << "rank" << qint64(11) << QJsonValue("5") << "rank=1"
                                               << "rank=5";
        QTest::newRow("of the deleted object") << gamma << "title" << qint64(70) << QJsonValue("back") << ""
                                               << "";
    }

    void anOlderStoresFieldStampsAreReadAndMergedAsBefore()
    {
        QFETCH(QString, object);
        QFETCH(QString, attribute);
        QFETCH(qint64, at);
        QFETCH(QJsonValue, value);
        QFETCH(QString, before);
        QFETCH(QString, after);
        m_a.close();
        m_b.close();
        const QString file = QStringLiteral("Older.sqlite");
        writeOlderStore(m_home->filePath(file));
        open(m_a, file);
        QCOMPARE(everyAttribute(m_a), olderStoreObjects());
        appendPeerSaves(QStringLiteral("33333333-3333-4333-B333-333333333333"), object, 1,
                        {{at, "update", {{attribute, value}}}});
        // The insert of the object whose update waits for it; the update, at 70, is newer.
        const QString early = QStringLiteral("1122627F-C18E-438D-8F6C-B6F49C914FC7");
        appendPeerSaves(QStringLiteral("44444444-4444-4444-B444-444444444444"), early, 1,
                        {{65, "insert", insertedItem(early, "made")}});
        sync(m_a);
        QStringList expected = olderStoreObjects();
        if (!before.isEmpty()) {
            const auto line = std::find_if(expected.begin(), expected.end(),
                                           [&](const QString& text) { return text.contains(before); });
            QVERIFY(line != expected.end());
            line->replace(before, after);
        }
        expected.append(QStringLiteral(
            "Item id={1122627f-c18e-438d-8f6c-b6f49c914fc7} title=early done=false rank=0 due= score= payload="));
        expected.sort();
        QCOMPARE(everyAttribute(m_a), expected);
        m_a.close();
        const QString path = m_home->filePath(file);
        QCOMPARE(numberFrom(path, "SELECT count(*) FROM sqlite_schema WHERE name = 'Z_FIELD_STAMP'"), 0);
        // Moved once: opened again, the store keeps the stamps as they are.
        const char* stamps = "SELECT group_concat(Z_ID || ' ' || IFNULL(Z_FIELDS, ''), ';') FROM"
                             " (SELECT Z_ID, Z_FIELDS FROM Item UNION ALL SELECT Z_ID, Z_FIELDS FROM Task"
                             " UNION ALL SELECT Z_ID, Z_FIELDS FROM Note ORDER BY Z_ID)";
        const QString moved = textFrom(path, stamps);
        QVERIFY(moved.contains(QStringLiteral("05B405B0-AD82-4FEB-9AB4-9D29841F5CC0")));
        open(m_a, file);
        QCOMPARE(everyAttribute(m_a), expected);
        m_a.close();
        QCOMPARE(textFrom(path, stamps), moved);
    }

    // Its history kept a row a change; the transactions now hold them, and read the same.
    void anOlderStoresHistoryReadsTheSame()
    {
        m_a.close();
        const QString path = m_home->filePath(QStringLiteral("Older.sqlite"));
        writeOlderStore(path);
        const auto changes = [&] {
            SqliteStore store(path, 5, model(), true, false);
            QStringList lines;
            for (const PersistentHistoryTransaction& transaction : store.fetchHistory(std::nullopt, std::nullopt)) {
                for (const PersistentHistoryChange& change : transaction.changes)
                    lines.append(QStringLiteral("%1 %2 %3 %4 %5")
                                     .arg(transaction.transactionNumber)
                                     .arg(change.changedObjectID.entityName,
                                          change.changedObjectID.uuid.toString(QUuid::WithoutBraces).toUpper())
                                     .arg(int(change.changeType))
                                     .arg(change.updatedProperties.join(QLatin1Char(','))));
            }
            return lines;
        };
        const QStringList expected{QStringLiteral("1 Task 4BD78275-32C1-4F52-815A-892494620AEE 0 "),
                                   QStringLiteral("1 Item 0BDFA4F8-0D65-4B66-AB6B-D92782CABBDF 0 "),
                                   QStringLiteral("1 Item F67ECA31-A5A7-4802-A256-3BC8F08198BC 0 "),
                                   QStringLiteral("1 Note 7F35D19E-6B46-4599-9B1F-18ECEE0D2A49 0 "),
                                   QStringLiteral("1 Item 400AFEFA-F4C0-438B-BC61-6CA6C27675B7 0 "),
                                   QStringLiteral("2 Item 400AFEFA-F4C0-438B-BC61-6CA6C27675B7 1 rank"),
                                   QStringLiteral("3 Item 0BDFA4F8-0D65-4B66-AB6B-D92782CABBDF 1 score"),
                                   QStringLiteral("4 Item 0BDFA4F8-0D65-4B66-AB6B-D92782CABBDF 1 title"),
                                   QStringLiteral("5 Task 4BD78275-32C1-4F52-815A-892494620AEE 1 title"),
                                   QStringLiteral("6 Item 0BDFA4F8-0D65-4B66-AB6B-D92782CABBDF 1 done"),
                                   QStringLiteral("6 Item 400AFEFA-F4C0-438B-BC61-6CA6C27675B7 1 title"),
                                   QStringLiteral("7 Item F67ECA31-A5A7-4802-A256-3BC8F08198BC 2 ")};
        QCOMPARE(changes(), expected);
        QCOMPARE(numberFrom(path, "SELECT count(*) FROM sqlite_schema WHERE name = 'Z_CHANGE'"), 0);
        // Moved once: opened again, the history is as it was.
        QCOMPARE(changes(), expected);
    }

    // Made again without AUTOINCREMENT, an older store's tables keep their rows, and their
    // numbers go on from the counters, past the numbers of rows deleted since.
    void anOlderStoresNumbersGoOnFromItsCounters()
    {
        m_a.close();
        const QString file = QStringLiteral("Older.sqlite");
        const QString path = m_home->filePath(file);
        writeOlderStore(path);
        alterClosedStore(m_a, file,
                         "UPDATE sqlite_sequence SET seq = 20 WHERE name = 'Z_TRANSACTION';"
                         "UPDATE sqlite_sequence SET seq = 30 WHERE name = 'Z_MIRROR_OUTBOX'");
        QCOMPARE(numberFrom(path, "SELECT count(*) FROM sqlite_schema WHERE sql LIKE '%AUTOINCREMENT%'"), 0);
        QCOMPARE(numberFrom(path, "SELECT count(*) FROM Z_TRANSACTION WHERE Z_PK <= 7"), 7);
        // The log written anew before the save, which would otherwise race the store's first export.
        sync(m_a);
        saveItem(*m_a.context, QStringLiteral("after"));
        sync(m_a);
        QCOMPARE(numberFrom(path, "SELECT count(*) FROM Z_TRANSACTION WHERE Z_PK BETWEEN 8 AND 20"), 0);
        QVERIFY(numberFrom(path, "SELECT MAX(Z_PK) FROM Z_TRANSACTION") > 20);
        // The log the store had written is not in the folder: it is written anew, numbered as
        // its last line was, and the saves' lines follow.
        const QList<qint64> numbers = lineNumbers(logPath(m_a));
        QCOMPARE(numbers.value(0), 8);
        QVERIFY(numbers.size() > 1);
        QVERIFY2(*std::min_element(numbers.cbegin() + 1, numbers.cend()) > 30,
                 qPrintable(QString::number(numbers.at(1))));
        syncBoth();
        QVERIFY(titles(*m_b.context).contains(QStringLiteral("after")));
    }

    // Every export empties the outbox; a peer passes over a line of a number it has imported.
    void theLogsLineNumbersGoOnPastEmptiedOutboxes()
    {
        const QString log = logPath(m_a);
        saveItem(*m_a.context, QStringLiteral("first"));
        sync(m_a);
        saveItem(*m_a.context, QStringLiteral("second"));
        sync(m_a);
        m_a.close();
        open(m_a, QStringLiteral("A.sqlite"));
        saveItem(*m_a.context, QStringLiteral("third"));
        sync(m_a);
        const QList<qint64> numbers = lineNumbers(log);
        QVERIFY(numbers.size() >= 3);
        QVERIFY(std::adjacent_find(numbers.cbegin(), numbers.cend(), std::greater_equal<>()) == numbers.cend());
        syncBoth();
        QStringList arrived = titles(*m_b.context);
        arrived.sort();
        QCOMPARE(arrived, (QStringList{"first", "second", "third"}));
    }

    void anOlderStoreReadsTheSameWhenOpenedOnlyToRead()
    {
        m_a.close();
        const QString path = m_home->filePath(QStringLiteral("Older.sqlite"));
        writeOlderStore(path);
        Side reader;
        reader.container = loadedContainer(path, {.history = false, .readOnly = true});
        QCOMPARE(everyAttribute(reader), olderStoreObjects());
        QCOMPARE(numberFrom(path, "SELECT count(*) FROM sqlite_schema WHERE name = 'Z_FIELD_STAMP'"), 1);
    }

    void importsArriveAsAnotherAuthorAndAreAnnounced()
    {
        int announced = 0;
        const void* coordinator = m_b.container->persistentStoreCoordinator().get();
        const auto observer = NotificationCenter::defaultCenter().addObserver(
            PersistentStoreRemoteChangeNotification, coordinator, [&](const Notification&) { ++announced; });
        saveItem(*m_a.context, QStringLiteral("from A"));
        syncBoth();
        NotificationCenter::defaultCenter().removeObserver(observer);

        QCOMPARE(titles(*m_b.context), QStringList{"from A"});
        QVERIFY(announced >= 1);
        auto request = PersistentHistoryChangeRequest::fetchHistory(std::nullopt);
        request.setPredicate(Predicate::notEqual(QStringLiteral("author"), QStringLiteral("ZorimCoreData")));
        m_b.context->performAndWait([&] {
            const auto transactions = m_b.context->execute(request).transactions;
            QCOMPARE(transactions.size(), 1);
            QCOMPARE(transactions.first().author, CloudImportAuthor);
        });
        // A store writes only its own log: A its save, B that it imported it.
        QStringList logs{identifier(m_a) + QStringLiteral(".jsonl"), identifier(m_b) + QStringLiteral(".jsonl")};
        logs.sort();
        QCOMPARE(QDir(cloudFolder()).entryList(QDir::Files, QDir::Name), logs);
    }

    void savesReachTheOtherSideUnasked()
    {
        importUnasked(m_b);
        saveItem(*m_a.context, QStringLiteral("first"), 1);
        saveItem(*m_a.context, QStringLiteral("second"), 2);
        QTRY_COMPARE(titles(*m_b.context), (QStringList{"first", "second"}));
    }

    // The cloud folder goes and comes back while the stores run, as a drive that is taken away
    // and brought back does: the saves of the other side still reach this one unasked.
    void aCloudFolderThatComesBackIsFollowed_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("removed and made again") << "folder";
        QTest::newRow("the folder above it removed and made again") << "above";
        QTest::newRow("another folder put in its place") << "replaced";
    }
    void aCloudFolderThatComesBackIsFollowed()
    {
        QFETCH(QString, how);
        importUnasked(m_a);
        saveItem(*m_b.context, QStringLiteral("before"), 1);
        syncBoth();
        QCOMPARE(titles(*m_a.context), QStringList{"before"});
        QDir home(m_home->path());
        // The store has seen the folder go, as it has when it comes back later: two looks on
        // its thread follow the notices of the removal, which came in before the first.
        const auto seenGone = [&] {
            sync(m_a);
            sync(m_a);
        };
        if (how == QLatin1String("folder")) {
            QVERIFY(QDir(cloudFolder()).removeRecursively());
            seenGone();
            QVERIFY(home.mkpath(cloudFolder()));
        } else if (how == QLatin1String("above")) {
            QVERIFY(QDir(m_home->filePath(QStringLiteral("Cloud"))).removeRecursively());
            seenGone();
            QVERIFY(home.mkpath(cloudFolder()));
        } else {
            QVERIFY(home.mkpath(cloudFolder() + QStringLiteral(".new")));
            QVERIFY(home.rename(cloudFolder(), cloudFolder() + QStringLiteral(".old")));
            QVERIFY(home.rename(cloudFolder() + QStringLiteral(".new"), cloudFolder()));
        }
        saveItem(*m_b.context, QStringLiteral("after"), 2);
        QTRY_COMPARE_WITH_TIMEOUT(titles(*m_a.context), (QStringList{"before", "after"}), 30'000);
    }

    // A drive mounted over the cloud folder after the stores started, as a network or
    // encrypted folder often is, changes no folder the stores follow: the mount itself must be
    // noticed. Mounting needs a mount namespace of its own, which this test runs itself in where
    // the machine allows one; elsewhere it is skipped.
    void aCloudFolderOnADriveMountedLaterIsFollowed()
    {
        if (qEnvironmentVariableIsEmpty("ZORIM_PRIVATE_MOUNTS")) {
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("ZORIM_PRIVATE_MOUNTS"), QStringLiteral("1"));
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::MergedChannels);
            QStringList arguments{QStringLiteral("--mount"), QStringLiteral("--propagation"),
                                  QStringLiteral("private")};
            if (geteuid() != 0)
                arguments.prepend(QStringLiteral("--map-root-user"));
            child.start(QStringLiteral("unshare"),
                        arguments + QStringList{QCoreApplication::applicationFilePath(), QTest::currentTestFunction()});
            if (!child.waitForStarted())
                QSKIP("No unshare program to make a mount namespace with");
            QVERIFY(child.waitForFinished(120'000));
            const QString output = QString::fromLocal8Bit(child.readAll());
            if (!output.contains(QLatin1String("Totals:")) || output.contains(QLatin1String("SKIP   :")))
                QSKIP(qPrintable(QStringLiteral("No mount namespace here: ") + output.trimmed()));
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
            return;
        }
        importUnasked(m_a);
        saveItem(*m_b.context, QStringLiteral("before"), 1);
        syncBoth();
        QCOMPARE(titles(*m_a.context), QStringList{"before"});
        const QByteArray drive = QFile::encodeName(m_home->filePath(QStringLiteral("Cloud")));
        if (::mount("zorim-drive", drive.constData(), "tmpfs", 0, "size=16m") != 0)
            QSKIP(qPrintable(QStringLiteral("Cannot mount a drive: ") + QString::fromLocal8Bit(strerror(errno))));
        // Its files are removed with the home once the folder below is seen again.
        const auto unmount = qScopeGuard([&] { ::umount2(drive.constData(), MNT_DETACH); });
        saveItem(*m_b.context, QStringLiteral("after"), 2);
        QTRY_COMPARE_WITH_TIMEOUT(titles(*m_a.context), (QStringList{"before", "after"}), 30'000);
    }

    // An import that a full disk stopped is tried again once a save succeeds, and in a while by
    // itself: nothing in the cloud folder needs to change for it.
    void anImportThatFailedIsTriedAgain_data()
    {
        QTest::addColumn<bool>("saving");
        QTest::newRow("after a save that succeeds") << true;
        QTest::newRow("in a while") << false;
    }
    void anImportThatFailedIsTriedAgain()
    {
        QFETCH(bool, saving);
        // A has a log already, so that its saves change nothing but its log's length.
        saveItem(*m_a.context, QStringLiteral("own"));
        sync(m_a);
        constexpr int peerSaves = 3000;
        m_b.context->performAndWait([&] {
            for (int save = 0; save < peerSaves; ++save) {
                auto item = m_b.context->insertNewObject(QStringLiteral("Item"));
                item->setValue(QStringLiteral("id"), QUuid::createUuid());
                item->setValue(QStringLiteral("title"), QStringLiteral("peer %1").arg(save));
                item->setValue(QStringLiteral("rank"), save);
            }
            m_b.context->save();
        });
        sync(m_b);
        {
            // The disk has room for A's files as they are and a little more.
            qint64 largest = 0;
            for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                largest = qMax(largest, QFileInfo(m_home->filePath(QStringLiteral("A.sqlite") + suffix)).size());
            const FileSizeLimit full(rlim_t(largest + 64 * 1024));
            sync(m_a);
        }
        QVERIFY(titles(*m_a.context).size() < 1 + peerSaves);
        importUnasked(m_a);
        if (saving)
            saveItem(*m_a.context, QStringLiteral("later"));
        else
            m_a.clock += 1000;
        QTRY_COMPARE_WITH_TIMEOUT(titles(*m_a.context).size(), 1 + peerSaves + (saving ? 1 : 0), 60'000);
    }

    void aSaveNotYetInTheLogIsWrittenAtTheNextStart()
    {
        saveItem(*m_a.context, QStringLiteral("kept"));
        m_a.close();
        open(m_a, QStringLiteral("A.sqlite"));
        syncBoth();
        QCOMPARE(titles(*m_b.context), QStringList{"kept"});
    }

    void importsMergeIntoLiveContexts()
    {
        saveItem(*m_a.context, QStringLiteral("first"));
        syncBoth();
        std::shared_ptr<ManagedObject> held;
        m_b.context->performAndWait([&] { held = only(*m_b.context); });
        write(m_a, 10,
              [](ManagedObjectContext& c) { only(c)->setValue(QStringLiteral("title"), QStringLiteral("second")); });
        syncBoth();
        const auto seen = [&] {
            QString title;
            m_b.context->performAndWait([&] { title = held->value(QStringLiteral("title")).toString(); });
            return title;
        };
        QTRY_COMPARE(seen(), QStringLiteral("second"));
    }

    void conflictingWritesConvergeOnTheNewest_data()
    {
        QTest::addColumn<qint64>("aAt");
        QTest::addColumn<QString>("aDoes"); // "update" or "delete"
        QTest::addColumn<qint64>("bAt");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("later update wins") << qint64(100) << "update" << qint64(200) << QStringList{"B"};
        QTest::newRow("earlier update loses") << qint64(300) << "update" << qint64(200) << QStringList{"A"};
        QTest::newRow("later delete wins") << qint64(300) << "delete" << qint64(200) << QStringList{};
        // A delete wins over the edits it did not see, whatever their stamps.
        QTest::newRow("delete wins over a concurrent later update")
            << qint64(100) << "delete" << qint64(200) << QStringList{};
    }
    void conflictingWritesConvergeOnTheNewest()
    {
        QFETCH(qint64, aAt);
        QFETCH(QString, aDoes);
        QFETCH(qint64, bAt);
        QFETCH(QStringList, expected);
        saveItem(*m_a.context, QStringLiteral("start"));
        syncBoth();
        const auto writeA = [&] {
            write(m_a, aAt, [&](ManagedObjectContext& c) {
                if (aDoes == QLatin1String("delete"))
                    c.deleteObject(only(c));
                else
                    only(c)->setValue(QStringLiteral("title"), QStringLiteral("A"));
            });
        };
        const auto writeB = [&] {
            write(m_b, bAt,
                  [](ManagedObjectContext& c) { only(c)->setValue(QStringLiteral("title"), QStringLiteral("B")); });
        };
        // The stores exchange saves by themselves too, and may do so between the two writes on
        // a busy machine. A delete goes second, so B never edits an item already gone; an
        // update A has seen loses to A's delete all the more.
        if (aDoes == QLatin1String("delete")) {
            writeB();
            writeA();
        } else {
            writeA();
            writeB();
        }
        syncBoth();
        QCOMPARE(titles(*configuredContext(*m_a.container)), expected);
        QCOMPARE(titles(*configuredContext(*m_b.container)), expected);
    }

    void equalStampsGoToTheLargerStoreIdentifier_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QVariant>("aValue");
        QTest::addColumn<QVariant>("bValue");
        QTest::addColumn<QString>("firstToImport");
        QTest::newRow("a title, A imports first") << "title" << QVariant("from A") << QVariant("from B") << "A";
        QTest::newRow("a title, B imports first") << "title" << QVariant("from A") << QVariant("from B") << "B";
        QTest::newRow("a score, A imports first") << "score" << QVariant(1.5) << QVariant(2.5) << "A";
        QTest::newRow("a score, B imports first") << "score" << QVariant(1.5) << QVariant(2.5) << "B";
    }
    // Two writes of one field with the same stamp, each taken by the other side in an import of
    // its own against the value it stored: both sides keep the value of the larger identifier.
    void equalStampsGoToTheLargerStoreIdentifier()
    {
        QFETCH(QString, attribute);
        QFETCH(QVariant, aValue);
        QFETCH(QVariant, bValue);
        QFETCH(QString, firstToImport);
        saveItem(*m_a.context, QStringLiteral("start"));
        syncBoth();
        // The clocks at one moment past every stamp either side has seen: the stamps are equal.
        write(m_a, 20, [&](ManagedObjectContext& c) { only(c)->setValue(attribute, aValue); });
        write(m_b, 20, [&](ManagedObjectContext& c) { only(c)->setValue(attribute, bValue); });
        Side& first = firstToImport == QLatin1String("A") ? m_a : m_b;
        Side& second = firstToImport == QLatin1String("A") ? m_b : m_a;
        sync(first);
        sync(second);
        sync(first);
        const QVariant expected = identifier(m_a) > identifier(m_b) ? aValue : bValue;
        for (Side* side : {&m_a, &m_b}) {
            const auto context = configuredContext(*side->container);
            QVariant value;
            context->performAndWait([&] { value = only(*context)->value(attribute); });
            QCOMPARE(value, expected);
        }
    }

    void aTornLineIsCutAndTheChangeStillArrives()
    {
        saveItem(*m_a.context, QStringLiteral("first"), 1);
        syncBoth();
        // A full disk cut the next append short; the reader sees the fragment meanwhile.
        QFile log(logPath(m_a));
        QVERIFY(log.open(QIODevice::Append));
        log.write("{\"seq\":\"2\",\"origin\":\"");
        log.close();
        sync(m_b);
        saveItem(*m_a.context, QStringLiteral("second"), 2);
        syncBoth();
        QCOMPARE(titles(*m_b.context), (QStringList{"first", "second"}));
    }

    void aSaveTheLogCouldNotTakeArrivesLater()
    {
        QVERIFY(QDir().mkpath(logPath(m_a))); // the log cannot be written while this is in its way
        saveItem(*m_a.context, QStringLiteral("waited"));
        syncBoth();
        QCOMPARE(titles(*m_b.context), QStringList{});
        QVERIFY(QDir(logPath(m_a)).removeRecursively());
        syncBoth();
        QCOMPARE(titles(*m_b.context), QStringList{"waited"});
    }

    // Records far longer than the compressor's window read back whole.
    void aLargeSavesWaitingRecordsArriveWhole()
    {
        const QString log = logPath(m_a);
        const QString store = m_home->filePath(QStringLiteral("A.sqlite"));
        QVERIFY(QDir().mkpath(log)); // the log cannot be written while this is in its way
        QStringList saved;
        for (int number = 0; number < 400; ++number)
            saved.append(QStringLiteral("item %1 %2").arg(number).arg(QUuid::createUuid().toString()));
        write(m_a, 1, [&saved](ManagedObjectContext& context) {
            for (const QString& title : std::as_const(saved))
                context.insertNewObject(QStringLiteral("Item"))->setValue(QStringLiteral("title"), title);
        });
        // The length that qCompress's layout puts first: what the records were before compressing.
        const QString length = textFrom(
            store, "SELECT hex(substr(Z_PAYLOAD, 1, 4)) FROM Z_MIRROR_OUTBOX WHERE typeof(Z_PAYLOAD) = 'blob'");
        QVERIFY(length.toLongLong(nullptr, 16) > 64 * 1024);
        QVERIFY(QDir(log).removeRecursively());
        syncBoth();
        QStringList arrived = titles(*m_b.context);
        arrived.sort();
        saved.sort();
        QCOMPARE(arrived, saved);
    }

    // After a large fill the outbox holds tens of MB: the export reads it a piece at a time,
    // and a read through the store goes on between two pieces instead of waiting for all.
    void aReadGoesOnWhileAnExportReadsTheOutbox()
    {
        const QString log = logPath(m_a);
        QVERIFY(QDir().mkpath(log)); // the saves wait in the outbox while this is in the log's way
        const int saves = 2 * CloudMirror::outboxRowsPerPiece + 1;
        for (int number = 0; number < saves; ++number)
            saveItem(*m_a.context, QStringLiteral("item %1").arg(number));
        m_a.close();
        QVERIFY(QDir(log).removeRecursively());
        const auto store = std::make_shared<SqliteStore>(m_home->filePath(QStringLiteral("A.sqlite")), 5.0,
                                                         StoreFixture::model(), true, true);
        CloudMirror mirror(store, cloudFolder(), m_compactionFloorBytes);
        QSemaphore firstPieceRead;
        QSemaphore goOn;
        int pieces = 0;
        mirror.setOutboxPieceRead([&] {
            if (++pieces == 1) {
                firstPieceRead.release();
                goOn.acquire();
            }
        });
        CloudMirror::LogWrite appended;
        std::thread exporter([&] { appended = mirror.appendWaitingChanges(); });
        firstPieceRead.acquire();
        std::atomic<bool> read = false;
        qint64 waiting = 0;
        std::thread reader([&] {
            QMutexLocker locker(&store->mutex());
            SqliteStatement count(store->database(), QStringLiteral("SELECT count(*) FROM Z_MIRROR_OUTBOX"));
            waiting = count.step() ? count.columnInt(0) : -1;
            read = true;
        });
        bool finished = false;
        const auto finish = [&] {
            if (!std::exchange(finished, true)) {
                goOn.release();
                reader.join();
                exporter.join();
            }
        };
        const auto finishOnFailure = qScopeGuard(finish);
        // Held for the whole export, the lock would keep the read waiting until it ends.
        QTRY_VERIFY_WITH_TIMEOUT(read, 30000);
        QCOMPARE(waiting, qint64(saves));
        finish();
        QVERIFY(pieces > 2);
        QCOMPARE(appended.lines.size(), saves);
        QCOMPARE(lineNumbers(log).size(), saves);
    }

    // A drive mounted over the cloud folder, or a file-sync tool putting an older copy in the
    // log's place, between the export's look at its log and its append: the lines go after
    // what the log held when it was looked at, or not at all, never after the older copy's,
    // which would leave out for good the lines the copy lacks.
    void aLogReplacedByAnOlderCopyWhileAnExportReadsIsNotAppendedTo()
    {
        const QString log = logPath(m_a);
        saveItem(*m_a.context, QStringLiteral("one"));
        sync(m_a);
        QFile first(log);
        QVERIFY(first.open(QIODevice::ReadOnly));
        const QByteArray older = first.readAll();
        first.close();
        saveItem(*m_a.context, QStringLiteral("two"));
        sync(m_a);
        saveItem(*m_a.context, QStringLiteral("three"));
        m_a.close();
        {
            const auto store = std::make_shared<SqliteStore>(m_home->filePath(QStringLiteral("A.sqlite")), 5.0,
                                                             StoreFixture::model(), true, true);
            CloudMirror mirror(store, cloudFolder(), m_compactionFloorBytes);
            bool replaced = false;
            mirror.setOutboxPieceRead([&] {
                if (std::exchange(replaced, true))
                    return;
                QSaveFile copy(log);
                QVERIFY(copy.open(QIODevice::WriteOnly));
                QCOMPARE(copy.write(older), older.size());
                QVERIFY(copy.commit());
            });
            try {
                mirror.exportChanges(QDateTime::currentDateTimeUtc());
            } catch (const ObjectStoreError&) {
                // refused: the next export looks at the log again
            }
            QVERIFY(replaced);
        }
        open(m_a, QStringLiteral("A.sqlite"));
        syncBoth();
        QStringList arrived = titles(*m_b.context);
        arrived.sort();
        QCOMPARE(arrived, (QStringList{"one", "three", "two"}));
    }

    // A save's records kept compressed until the log takes them: damaged, they are not written
    // to the log as something else, nor do they hold back the saves after them; what the
    // save changed goes out with all the store holds.
    void damagedWaitingRecordsGoOutWithTheWholeState()
    {
        const QString log = logPath(m_a);
        const QString store = m_home->filePath(QStringLiteral("A.sqlite"));
        QVERIFY(QDir().mkpath(log)); // the log cannot be written while this is in its way
        write(m_a, 1, [](ManagedObjectContext& context) {
            for (int number = 0; number < 10; ++number) {
                const auto item = context.insertNewObject(QStringLiteral("Item"));
                item->setValue(QStringLiteral("title"), QStringLiteral("many %1").arg(number));
                item->setValue(QStringLiteral("rank"), number);
            }
        });
        QCOMPARE(numberFrom(store, "SELECT count(*) FROM Z_MIRROR_OUTBOX WHERE typeof(Z_PAYLOAD) = 'blob'"), 1);
        alterClosedStore(m_a, QStringLiteral("A.sqlite"),
                         "UPDATE Z_MIRROR_OUTBOX SET Z_PAYLOAD = x'00000400789C0300' WHERE typeof(Z_PAYLOAD) = 'blob'");
        QVERIFY(QDir(log).removeRecursively());
        saveItem(*m_a.context, QStringLiteral("after"));
        syncBoth();
        QStringList arrived = titles(*m_b.context);
        arrived.sort();
        QCOMPARE(arrived,
                 (QStringList{"after", "many 0", "many 1", "many 2", "many 3", "many 4", "many 5", "many 6", "many 7",
                              "many 8", "many 9"}));
        QCOMPARE(numberFrom(store, "SELECT count(*) FROM Z_MIRROR_OUTBOX"), 0);
        QCOMPARE(numberFrom(store, "SELECT count(*) FROM Z_METADATA WHERE Z_KEY = 'stateDue'"), 0);
    }

    void damagedLinesArePassedOver_data()
    {
        QTest::addColumn<bool>("damagedLast");
        QTest::newRow("before a whole line") << false;
        QTest::newRow("the only new line") << true;
    }
    void damagedLinesArePassedOver()
    {
        QFETCH(bool, damagedLast);
        m_b.close(); // closed, so it reads the log only once it is damaged
        saveItem(*m_a.context, QStringLiteral("kept"), 1);
        sync(m_a);
        QFile log(logPath(m_a));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QByteArray content = log.readAll();
        log.close();
        // A line whose text no longer fits its checksum, before a whole one, or after those
        // already read.
        QByteArray damaged = content;
        damaged.replace("kept", "kEpt");
        damaged.replace("\"seq\":\"1\"", "\"seq\":\"9\"");
        if (damagedLast) {
            open(m_b, QStringLiteral("B.sqlite"));
            sync(m_b);
            QVERIFY(log.open(QIODevice::WriteOnly | QIODevice::Append));
            log.write(damaged);
        } else {
            QVERIFY(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
            log.write(damaged + content);
        }
        log.close();
        if (!damagedLast)
            open(m_b, QStringLiteral("B.sqlite"));
        sync(m_b);
        QCOMPARE(titles(*m_b.context), QStringList{"kept"});
    }

    void onlyPlainLogsOfOtherInstallationsAreRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("own identifier in small letters") << "own lower case";
        QTest::newRow("a link to a log elsewhere") << "link";
        QTest::newRow("a peer's identifier in small letters") << "peer lower case";
    }
    void onlyPlainLogsOfOtherInstallationsAreRead()
    {
        QFETCH(QString, kind);
        if (kind == QLatin1String("own lower case")) {
            saveItem(*m_a.context, QStringLiteral("own"));
            sync(m_a);
            copyInSmallLetters(logPath(m_a), identifier(m_a), cloudFolder());
            sync(m_a);
            QCOMPARE(imports(m_a).size(), 0);
            return;
        }
        m_a.close(); // closed, so it cannot read B's log before it is moved
        saveItem(*m_b.context, QStringLiteral("from B"));
        sync(m_b);
        const QString peer = identifier(m_b);
        const QString log = logPath(m_b);
        // Closed too: a running store finds its log gone and writes it anew.
        m_b.close();
        const QString outside = m_home->filePath(QStringLiteral("elsewhere.jsonl"));
        QVERIFY(QFile::rename(log, outside));
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(outside, log));
        else
            copyInSmallLetters(outside, peer, cloudFolder());
        open(m_a, QStringLiteral("A.sqlite"));
        sync(m_a);
        QCOMPARE(titles(*m_a.context), QStringList{});
    }

    void restoringABackupConvergesWithTheOtherSide_data()
    {
        QTest::addColumn<bool>("ownBackup");
        QTest::newRow("own backup") << true;
        QTest::newRow("the other side's backup") << false;
    }
    void restoringABackupConvergesWithTheOtherSide()
    {
        QFETCH(bool, ownBackup);
        saveItem(*m_a.context, QStringLiteral("kept"), 1);
        syncBoth();
        const QString saved = backup(ownBackup ? m_a : m_b, QStringLiteral("backup.sqlite"));
        rename(m_a, 10, QStringLiteral("kept"), QStringLiteral("undone by the restore"));
        syncBoth();
        const QString before = identifier(m_a);
        restore(m_a, saved);
        QVERIFY(identifier(m_a) != before);
        QVERIFY(identifier(m_a) != identifier(m_b));
        saveItem(*m_b.context, QStringLiteral("from B after"), 2);
        saveItem(*m_a.context, QStringLiteral("from A after"), 3);
        syncBoth();
        const QStringList expected{"kept", "from B after", "from A after"};
        QCOMPARE(titles(*m_a.context), expected);
        QCOMPARE(titles(*m_b.context), expected);
    }

    void aRestoredObjectDeletedMeanwhileComesBackWithoutItsTombstone()
    {
        saveItem(*m_a.context, QStringLiteral("kept"), 1);
        syncBoth();
        const QString saved = backup(m_a, QStringLiteral("backup.sqlite"));
        write(m_b, 10, [](ManagedObjectContext& c) { c.deleteObject(only(c)); });
        syncBoth();
        restore(m_a, saved);
        syncBoth();
        QCOMPARE(titles(*m_a.context), QStringList{"kept"});
        QCOMPARE(titles(*m_b.context), QStringList{"kept"});
        // Back as a row, with nothing of its delete left to write into a log anew.
        QCOMPARE(numberFrom(m_home->filePath(QStringLiteral("B.sqlite")), "SELECT COUNT(*) FROM Z_TOMBSTONE"), 0);
    }

    void aLeftoverOfAStoppedReplacementIsRemovedAtOpen()
    {
        const QString url = m_a.container->persistentStoreCoordinator()->persistentStores().first()->url();
        m_a.close();
        QFile leftover(url + QStringLiteral(".replacing"));
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.write("half a copy");
        leftover.close();
        open(m_a, QStringLiteral("A.sqlite"));
        QVERIFY(!QFile::exists(url + QStringLiteral(".replacing")));
    }

    void concurrentEditsMergeWhateverTheClocks_data()
    {
        QTest::addColumn<qint64>("aSkew");         // how far A's clock runs ahead
        QTest::addColumn<QStringList>("steps");    // "A rename X", "B complete", "A delete", "sync"
        QTest::addColumn<QStringList>("expected"); // "title done" on both sides
        const qint64 hour = 3'600'000;
        QTest::newRow("a rename and a completion both survive")
            << qint64(0) << QStringList{"A rename renamed", "B complete"} << QStringList{"renamed done"};
        QTest::newRow("both survive with A an hour ahead")
            << hour << QStringList{"B complete", "A rename renamed"} << QStringList{"renamed done"};
        QTest::newRow("both survive with A an hour behind")
            << -hour << QStringList{"A rename renamed", "B complete"} << QStringList{"renamed done"};
        QTest::newRow("one attribute: the later stamp wins")
            << qint64(0) << QStringList{"A rename first", "B rename second"} << QStringList{"second open"};
        QTest::newRow("an edit after seeing one made an hour ahead wins")
            << hour << QStringList{"A rename ahead", "sync", "B rename after"} << QStringList{"after open"};
        QTest::newRow("an edit an hour ahead after seeing one wins")
            << -hour << QStringList{"B rename first", "sync", "A rename after"} << QStringList{"after open"};
        QTest::newRow("a delete after seeing an edit an hour ahead")
            << hour << QStringList{"A rename ahead", "sync", "B delete"} << QStringList{};
        QTest::newRow("a delete and a concurrent edit an hour ahead")
            << hour << QStringList{"B delete", "A rename ahead"} << QStringList{};
        QTest::newRow("a delete an hour behind and a concurrent edit")
            << -hour << QStringList{"B rename later", "A delete"} << QStringList{};
        QTest::newRow("edits on both sides across syncs")
            << hour << QStringList{"A rename one", "sync", "B complete", "A rename two", "sync", "B rename three"}
            << QStringList{"three done"};
    }
    void concurrentEditsMergeWhateverTheClocks()
    {
        QFETCH(qint64, aSkew);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        saveItem(*m_a.context, QStringLiteral("start"));
        syncBoth();
        qint64 elapsed = 0;
        for (const QString& step : std::as_const(steps)) {
            if (step == QLatin1String("sync")) {
                syncBoth();
                continue;
            }
            const QStringList words = step.split(QLatin1Char(' '));
            const bool onA = words.at(0) == QLatin1String("A");
            Side& side = onA ? m_a : m_b;
            elapsed += 1000;
            write(side, elapsed + (onA ? aSkew : 0), [&](ManagedObjectContext& c) {
                if (words.at(1) == QLatin1String("delete"))
                    c.deleteObject(only(c));
                else if (words.at(1) == QLatin1String("complete"))
                    only(c)->setValue(QStringLiteral("done"), true);
                else
                    only(c)->setValue(QStringLiteral("title"), words.at(2));
            });
        }
        syncBoth();
        QCOMPARE(state(m_a), expected);
        QCOMPARE(state(m_b), expected);
    }

    // A clock that ran ahead and was put right while the store was closed: what is written
    // after it opens again still follows what it holds, its own and what it took from a peer.
    void anEditAfterTheStoreOpensAgainFollowsWhatItHolds_data()
    {
        QTest::addColumn<QString>("aheadOn"); // the side whose clock ran an hour ahead
        QTest::newRow("its own edit") << QStringLiteral("A");
        QTest::newRow("a peer's edit it took") << QStringLiteral("B");
    }
    void anEditAfterTheStoreOpensAgainFollowsWhatItHolds()
    {
        QFETCH(QString, aheadOn);
        const qint64 hour = 3'600'000;
        saveItem(*m_a.context, QStringLiteral("start"));
        syncBoth();
        write(aheadOn == QLatin1String("A") ? m_a : m_b, hour,
              [](ManagedObjectContext& c) { only(c)->setValue(QStringLiteral("title"), QStringLiteral("ahead")); });
        syncBoth();
        m_a.close();
        open(m_a, QStringLiteral("A.sqlite"));
        write(m_a, 1000,
              [](ManagedObjectContext& c) { only(c)->setValue(QStringLiteral("title"), QStringLiteral("after")); });
        syncBoth();
        QCOMPARE(state(m_a), QStringList{"after open"});
        QCOMPARE(state(m_b), QStringList{"after open"});
    }

    void aPeersValueBeyondItsBoundsIsPassedOver_data()
    {
        QTest::addColumn<QJsonObject>("values"); // over those of a Task "ok" at rank 0
        QTest::addColumn<bool>("taken");
        QTest::newRow("a text as long as it may be") << QJsonObject{{"title", QString(20, QLatin1Char('t'))}} << true;
        QTest::newRow("a text longer than it may be") << QJsonObject{{"title", QString(21, QLatin1Char('t'))}} << false;
        QTest::newRow("a text of ten million characters")
            << QJsonObject{{"title", QString(10'000'000, QLatin1Char('t'))}} << false;
        QTest::newRow("the least number") << QJsonObject{{"rank", "-9223372036854775808"}} << false;
        QTest::newRow("a number past the greatest") << QJsonObject{{"rank", "1001"}} << false;
        QTest::newRow("the greatest number") << QJsonObject{{"rank", "1000"}} << true;
        QTest::newRow("a number as text of no number") << QJsonObject{{"rank", "many"}} << false;
    }
    void aPeersValueBeyondItsBoundsIsPassedOver()
    {
        QFETCH(QJsonObject, values);
        QFETCH(bool, taken);
        const QString peer = uuidText(QUuid::createUuid());
        const QString bounded = uuidText(QUuid::createUuid());
        const QString plain = uuidText(QUuid::createUuid());
        QJsonObject written{{"done", false}, {"due", QJsonValue()}, {"id", bounded}, {"rank", "0"}, {"title", "ok"}};
        for (auto it = values.begin(); it != values.end(); ++it)
            written.insert(it.key(), it.value());
        const auto change = [](const QString& id, const QJsonObject& taskValues) {
            return QJsonObject{{"entity", "Task"},
                               {"id", id},
                               {"type", "insert"},
                               {"stamp", QString::number(HybridClock::fromMilliseconds(1'700'000'000'000))},
                               {"values", taskValues}};
        };
        // Expected before the log is written: its store's monitor may read it at once.
        if (!taken)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("Passing over a change of Task %1").arg(bounded)));
        QFile log(QDir(cloudFolder()).filePath(peer + QStringLiteral(".jsonl")));
        QVERIFY(log.open(QIODevice::WriteOnly));
        QJsonObject other = written;
        other.insert("id", plain);
        other.insert("rank", "1");
        other.insert("title", "other");
        log.write(ChangeLogFile::encode({{"seq", "1"},
                                         {"origin", peer},
                                         {"stamps", "hybrid"},
                                         {"changes", QJsonArray{change(bounded, written), change(plain, other)}}}));
        log.close();
        sync(m_a);
        m_a.context->performAndWait([&] {
            QCOMPARE(m_a.context->fetch(withId(QUuid(bounded), QStringLiteral("Task"))).size(), taken ? 1 : 0);
            QCOMPARE(m_a.context->fetch(withId(QUuid(plain), QStringLiteral("Task"))).size(), 1);
        });
    }

    // A data folder carried to another computer: the store file is copied with its identity.
    void aCopiedStoreTakesAnIdentityOfItsOwnAndExchangesWithItsOriginal_data()
    {
        QTest::addColumn<bool>("byteForByte"); // else a consistent copy taken while the original runs
        QTest::newRow("a copy taken while it runs") << false;
        QTest::newRow("the closed folder copied byte for byte") << true;
    }
    void aCopiedStoreTakesAnIdentityOfItsOwnAndExchangesWithItsOriginal()
    {
        QFETCH(bool, byteForByte);
        const QUuid before = saveItem(*m_a.context, QStringLiteral("before the copy"));
        sync(m_a);
        m_b.close();
        if (byteForByte) {
            copyClosedStore(m_a, QStringLiteral("A.sqlite"), QStringLiteral("copy.sqlite"));
            open(m_a, QStringLiteral("A.sqlite"));
        } else {
            backup(m_a, QStringLiteral("copy.sqlite"));
        }
        open(m_b, QStringLiteral("copy.sqlite"));
        QVERIFY(identifier(m_b) != identifier(m_a));
        write(m_a, 1000, [&](ManagedObjectContext& c) {
            c.fetch(withId(before)).first()->setValue(QStringLiteral("done"), true);
        });
        saveItem(*m_a.context, QStringLiteral("on the original"));
        saveItem(*m_b.context, QStringLiteral("on the copy"));
        syncBoth();
        const QStringList expected{QStringLiteral("before the copy done"), QStringLiteral("on the copy open"),
                                   QStringLiteral("on the original open")};
        QCOMPARE(sortedState(m_a), expected);
        QCOMPARE(sortedState(m_b), expected);
    }

    // A data folder moved to a new computer, the old one retired with its log: a peer that
    // joins later learns everything the copy holds from the copy's own log.
    void aCopysOwnLogCarriesEverythingItHolds()
    {
        m_b.close();
        const QUuid kept = saveItem(*m_a.context, QStringLiteral("kept"));
        saveItem(*m_a.context, QStringLiteral("edited"));
        const QUuid deleted = saveItem(*m_a.context, QStringLiteral("deleted"));
        write(m_a, 1000, [&](ManagedObjectContext& c) {
            c.fetch(withId(kept)).first()->setValue(QStringLiteral("done"), true);
            c.deleteObject(c.fetch(withId(deleted)).first());
        });
        sync(m_a);
        QUuid keptObject;
        m_a.context->performAndWait([&] { keptObject = m_a.context->fetch(withId(kept)).first()->objectID().uuid; });
        const QString originalLog = logPath(m_a);
        copyClosedStore(m_a, QStringLiteral("A.sqlite"), QStringLiteral("copy.sqlite"));
        QVERIFY(QFile::remove(originalLog));
        open(m_b, QStringLiteral("copy.sqlite"));
        rename(m_b, 2000, QStringLiteral("edited"), QStringLiteral("edited on the copy"));
        sync(m_b);
        open(m_a, QStringLiteral("peer.sqlite"));
        sync(m_a);
        const QStringList expected{QStringLiteral("edited on the copy open"), QStringLiteral("kept done")};
        QCOMPARE(sortedState(m_b), expected);
        QCOMPARE(sortedState(m_a), expected);
        QCOMPARE(fullState(m_a), fullState(m_b));
        // With the stamps of each value: an older write elsewhere changes nothing.
        appendPeerSaves(uuidText(QUuid::createUuid()), uuidText(keptObject), 1,
                        {{500, QStringLiteral("update"), QJsonObject{{"done", false}}}});
        syncBoth();
        QCOMPARE(sortedState(m_a), expected);
        QCOMPARE(sortedState(m_b), expected);
    }

    // A copy made before stores knew where they belong writes to the same log, and the
    // sync tool keeps its version: the log holds a line the store did not write.
    void aStoreWhoseLogHoldsLinesItDidNotWriteTakesAnIdentityOfItsOwn()
    {
        saveItem(*m_a.context, QStringLiteral("first"));
        syncBoth();
        const QString shared = identifier(m_a);
        const QString item = uuidText(QUuid::createUuid());
        const QJsonObject change = itemInsert(item, QStringLiteral("by the copy"));
        QFile log(logPath(m_a));
        QVERIFY(log.open(QIODevice::Append));
        log.write(ChangeLogFile::encode(
            {{"seq", "99"}, {"origin", shared}, {"stamps", "hybrid"}, {"changes", QJsonArray{change}}}));
        log.close();
        saveItem(*m_a.context, QStringLiteral("after"));
        syncBoth();
        syncBoth();
        QVERIFY(identifier(m_a) != shared);
        const QStringList expected{QStringLiteral("after open"), QStringLiteral("by the copy open"),
                                   QStringLiteral("first open")};
        QCOMPARE(sortedState(m_a), expected);
        QCOMPARE(sortedState(m_b), expected);
    }

    // The program stopped between writing lines to the store's log and recording that it had:
    // the lines past the end recorded are its own, and the store goes on with its identity and
    // its log. Only lines another writer left there make it take an identity of its own.
    void linesWrittenBeforeAStopStayTheStoresOwn_data()
    {
        QTest::addColumn<QString>("then"); // what befell the log or the store after the write
        QTest::addColumn<bool>("own");     // the lines past the end recorded are the store's
        QTest::newRow("nothing") << "nothing" << true;
        QTest::newRow("the write cut short in its last line") << "cut in the last" << true;
        QTest::newRow("the write cut short in its first line") << "cut in the first" << true;
        QTest::newRow("the data folder copied meanwhile") << "copied" << true;
        QTest::newRow("another writer's line after them") << "line after" << false;
        QTest::newRow("another writer's line in their place") << "line instead" << false;
    }
    void linesWrittenBeforeAStopStayTheStoresOwn()
    {
        QFETCH(QString, then);
        QFETCH(bool, own);
        m_b.close();
        saveItem(*m_a.context, QStringLiteral("first"), 1);
        sync(m_a);
        const QString identity = identifier(m_a);
        const QString log = logPath(m_a);
        const qint64 recordedEnd = QFileInfo(log).size();
        // The saves wait in the store while the log cannot be written.
        QVERIFY(QFile::rename(log, log + QStringLiteral(".away")));
        QVERIFY(QDir().mkpath(log));
        saveItem(*m_a.context, QStringLiteral("second"), 2);
        saveItem(*m_a.context, QStringLiteral("third"), 3);
        sync(m_a);
        m_a.close();
        QVERIFY(QDir(log).removeRecursively());
        QVERIFY(QFile::rename(log + QStringLiteral(".away"), log));
        {
            // The export's writing, and the program stops before it records it.
            const auto store = std::make_shared<SqliteStore>(m_home->filePath(QStringLiteral("A.sqlite")), 5.0,
                                                             StoreFixture::model(), true, true);
            QCOMPARE(store->identifier(), identity);
            CloudMirror(store, cloudFolder(), m_compactionFloorBytes).appendWaitingChanges();
        }
        QCOMPARE(lineNumbers(log), (QList<qint64>{1, 2, 3}));
        QFile file(log);
        const QString item = uuidText(QUuid::createUuid());
        const QByteArray foreign = ChangeLogFile::encode({{"seq", "99"},
                                                          {"origin", identity},
                                                          {"stamps", "hybrid"},
                                                          {"changes", QJsonArray{itemInsert(item, "by the copy")}}});
        QStringList expected{QStringLiteral("first open"), QStringLiteral("second open"), QStringLiteral("third open")};
        if (then.startsWith(QLatin1String("cut"))) {
            const qint64 size = QFileInfo(log).size();
            QVERIFY(file.resize(then == QLatin1String("cut in the last") ? size - 10 : recordedEnd + 10));
        } else if (then == QLatin1String("copied")) {
            copyClosedStore(m_a, QStringLiteral("A.sqlite"), QStringLiteral("copy.sqlite"));
            open(m_b, QStringLiteral("copy.sqlite"));
            sync(m_b);
            QVERIFY(identifier(m_b) != identity);
            m_b.close();
        } else if (then != QLatin1String("nothing")) {
            if (then == QLatin1String("line instead"))
                QVERIFY(file.resize(recordedEnd));
            QVERIFY(file.open(QIODevice::Append));
            file.write(foreign);
            file.close();
            expected.append(QStringLiteral("by the copy open"));
        }
        open(m_a, QStringLiteral("A.sqlite"));
        saveItem(*m_a.context, QStringLiteral("fourth"), 4);
        sync(m_a);
        expected.append(QStringLiteral("fourth open"));
        QCOMPARE(identifier(m_a) == identity, own);
        if (own) {
            // Each save once in the one log.
            const QList<qint64> numbers = lineNumbers(log);
            QCOMPARE(numbers.first(3), (QList<qint64>{1, 2, 3}));
            QVERIFY(std::adjacent_find(numbers.begin(), numbers.end(), std::greater_equal<>()) == numbers.end());
            QStringList logs = QDir(cloudFolder()).entryList({QStringLiteral("*.jsonl")});
            logs.removeAll(identifier(m_a) + QStringLiteral(".jsonl"));
            if (then == QLatin1String("copied"))
                QCOMPARE(logs.size(), 1); // the copy's own
            else
                QCOMPARE(logs, QStringList());
        }
        open(m_b, QStringLiteral("peer.sqlite"));
        syncBoth();
        syncBoth();
        expected.sort();
        QCOMPARE(sortedState(m_a), expected);
        QCOMPARE(sortedState(m_b), expected);
    }

    // The program stopped between putting a log written anew in place of the store's log and
    // recording that it had: the log is the store's own, and it goes on with it.
    void aLogWrittenAnewBeforeAStopStaysTheStoresOwn()
    {
        m_b.close();
        for (int todo = 0; todo < 3; ++todo)
            saveItem(*m_a.context, QStringLiteral("to-do %1").arg(todo), todo);
        sync(m_a);
        const QString identity = identifier(m_a);
        const QString log = logPath(m_a);
        m_a.close();
        {
            const auto store = std::make_shared<SqliteStore>(m_home->filePath(QStringLiteral("A.sqlite")), 5.0,
                                                             StoreFixture::model(), true, true);
            CloudMirror(store, cloudFolder(), m_compactionFloorBytes)
                .writeLogAnew(lineNumbers(log).constLast(), QDateTime::fromMSecsSinceEpoch(1'700'000'000'000));
        }
        QVERIFY(ChangeLogFile::firstRecord(log)->contains(QStringLiteral("generation")));
        open(m_a, QStringLiteral("A.sqlite"));
        saveItem(*m_a.context, QStringLiteral("to-do 3"), 3);
        sync(m_a);
        QCOMPARE(identifier(m_a), identity);
        QCOMPARE(QDir(cloudFolder()).entryList({QStringLiteral("*.jsonl")}), QStringList{identity + ".jsonl"});
        open(m_b, QStringLiteral("peer.sqlite"));
        sync(m_b);
        QCOMPARE(titles(*m_b.context), (QStringList{"to-do 0", "to-do 1", "to-do 2", "to-do 3"}));
    }

    void aConflictCopyOfALogIsMergedAndRemoved_data()
    {
        QTest::addColumn<bool>("ofTheReadersOwn"); // else of the other side's log
        QTest::newRow("a copy of the reader's own log") << true;
        QTest::newRow("a copy of the other side's log") << false;
    }
    void aConflictCopyOfALogIsMergedAndRemoved()
    {
        QFETCH(bool, ofTheReadersOwn);
        saveItem(*m_b.context, QStringLiteral("known"));
        syncBoth();
        const QString origin = identifier(ofTheReadersOwn ? m_a : m_b);
        const QString item = uuidText(QUuid::createUuid());
        const QJsonObject change = itemInsert(item, QStringLiteral("only in the copy"));
        const QString conflictCopy =
            QDir(cloudFolder()).filePath(origin + QStringLiteral(".sync-conflict-20261213-101010-ABCDEFG.jsonl"));
        // Put in place whole, as a sync tool does.
        const QString written = m_home->filePath(QStringLiteral("conflict.tmp"));
        QFile log(written);
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write(ChangeLogFile::encode(
            {{"seq", "1"}, {"origin", origin}, {"stamps", "hybrid"}, {"changes", QJsonArray{change}}}));
        log.close();
        QVERIFY(QFile::rename(written, conflictCopy));
        // Merged once it has stayed unchanged for a moment.
        sync(m_a);
        QVERIFY(QFile::exists(conflictCopy));
        m_a.clock += std::chrono::milliseconds(CloudMirror::conflictCopySettleTime).count();
        sync(m_a);
        QVERIFY(!QFile::exists(conflictCopy));
        syncBoth();
        syncBoth();
        const QStringList expected{QStringLiteral("known open"), QStringLiteral("only in the copy open")};
        QCOMPARE(sortedState(m_a), expected);
        QCOMPARE(sortedState(m_b), expected);
    }

    // A sync tool delivers a conflict copy in parts: it is merged once it ends with a whole line
    // and has not changed for a moment, and stays until then.
    void aConflictCopyIsMergedOnceWhole()
    {
        m_b.close();
        const QString origin = uuidText(QUuid::createUuid());
        QByteArray lines;
        QStringList expected;
        for (int save = 1; save <= 5; ++save) {
            const QString title = QStringLiteral("in the copy %1").arg(save);
            lines += ChangeLogFile::encode({{"seq", QString::number(save)},
                                            {"origin", origin},
                                            {"stamps", "hybrid"},
                                            {"changes", QJsonArray{itemInsert(uuidText(QUuid::createUuid()), title)}}});
            expected.append(title + QStringLiteral(" open"));
        }
        const QString conflictCopy =
            QDir(cloudFolder()).filePath(origin + QStringLiteral(".sync-conflict-20261213-101010-ABCDEFG.jsonl"));
        const auto deliver = [&](QByteArrayView bytes, qint64 secondsAgo) {
            QFile copy(conflictCopy);
            QVERIFY(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
            copy.write(bytes.toByteArray());
            QVERIFY(copy.flush());
            QVERIFY(copy.setFileTime(QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + m_a.clock - secondsAgo * 1000),
                                     QFileDevice::FileModificationTime));
        };
        // Cut in its third line, long unchanged.
        deliver(QByteArrayView(lines).first(lines.indexOf('\n', lines.indexOf('\n') + 1) + 20), 60);
        sync(m_a);
        QCOMPARE(sortedState(m_a), QStringList());
        QVERIFY(QFile::exists(conflictCopy));
        // Whole, but just now.
        deliver(lines, 0);
        sync(m_a);
        m_a.clock += std::chrono::milliseconds(CloudMirror::conflictCopySettleTime).count() - 1000;
        sync(m_a);
        QCOMPARE(sortedState(m_a), QStringList());
        QVERIFY(QFile::exists(conflictCopy));
        m_a.clock += 1000;
        sync(m_a);
        QCOMPARE(sortedState(m_a), expected);
        QVERIFY(!QFile::exists(conflictCopy));
        // Passed on in the reader's own log.
        open(m_b, QStringLiteral("peer.sqlite"));
        sync(m_b);
        QCOMPARE(sortedState(m_b), expected);
    }

    // Whether a conflict copy is quiet is measured by the store's own steady clock since it saw
    // the copy change, never by the copy's time against the store's wall clock: a clock a minute
    // ahead of the files' took a copy still being delivered for settled, and one behind waited
    // a minute longer.
    void aConflictCopyIsQuietByTheStoresOwnClock_data()
    {
        QTest::addColumn<qint64>("ahead");
        QTest::newRow("the store's clock a minute ahead") << qint64(60'000);
        QTest::newRow("the store's clock a minute behind") << qint64(-60'000);
    }
    void aConflictCopyIsQuietByTheStoresOwnClock()
    {
        QFETCH(qint64, ahead);
        m_b.close();
        m_a.ahead = ahead;
        const QString origin = uuidText(QUuid::createUuid());
        QList<QByteArray> lines;
        QStringList expected;
        for (int save = 1; save <= 5; ++save) {
            const QString title = QStringLiteral("in the copy %1").arg(save);
            lines.append(
                ChangeLogFile::encode({{"seq", QString::number(save)},
                                       {"origin", origin},
                                       {"stamps", "hybrid"},
                                       {"changes", QJsonArray{itemInsert(uuidText(QUuid::createUuid()), title)}}}));
            expected.append(title + QStringLiteral(" open"));
        }
        const QString conflictCopy =
            QDir(cloudFolder()).filePath(origin + QStringLiteral(".sync-conflict-20261213-101010-ABCDEFG.jsonl"));
        // The tool writes whole lines, stamped with the files' time.
        const auto deliver = [&](int count) {
            QFile copy(conflictCopy);
            QVERIFY(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
            for (int line = 0; line < count; ++line)
                copy.write(lines.at(line));
            QVERIFY(copy.flush());
            QVERIFY(copy.setFileTime(QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + m_a.clock),
                                     QFileDevice::FileModificationTime));
        };
        const qint64 settleMs = std::chrono::milliseconds(CloudMirror::conflictCopySettleTime).count();
        deliver(2);
        sync(m_a);
        QCOMPARE(sortedState(m_a), QStringList());
        QVERIFY(QFile::exists(conflictCopy));
        // The rest comes a moment later; from then on the store looks again by itself.
        importUnasked(m_a);
        m_a.clock += settleMs / 2;
        deliver(lines.size());
        sync(m_a);
        m_a.clock += settleMs - 1000;
        sync(m_a);
        QCOMPARE(sortedState(m_a), QStringList());
        QVERIFY(QFile::exists(conflictCopy));
        m_a.clock += 1000;
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(conflictCopy), 30'000);
        QCOMPARE(sortedState(m_a), expected);
    }

    // A user or a sync tool removes the store's own log: the store writes it anew with all it
    // holds, keeping its identity, so that a peer that joins later learns everything.
    void aRemovedOwnLogIsWrittenAnewWithAllTheStoreHolds_data()
    {
        QTest::addColumn<bool>("whileStopped");
        QTest::newRow("while the store runs") << false;
        QTest::newRow("while the store is closed") << true;
    }
    void aRemovedOwnLogIsWrittenAnewWithAllTheStoreHolds()
    {
        QFETCH(bool, whileStopped);
        m_b.close();
        QStringList expected;
        for (int todo = 0; todo < 6; ++todo) {
            expected.append(QStringLiteral("to-do %1").arg(todo));
            saveItem(*m_a.context, expected.constLast(), todo);
        }
        sync(m_a);
        const QString identity = identifier(m_a);
        const QString log = logPath(m_a);
        if (whileStopped) {
            m_a.close();
            QVERIFY(QFile::remove(log));
            open(m_a, QStringLiteral("A.sqlite"));
        } else {
            QVERIFY(QFile::remove(log));
        }
        expected.append(QStringLiteral("to-do 6"));
        saveItem(*m_a.context, expected.constLast(), 6);
        sync(m_a);
        QCOMPARE(identifier(m_a), identity);
        open(m_b, QStringLiteral("peer.sqlite"));
        sync(m_b);
        QCOMPARE(titles(*m_b.context), expected);
    }

    // A log lost while its store cannot notice (removed while the store is closed, or a
    // folder on a drive mounted after the store started) is written anew before the saves
    // that waited meanwhile follow: a peer that a file-sync tool hands any state of the new
    // log, and then the next, ends with every to-do.
    void aPeerThatTookALostLogsNewLinesFirstGetsEverything()
    {
        m_b.close();
        QStringList expected;
        for (int todo = 0; todo < 6; ++todo) {
            expected.append(QStringLiteral("to-do %1").arg(todo));
            saveItem(*m_a.context, expected.constLast(), todo);
        }
        sync(m_a);
        const QString log = logPath(m_a);
        // The log goes while a seventh save waits for it in the store.
        QVERIFY(QFile::remove(log));
        QVERIFY(QDir().mkpath(log));
        expected.append(QStringLiteral("to-do 6"));
        saveItem(*m_a.context, expected.constLast(), 6);
        sync(m_a);
        m_a.close();
        QVERIFY(QDir(log).removeRecursively());
        QList<QByteArray> carried; // each state of the log a file-sync tool may carry
        {
            const auto store = std::make_shared<SqliteStore>(m_home->filePath(QStringLiteral("A.sqlite")), 5.0,
                                                             StoreFixture::model(), true, true);
            CloudMirror mirror(store, cloudFolder(), m_compactionFloorBytes);
            mirror.setLogWritten([&] {
                QFile file(log);
                QVERIFY(file.open(QIODevice::ReadOnly));
                carried.append(file.readAll());
            });
            mirror.exportChanges(QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, QTimeZone::utc()));
        }
        QVERIFY(!carried.isEmpty());
        m_b.cloud = QStringLiteral("CloudB");
        open(m_b, QStringLiteral("peer.sqlite"));
        const QString peerCopy = QDir(cloudFolder(m_b)).filePath(QFileInfo(log).fileName());
        QVERIFY(QDir().mkpath(cloudFolder(m_b)));
        for (const QByteArray& state : std::as_const(carried)) {
            QSaveFile copy(peerCopy);
            QVERIFY(copy.open(QIODevice::WriteOnly));
            QCOMPARE(copy.write(state), state.size());
            QVERIFY(copy.commit());
            sync(m_b);
        }
        QCOMPARE(titles(*m_b.context), expected);
    }

    // A line of a newer version whose stamps this version cannot read is neither taken nor
    // passed over: the reading stops before it, for a version that reads it, and says so once.
    void aLineOfANewerVersionWaitsWhereItStands()
    {
        m_b.close();
        const QString peer = uuidText(QUuid::createUuid());
        const auto line = [&](int seq, const char* stamps, const QString& title) {
            return ChangeLogFile::encode({{"seq", QString::number(seq)},
                                          {"origin", peer},
                                          {"stamps", stamps},
                                          {"changes", QJsonArray{itemInsert(uuidText(QUuid::createUuid()), title)}}});
        };
        const QByteArray first = line(1, "hybrid", QStringLiteral("first"));
        const QByteArray third = line(3, "hybrid", QStringLiteral("third"));
        const QString path = QDir(cloudFolder()).filePath(peer + QStringLiteral(".jsonl"));
        const auto place = [&](const QByteArray& second) {
            QSaveFile log(path);
            QVERIFY(log.open(QIODevice::WriteOnly));
            log.write(first + second + third);
            QVERIFY(log.commit());
        };
        place(line(2, "hybrid-2", QStringLiteral("second")));
        {
            LogCapture capture;
            sync(m_a);
            sync(m_a);
            QCOMPARE(sortedState(m_a), QStringList{"first open"});
            const QList<LogCapture::Line> lines = capture.lines();
            QCOMPARE(std::count_if(lines.cbegin(), lines.cend(),
                                   [](const LogCapture::Line& logged) {
                                       return logged.type == QtWarningMsg
                                           && logged.message.contains(QLatin1String("newer version"));
                                   }),
                     1);
        }
        // A version that reads the line finds it where it stood, and the lines after it.
        place(line(2, "hybrid", QStringLiteral("second")));
        sync(m_a);
        QCOMPARE(sortedState(m_a), (QStringList{"first open", "second open", "third open"}));
    }

    // The changes of an object in a log: its records' values and stamps as the lines hold them.
    static QList<QJsonObject> changesOf(const QString& log, const QString& id)
    {
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<QJsonObject> found;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const auto record = ChangeLogFile::decode(line);
            for (const QJsonValue& change : record ? record->value("changes").toArray() : QJsonArray()) {
                if (change.toObject().value("id").toString() == id)
                    found.append(change.toObject());
            }
        }
        return found;
    }

    // Values of attributes a newer version added are kept with their stamps, the later stamp
    // winning, and a log written anew carries them on, which a store of this version reads too.
    void valuesOfAttributesOfANewerVersionOutliveALogWrittenAnew()
    {
        m_b.close();
        const QString item = uuidText(QUuid::createUuid());
        const QJsonObject priority{{"level", 3}, {"tags", QJsonArray{"home", "soon"}}};
        const auto stampAt = [](qint64 ms) {
            return QString::number(HybridClock::fromMilliseconds(1'700'000'000'000 + ms));
        };
        const auto placeLog = [&](const QString& peer, const QList<QJsonObject>& changes) {
            QFile log(QDir(cloudFolder()).filePath(peer + QStringLiteral(".jsonl")));
            QVERIFY(log.open(QIODevice::WriteOnly));
            for (qsizetype seq = 0; seq < changes.size(); ++seq)
                log.write(ChangeLogFile::encode({{"seq", QString::number(seq + 1)},
                                                 {"origin", peer},
                                                 {"stamps", "hybrid"},
                                                 {"changes", QJsonArray{changes.at(seq)}}}));
        };
        QJsonObject inserted = itemInsert(item, QStringLiteral("from a newer version"));
        QJsonObject values = inserted.value("values").toObject();
        values.insert("priority", priority);
        inserted.insert("values", values);
        const QString newer = uuidText(QUuid::createUuid());
        placeLog(newer,
                 {inserted,
                  {{"entity", "Item"},
                   {"id", item},
                   {"type", "update"},
                   {"stamp", stampAt(1000)},
                   {"values", QJsonObject{{"mood", "calm"}, {"done", true}}}}});
        const QString older = uuidText(QUuid::createUuid());
        placeLog(older,
                 {{{"entity", "Item"},
                   {"id", item},
                   {"type", "update"},
                   {"stamp", stampAt(800)},
                   {"values", QJsonObject{{"mood", "stormy"}}}}});
        saveItem(*m_a.context, QStringLiteral("own"));
        sync(m_a);
        QVERIFY(QFile::remove(logPath(m_a)));
        sync(m_a);
        QVERIFY(writtenAnew(m_a));
        const QList<QJsonObject> written = changesOf(logPath(m_a), item);
        QCOMPARE(written.size(), 1);
        const QJsonObject state = written.first();
        QCOMPARE(state.value("values").toObject().value("priority"), QJsonValue(priority));
        QCOMPARE(state.value("values").toObject().value("mood"), QJsonValue("calm"));
        QCOMPARE(state.value("values").toObject().value("done"), QJsonValue(true));
        const QJsonObject carried = state.value("carried").toObject();
        QCOMPARE(carried.value("mood").toObject().value("stamp"), QJsonValue(stampAt(1000)));
        QCOMPARE(carried.value("mood").toObject().value("origin"), QJsonValue(newer));
        QCOMPARE(carried.value("priority").toObject().value("stamp"), QJsonValue(stampAt(500)));
        // A store of this version that learns the object from that log alone keeps them too.
        for (const QString& peer : {newer, older})
            QVERIFY(QFile::remove(QDir(cloudFolder()).filePath(peer + QStringLiteral(".jsonl"))));
        open(m_b, QStringLiteral("joining.sqlite"));
        sync(m_b);
        QCOMPARE(sortedState(m_b), (QStringList{"from a newer version done", "own open"}));
        saveItem(*m_b.context, QStringLiteral("joined"));
        sync(m_b);
        QVERIFY(QFile::remove(logPath(m_b)));
        sync(m_b);
        const QList<QJsonObject> carriedOn = changesOf(logPath(m_b), item);
        QCOMPARE(carriedOn.size(), 1);
        QCOMPARE(carriedOn.first().value("values").toObject().value("priority"), QJsonValue(priority));
        QCOMPARE(carriedOn.first().value("carried").toObject().value("mood"), carried.value("mood"));
    }

    // An installation that has written nothing for a month (gone for good, or the store of a
    // restored backup) keeps its log only until every installation that still writes has
    // imported its changes; one that joins later learns them all the same, and the silent one,
    // should it write again after all, writes its log anew.
    void aLogNoInstallationWritesIsFoldedAwayOnceEveryWriterReadIt_data()
    {
        QTest::addColumn<int>("silentDays");
        QTest::addColumn<int>("daysUsed");         // days the folding store was used on since it read the log
        QTest::addColumn<bool>("writerRead");      // the other writer imported it before it fell silent
        QTest::addColumn<bool>("lastLineAnswers"); // it ends in a line that only says what it imported
        QTest::addColumn<bool>("folded");
        QTest::newRow("silent a month, read by every writer") << 31 << 30 << true << false << true;
        QTest::newRow("silent less than a month") << 29 << 30 << true << false << false;
        QTest::newRow("silent a month by the clock, used on fewer days since") << 31 << 29 << true << false << false;
        QTest::newRow("silent a year by the clock, used on one day since") << 365 << 1 << true << false << false;
        QTest::newRow("a writer has not read it") << 31 << 30 << false << false << false;
        QTest::newRow("a writer has not read its last line, which holds no change") << 31 << 30 << true << true << true;
    }
    void aLogNoInstallationWritesIsFoldedAwayOnceEveryWriterReadIt()
    {
        QFETCH(int, silentDays);
        QFETCH(int, daysUsed);
        QFETCH(bool, writerRead);
        QFETCH(bool, lastLineAnswers);
        QFETCH(bool, folded);
        QStringList expected{QStringLiteral("from B"), QStringLiteral("from C")};
        saveItem(*m_b.context, expected.at(0));
        sync(m_b);
        Side silent;
        open(silent, QStringLiteral("C.sqlite"));
        saveItem(*silent.context, expected.at(1), 1);
        sync(silent);
        const QString log = logPath(silent);
        if (writerRead)
            sync(m_b);
        if (lastLineAnswers) {
            expected.append(QStringLiteral("from A"));
            saveItem(*m_a.context, expected.constLast(), 2);
            sync(m_a);
            sync(silent);
        }
        silent.close();
        sync(m_a);
        for (int day = 1; day < daysUsed; ++day) {
            m_a.clock = day * 24LL * 60 * 60 * 1000;
            sync(m_a);
            QVERIFY(QFile::exists(log));
        }
        m_a.clock = daysUsed * 24LL * 60 * 60 * 1000;
        {
            QFile file(log);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QDateTime now = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + m_a.clock, QTimeZone::utc());
            QVERIFY(file.setFileTime(now.addDays(-silentDays), QFileDevice::FileModificationTime));
        }
        sync(m_a);
        QCOMPARE(QFile::exists(log), !folded);
        if (!folded)
            return;
        open(silent, QStringLiteral("C.sqlite"));
        expected.append(QStringLiteral("from C again"));
        saveItem(*silent.context, expected.constLast(), 3);
        sync(silent);
        QVERIFY(QFile::exists(log));
        silent.close();
        Side joining;
        open(joining, QStringLiteral("D.sqlite"));
        sync(joining);
        expected.sort();
        QStringList found = titles(*joining.context);
        found.sort();
        QCOMPARE(found, expected);
        joining.close();
    }

    // A clock set a month or a year ahead, for one save or for good, neither takes the logs of
    // installations that are only closed for given up nor drops a delete they have yet to
    // read: a closed peer that comes back loses the to-do deleted meanwhile, and the exchange
    // ends. The logs' times are the writers' clocks, as a file-sync tool keeps them.
    void aClockSetAheadLosesNoDelete_data()
    {
        QTest::addColumn<int>("daysAhead");
        QTest::addColumn<bool>("putRight");
        QTest::newRow("a month ahead, held") << 31 << false;
        QTest::newRow("a month ahead, put right") << 31 << true;
        QTest::newRow("a year ahead, held") << 365 << false;
        QTest::newRow("a year ahead, put right") << 365 << true;
    }
    void aClockSetAheadLosesNoDelete()
    {
        QFETCH(int, daysAhead);
        QFETCH(bool, putRight);
        constexpr qint64 day = 24LL * 60 * 60 * 1000;
        const QDateTime base = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, QTimeZone::utc());
        const QUuid deleted = saveItem(*m_a.context, QStringLiteral("deleted while C was away"), 0);
        saveItem(*m_a.context, QStringLiteral("kept"), 1);
        Side peer;
        open(peer, QStringLiteral("C.sqlite"));
        syncBoth();
        sync(peer);
        QCOMPARE(titles(*peer.context), (QStringList{"deleted while C was away", "kept"}));
        peer.close();
        write(m_b, 1000, [&](ManagedObjectContext& c) { c.deleteObject(c.fetch(withId(deleted)).first()); });
        sync(m_b);
        sync(m_a);
        m_b.close();
        const auto ageLogs = [&](const QDateTime& at) {
            for (const QFileInfo& log : QDir(cloudFolder()).entryInfoList({QStringLiteral("*.jsonl")})) {
                QFile file(log.filePath());
                QVERIFY(file.open(QIODevice::ReadOnly));
                QVERIFY(file.setFileTime(at, QFileDevice::FileModificationTime));
            }
        };
        ageLogs(base);
        m_a.clock = daysAhead * day;
        saveItem(*m_a.context, QStringLiteral("saved with the clock ahead"), 2);
        sync(m_a);
        QCOMPARE(QDir(cloudFolder()).entryList({QStringLiteral("*.jsonl")}).size(), 3);
        if (putRight)
            m_a.clock = 2000;
        open(peer, QStringLiteral("C.sqlite"));
        peer.clock = 3000;
        QByteArrayList logs;
        for (int round = 0; round < 6; ++round) {
            sync(peer);
            sync(m_a);
            QByteArrayList now;
            for (const QFileInfo& log :
                 QDir(cloudFolder()).entryInfoList({QStringLiteral("*.jsonl")}, QDir::Files, QDir::Name)) {
                QFile file(log.filePath());
                QVERIFY(file.open(QIODevice::ReadOnly));
                now.append(log.fileName().toUtf8() + ' ' + QByteArray::number(file.size()));
            }
            if (round >= 3)
                QCOMPARE(now, logs); // nothing more to say
            logs = now;
        }
        QCOMPARE(sortedState(peer), (QStringList{"kept open", "saved with the clock ahead open"}));
        QCOMPARE(sortedState(m_a), sortedState(peer));
        Side joining;
        open(joining, QStringLiteral("D.sqlite"));
        sync(joining);
        QCOMPARE(sortedState(joining), sortedState(peer));
        joining.close();
        peer.close();
    }

    // A sync tool delivers an older copy of a peer's log, shorter than what was read of it, and
    // the log grows again with lines past those read: they arrive.
    void aPeerLogThatGotShorterIsReadAgain_data()
    {
        QTest::addColumn<bool>("writtenAnew");   // the log starts with the header of its generation
        QTest::addColumn<bool>("pastTheOldEnd"); // it grows again past where the reading stood
        QTest::addColumn<bool>("readShorter");   // read while shorter, else only once grown again
        QTest::newRow("never written anew, grown less than was read") << false << false << true;
        QTest::newRow("never written anew, grown past what was read") << false << true << true;
        QTest::newRow("written anew, grown less than was read") << true << false << true;
        QTest::newRow("written anew, grown past what was read") << true << true << true;
        QTest::newRow("grown past what was read before it is read") << false << true << false;
        QTest::newRow("written anew, grown past what was read before it is read") << true << true << false;
    }
    void aPeerLogThatGotShorterIsReadAgain()
    {
        QFETCH(bool, writtenAnew);
        QFETCH(bool, pastTheOldEnd);
        QFETCH(bool, readShorter);
        m_b.close();
        const QString peer = uuidText(QUuid::createUuid());
        const auto line = [&](int seq, const QString& title) {
            return ChangeLogFile::encode({{"seq", QString::number(seq)},
                                          {"origin", peer},
                                          {"stamps", "hybrid"},
                                          {"changes", QJsonArray{itemInsert(uuidText(QUuid::createUuid()), title)}}});
        };
        const QByteArray head = writtenAnew
            ? ChangeLogFile::encode({{"origin", peer}, {"generation", uuidText(QUuid::createUuid())}, {"bytes", "0"}})
            : QByteArray();
        const QByteArray older = head + line(1, QStringLiteral("first"));
        const QString log = QDir(cloudFolder()).filePath(peer + QStringLiteral(".jsonl"));
        const auto put = [&](const QByteArray& bytes) {
            QFile file(log);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        };
        put(older + line(2, QStringLiteral("second")) + line(3, QStringLiteral("third")));
        sync(m_a);
        QStringList expected{QStringLiteral("first open"), QStringLiteral("second open"), QStringLiteral("third open")};
        QCOMPARE(sortedState(m_a), expected);
        QByteArray grown = older;
        // Longer than the lines they follow on, so that the old end falls within one of them.
        for (int seq = 4; seq <= (pastTheOldEnd ? 7 : 4); ++seq) {
            const QString title = QStringLiteral("written %1 after the older copy came").arg(seq);
            grown += line(seq, title);
            expected.append(title + QStringLiteral(" open"));
        }
        if (readShorter) {
            put(older);
            sync(m_a);
        }
        put(grown);
        sync(m_a);
        expected.sort();
        QCOMPARE(sortedState(m_a), expected);
    }

    void concurrentListEditsLeaveTheSameWholeListsOnBothSides_data()
    {
        // "<side> insert <title> <day> <position>", "<side> delete <title>", "<side> move <title>
        // <day> <position>" (a new object of the same identity, as a to-do moved to the other
        // list); day "d" or "-" for the undated list. A writes before B.
        QTest::addColumn<QStringList>("steps");
        // "<day>: <titles in order>" of each list; "(a b)": those two in either order, as two
        // put into one gap at once stand in the order of their keys, which their ids tell.
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("both put a new one at the top")
            << QStringList{"A insert a d 0", "B insert b d 0"} << QStringList{"d: (a b) p q", "-: s"};
        QTest::newRow("both move one to the top of the undated list")
            << QStringList{"A move p - 0", "B move q - 0"} << QStringList{"-: (p q) s"};
        QTest::newRow("one deletes the top, the other puts a new one there")
            << QStringList{"A delete p", "B insert b d 0"} << QStringList{"d: b q", "-: s"};
        QTest::newRow("both move the last one up")
            << QStringList{"A move q d 0", "B move q d 0"} << QStringList{"d: q p", "-: s"};
    }
    void concurrentListEditsLeaveTheSameWholeListsOnBothSides()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        const QDateTime day(QDate(2026, 3, 27), QTime(9, 0));
        const auto dayOf = [&](const QString& word) { return word == QLatin1String("d") ? QVariant(day) : QVariant(); };
        QHash<QString, QUuid> ids;
        const auto insert = [&](Side& side, const QString& title, const QVariant& due, qsizetype position) {
            ids.insert(title, insertTask(side, title, due, position));
        };
        insert(m_a, QStringLiteral("p"), day, 0);
        insert(m_a, QStringLiteral("q"), day, 1);
        insert(m_a, QStringLiteral("s"), QVariant(), 0);
        syncBoth();
        for (const QString& step : std::as_const(steps)) {
            const QStringList words = step.split(QLatin1Char(' '));
            Side& side = words.at(0) == QLatin1String("A") ? m_a : m_b;
            side.clock = words.at(0) == QLatin1String("A") ? 1000 : 2000;
            if (words.at(1) == QLatin1String("insert")) {
                insert(side, words.at(2), dayOf(words.at(3)), words.at(4).toLongLong());
                continue;
            }
            side.context->performAndWait([&] {
                OrderedTasks lists(*side.context);
                const auto task = side.context->fetch(withId(ids.value(words.at(2)), QStringLiteral("Task"))).first();
                lists.take(task);
                side.context->deleteObject(task);
                if (words.at(1) == QLatin1String("move")) {
                    auto moved = side.context->insertNewObject(QStringLiteral("Task"));
                    for (const QString& key : {QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("done")})
                        moved->setValue(key, task->value(key));
                    moved->setValue(QStringLiteral("due"), dayOf(words.at(3)));
                    lists.put(moved, words.at(4).toLongLong());
                }
                lists.number();
                side.context->save();
            });
        }
        syncBoth();
        syncBoth();
        const QStringList lists = taskLists(m_a, day.date());
        QCOMPARE(taskLists(m_b, day.date()), lists);
        // Each way the pairs in either order may stand.
        QStringList allowed{expected.join(QLatin1Char(';'))};
        static const QRegularExpression eitherOrder(QStringLiteral("\\((\\w+) (\\w+)\\)"));
        for (qsizetype i = 0; i < allowed.size();) {
            const QRegularExpressionMatch pair = eitherOrder.match(allowed.at(i));
            if (!pair.hasMatch()) {
                ++i;
                continue;
            }
            const QString text = allowed.takeAt(i);
            for (const QString& order : {pair.captured(1) + QLatin1Char(' ') + pair.captured(2),
                                         pair.captured(2) + QLatin1Char(' ') + pair.captured(1)})
                allowed.append(QString(text).replace(pair.capturedStart(), pair.capturedLength(), order));
        }
        QVERIFY2(allowed.contains(lists.join(QLatin1Char(';'))), qPrintable(lists.join(QLatin1Char(';'))));
        QCOMPARE(brokenLists(m_a), QStringList());
        QCOMPARE(brokenLists(m_b), QStringList());
    }

    void concurrentReordersKeepEveryMove_data()
    {
        // "<side> <title> <position>": the side moves the Task to that position of its list, as
        // a drag does, "<side> <title> <position> none" to that position of the list of Tasks
        // without a day, as a new object, "... none edited" as the same, "... day" as a new
        // object within its day, "... day edited" as the same at another time of the day;
        // "sync": both sides exchange. B's moves are later than A's. The
        // lists: "d" the day's, "-" that of none.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one moved down, another to the top")
            << QStringList{"A a 4", "B f 0"} << QStringLiteral("d: f b c d e a");
        QTest::newRow("one moved to the end, another up")
            << QStringList{"A c 5", "B d 1"} << QStringLiteral("d: a d b e f c");
        QTest::newRow("the same one moved on both sides: the later move")
            << QStringList{"A c 5", "B c 0"} << QStringLiteral("d: c a b d e f");
        // A put a and b at the end, B put f at the top.
        QTest::newRow("two moves on one side, one on the other")
            << QStringList{"A a 5", "A b 5", "B f 0"} << QStringLiteral("d: f c d e a b");
        QTest::newRow("a move after the other side's was seen")
            << QStringList{"A a 4", "sync", "B e 0"} << QStringLiteral("d: e b c d a f");
        QTest::newRow("moves in turn on one side")
            << QStringList{"A a 5", "A b 5", "A a 0"} << QStringLiteral("d: a c d e f b");
        QTest::newRow("moved back where it was, then moved on the other side")
            << QStringList{"A a 3", "sync", "A a 0", "B b 5"} << QStringLiteral("d: a c d e f b");
        // The later move decides where the Task stands, its list and its place there, whether it
        // is a move within a list or to another, as a new object or as an edit ("edited": the
        // object stays, its day changes, as when a to-do's date is set).
        QTest::newRow("moved to another list, then within the list it left on the other side")
            << QStringList{"A b 0 none", "sync", "A c 1 none", "B c 0"} << QStringLiteral("d: c a d e f; -: b");
        QTest::newRow("moved to another list on both sides, the later by an edit")
            << QStringList{"A b 0 none", "sync", "A c 0 none", "B c 1 none edited"}
            << QStringLiteral("d: a d e f; -: b c");
        QTest::newRow("moved to another list, then as a new object within the list it left")
            << QStringList{"A c 0 none", "B c 4 day"} << QStringLiteral("d: a b d e c f");
        QTest::newRow("moved to another list, then given another time of its day where it stood")
            << QStringList{"A c 0 none", "B c 2 day edited"} << QStringLiteral("d: a b c d e f");
        // B moves b down past c, which leaves the keys of b and c out of order: the save gives
        // b its new key, not c, which A moved meanwhile and B did not.
        QTest::newRow("moved to another list, while the other side moves its neighbour past it")
            << QStringList{"A c 0 none", "B b 2"} << QStringLiteral("d: a b d e f; -: c");
        QTest::newRow("moved to another list by an edit, while the other side moves its neighbour past it")
            << QStringList{"A c 0 none edited", "B b 2"} << QStringLiteral("d: a b d e f; -: c");
        QTest::newRow("moved to another list, while the other side moves its neighbour up past it")
            << QStringList{"A c 0 none", "B d 2"} << QStringLiteral("d: a b d e f; -: c");
    }
    void concurrentReordersKeepEveryMove()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        const QDateTime day(QDate(2026, 3, 27), QTime(9, 0));
        const QHash<QString, QUuid> ids = insertTasks(day, {"a", "b", "c", "d", "e", "f"});
        syncBoth();
        for (qsizetype step = 0; step < steps.size(); ++step) {
            const QStringList words = steps.at(step).split(QLatin1Char(' '));
            if (words.first() == QLatin1String("sync")) {
                syncBoth();
                continue;
            }
            Side& side = words.at(0) == QLatin1String("A") ? m_a : m_b;
            side.clock = (words.at(0) == QLatin1String("A") ? 1000 : 2000) + step * 10;
            side.context->performAndWait([&] {
                OrderedTasks lists(*side.context);
                const auto task = side.context->fetch(withId(ids.value(words.at(1)), QStringLiteral("Task"))).first();
                lists.take(task);
                if (words.size() > 4) {
                    const QDateTime due = task->value(QStringLiteral("due")).toDateTime();
                    task->setValue(QStringLiteral("due"),
                                   words.at(3) == QLatin1String("day") ? QVariant(due.addSecs(60)) : QVariant());
                    lists.put(task, words.at(2).toLongLong());
                } else if (words.size() > 3) {
                    auto moved = side.context->insertNewObject(QStringLiteral("Task"));
                    for (const QString& key : {QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("done")})
                        moved->setValue(key, task->value(key));
                    if (words.at(3) == QLatin1String("day"))
                        moved->setValue(QStringLiteral("due"), task->value(QStringLiteral("due")));
                    side.context->deleteObject(task);
                    lists.put(moved, words.at(2).toLongLong());
                } else {
                    lists.put(task, words.at(2).toLongLong());
                }
                lists.number();
                side.context->save();
            });
        }
        syncBoth();
        syncBoth();
        QCOMPARE(taskLists(m_a, day.date()).join(QStringLiteral("; ")), expected);
        QCOMPARE(taskLists(m_b, day.date()).join(QStringLiteral("; ")), expected);
        QCOMPARE(brokenLists(m_a), QStringList());
        QCOMPARE(brokenLists(m_b), QStringList());
    }

    // A move within a list writes where the to-do stands, not its time: a time given on the
    // other side meanwhile within the day stays, however late the move, and so does the move;
    // a move to another list on the other side yields to the later move within this one.
    void aMoveWithinItsListKeepsATimeGivenMeanwhile_data()
    {
        QTest::addColumn<QVariant>("givenOnB");
        QTest::addColumn<QVariant>("expected");
        const QDateTime day(QDate(2026, 3, 27), QTime(9, 0));
        QTest::newRow("another time of the day") << QVariant(day.addSecs(60)) << QVariant(day.addSecs(60));
        QTest::newRow("another day") << QVariant(day.addDays(1)) << QVariant(day);
        QTest::newRow("no day") << QVariant() << QVariant(day);
    }
    void aMoveWithinItsListKeepsATimeGivenMeanwhile()
    {
        QFETCH(QVariant, givenOnB);
        QFETCH(QVariant, expected);
        const QDateTime day(QDate(2026, 3, 27), QTime(9, 0));
        const QHash<QString, QUuid> ids = insertTasks(day, {"a", "b", "c", "d", "e", "f"});
        syncBoth();
        const auto taskC = [&](Side& side) {
            return side.context->fetch(withId(ids.value(QStringLiteral("c")), QStringLiteral("Task"))).first();
        };
        m_b.clock = 1000;
        m_b.context->performAndWait([&] {
            OrderedTasks lists(*m_b.context);
            const auto task = taskC(m_b);
            lists.take(task);
            task->setValue(QStringLiteral("due"), givenOnB);
            lists.put(task, 0);
            lists.number();
            m_b.context->save();
        });
        m_a.clock = 2000;
        m_a.context->performAndWait([&] {
            OrderedTasks lists(*m_a.context);
            const auto task = taskC(m_a);
            lists.take(task);
            lists.put(task, 0);
            lists.number();
            m_a.context->save();
        });
        syncBoth();
        syncBoth();
        for (Side* side : {&m_a, &m_b}) {
            QCOMPARE(taskLists(*side, day.date()).join(QStringLiteral("; ")), QStringLiteral("d: c a b d e f"));
            const auto context = configuredContext(*side->container);
            context->performAndWait([&] {
                const auto task =
                    context->fetch(withId(ids.value(QStringLiteral("c")), QStringLiteral("Task"))).first();
                QCOMPARE(task->value(QStringLiteral("due")), expected);
            });
            QCOMPARE(brokenLists(*side), QStringList());
        }
    }

    // A moves a to-do to another list on what it read before B's move of it to a new object came
    // in: A's move is the later, and the to-do stands where A put it in that list, not where a
    // key from the list it left would put it.
    void aMoveToAnotherListOfAStaleReadStandsWhereItWasPut_data()
    {
        QTest::addColumn<qsizetype>("position");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first") << qsizetype(0) << QStringLiteral("d: a b d e f; -: c g h");
        QTest::newRow("between") << qsizetype(1) << QStringLiteral("d: a b d e f; -: g c h");
        QTest::newRow("last") << qsizetype(2) << QStringLiteral("d: a b d e f; -: g h c");
    }
    void aMoveToAnotherListOfAStaleReadStandsWhereItWasPut()
    {
        QFETCH(qsizetype, position);
        QFETCH(QString, expected);
        const QDateTime day(QDate(2026, 3, 27), QTime(9, 0));
        const QHash<QString, QUuid> ids = insertTasks(day, {"a", "b", "c", "d", "e", "f"});
        insertTasks(QVariant(), {"g", "h"});
        syncBoth();
        const auto taskC = [&](ManagedObjectContext& context) {
            return context.fetch(withId(ids.value(QStringLiteral("c")), QStringLiteral("Task"))).first();
        };
        m_b.clock = 1000;
        m_b.context->performAndWait([&] {
            OrderedTasks lists(*m_b.context);
            const auto task = taskC(*m_b.context);
            lists.take(task);
            auto moved = m_b.context->insertNewObject(QStringLiteral("Task"));
            for (const QString& key :
                 {QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("done"), QStringLiteral("due")})
                moved->setValue(key, task->value(key));
            m_b.context->deleteObject(task);
            lists.put(moved, 4);
            lists.number();
            m_b.context->save();
        });
        sync(m_b);
        const QString bLog = logPath(m_b);
        QVERIFY(QFile::rename(bLog, bLog + QStringLiteral(".away"))); // not carried to A yet
        m_a.clock = 2000;
        m_a.context->performAndWait([&] {
            OrderedTasks lists(*m_a.context);
            const auto task = taskC(*m_a.context);
            QVERIFY(QFile::rename(bLog + QStringLiteral(".away"), bLog));
            sync(m_a);
            lists.take(task);
            task->setValue(QStringLiteral("due"), QVariant());
            lists.put(task, position);
            lists.number();
            m_a.context->save();
        });
        syncBoth();
        syncBoth();
        for (Side* side : {&m_a, &m_b}) {
            QCOMPARE(taskLists(*side, day.date()).join(QStringLiteral("; ")), expected);
            QCOMPARE(brokenLists(*side), QStringList());
        }
    }

    // Two to-dos put into one gap on both sides at once get keys of their own, which the imports
    // leave as they are: each stands where its move put it, in an order both sides read alike,
    // and no side gives either a key of its own making that a later move could be placed
    // against while the other side gives another.
    void toDosPutIntoOneGapOnBothSidesKeepTheKeysTheirMovesGave()
    {
        const QDateTime day(QDate(2026, 3, 27), QTime(9, 0));
        const QHash<QString, QUuid> ids = insertTasks(day, {"a", "b", "c", "d", "e", "f"});
        syncBoth();
        const auto keyOf = [&](Side& side, const QString& title) {
            QString key;
            side.context->performAndWait([&] {
                key = side.context->fetch(withId(ids.value(title), QStringLiteral("Task")))
                          .first()
                          ->value(QStringLiteral("placeKey"))
                          .toString();
            });
            return key;
        };
        // Each between d and e, before the other side's move is seen.
        const auto putBetweenDAndE = [&](Side& side, const QString& title, qsizetype position) {
            side.context->performAndWait([&] {
                OrderedTasks lists(*side.context);
                const auto task = side.context->fetch(withId(ids.value(title), QStringLiteral("Task"))).first();
                lists.take(task);
                lists.put(task, position);
                lists.number();
                side.context->save();
            });
            return keyOf(side, title);
        };
        const QString aKey = putBetweenDAndE(m_a, QStringLiteral("a"), 3);
        const QString fKey = putBetweenDAndE(m_b, QStringLiteral("f"), 4);
        QVERIFY(aKey != fKey);
        syncBoth();
        syncBoth();
        const QString expected = aKey < fKey ? QStringLiteral("d: b c d a f e") : QStringLiteral("d: b c d f a e");
        for (Side* side : {&m_a, &m_b}) {
            QCOMPARE(keyOf(*side, QStringLiteral("a")), aKey);
            QCOMPARE(keyOf(*side, QStringLiteral("f")), fKey);
            QCOMPARE(taskLists(*side, day.date()).join(QStringLiteral("; ")), expected);
            QCOMPARE(brokenLists(*side), QStringList());
        }
    }

    // Two stores in different zones, each writing Plans, whose days are told in their own
    // zones, to the top of its day's list: after the exchange both hold the same days and the
    // same whole lists, each side's order kept, and a reorder on each side at once keeps both.
    void zonedListsAreTheSameOnBothSides_data() { addZonePairs(); }
    void zonedListsAreTheSameOnBothSides()
    {
        QFETCH(QByteArray, zoneA);
        QFETCH(QByteArray, zoneB);
        QFETCH(QDate, day);
        const auto unpin = zoneRestoredAtEnd();
        const auto exchangeInZones = [&] {
            pinTimeZone(zoneA);
            sync(m_a);
            pinTimeZone(zoneB);
            sync(m_b);
            pinTimeZone(zoneA);
            sync(m_a);
        };
        m_a.clock = 1000;
        for (const char* title : {"a3", "a2", "a1"})
            placePlan(m_a, zoneA, QString::fromLatin1(title), day);
        m_b.clock = 2000;
        placePlan(m_b, zoneB, QStringLiteral("b-before"), day.addDays(-1));
        for (const char* title : {"b2", "b1"})
            placePlan(m_b, zoneB, QString::fromLatin1(title), day);
        exchangeInZones();

        const QStringList titles = planTitles(m_a, zoneA, day);
        QCOMPARE(titles.size(), 5);
        QVERIFY(titles.indexOf("a1") < titles.indexOf("a2") && titles.indexOf("a2") < titles.indexOf("a3"));
        QVERIFY(titles.indexOf("b1") < titles.indexOf("b2"));
        for (Side* side : {&m_a, &m_b}) {
            const QByteArray& zone = side == &m_a ? zoneA : zoneB;
            QCOMPARE(planList(*side, zone, day), numbered(titles));
            QCOMPARE(planList(*side, zone, day.addDays(-1)), numbered({"b-before"}));
        }

        // At the same time A moves the last to the top, B the second to the end.
        m_a.clock = 3000;
        movePlan(m_a, zoneA, day, 4, 0);
        m_b.clock = 4000;
        movePlan(m_b, zoneB, day, 1, 4);
        exchangeInZones();
        const QStringList after = planTitles(m_a, zoneA, day);
        QCOMPARE(after.first(), titles.last());
        QCOMPARE(after.last(), titles.at(1));
        QCOMPARE(planList(m_a, zoneA, day), numbered(after));
        QCOMPARE(planList(m_b, zoneB, day), numbered(after));
    }

    // A fetch of a day finds the Plans whose due falls on it in their own zones, each store
    // telling the days as it writes a Plan's due or zone: its own saves, and the merges of
    // the other side's, also where the due came from one side and the zone from the other.
    void aDaysFetchFindsThePlansOfTheDayAfterEveryWrite()
    {
        const auto unpin = zoneRestoredAtEnd();
        pinTimeZone("Europe/Berlin");
        const QDate day(2026, 12, 20);
        // 8:00 on the 21st in Seoul, 15:00 on the 20th in Los Angeles.
        const QDateTime due(day, QTime(23, 0), QTimeZone::utc());
        const auto plan = [](ManagedObjectContext& context) {
            return context.fetch(FetchRequest(QStringLiteral("Plan"))).first();
        };
        write(m_a, 1000, [&](ManagedObjectContext& context) {
            auto made = context.insertNewObject(QStringLiteral("Plan"));
            made->setValue(QStringLiteral("id"), QUuid::createUuid());
            made->setValue(QStringLiteral("title"), QStringLiteral("p"));
            made->setValue(QStringLiteral("due"), due);
            made->setValue(QStringLiteral("zone"), QStringLiteral("Asia/Seoul"));
        });
        syncBoth();
        // The day the Plan is on as its values tell it, and each fetch finding it there alone.
        const auto dayOfPlan = [&](Side& side) {
            QDate on;
            side.context->performAndWait([&] {
                const auto held = plan(*side.context);
                on = ZonedDay::of(held->value(QStringLiteral("due")).toDateTime(),
                                  held->value(QStringLiteral("zone")).toString());
            });
            return on;
        };
        const auto expectOn = [&](Side& side, QDate on) {
            QCOMPARE(dayOfPlan(side), on);
            for (QDate each = day.addDays(-1); each <= day.addDays(4); each = each.addDays(1))
                QCOMPARE(plansFetched(*side.context, each), each == on ? QStringList{"p"} : QStringList());
        };
        expectOn(m_a, day.addDays(1));
        expectOn(m_b, day.addDays(1));

        // An unsaved due is read where it takes the Plan.
        m_a.context->performAndWait([&] { plan(*m_a.context)->setValue(QStringLiteral("due"), due.addDays(1)); });
        QCOMPARE(plansFetched(*m_a.context, day.addDays(2)), QStringList{"p"});
        QCOMPARE(plansFetched(*m_a.context, day.addDays(1)), QStringList());
        m_a.context->performAndWait([&] { m_a.context->rollback(); });
        expectOn(m_a, day.addDays(1));

        // A puts it a day later; then B, having taken that, puts it into Los Angeles: the due
        // A wrote and the zone B wrote make 15:00 on the 21st there.
        write(m_a, 2000,
              [&](ManagedObjectContext& context) { plan(context)->setValue(QStringLiteral("due"), due.addDays(1)); });
        expectOn(m_a, day.addDays(2));
        syncBoth();
        expectOn(m_b, day.addDays(2));
        write(m_b, 3000, [&](ManagedObjectContext& context) {
            plan(context)->setValue(QStringLiteral("zone"), QStringLiteral("America/Los_Angeles"));
        });
        expectOn(m_b, day.addDays(1));
        syncBoth();
        expectOn(m_a, day.addDays(1));

        // Both at once: A a day later again, B back into Seoul. The sides end on one day.
        write(m_a, 4000,
              [&](ManagedObjectContext& context) { plan(context)->setValue(QStringLiteral("due"), due.addDays(2)); });
        write(m_b, 4000, [&](ManagedObjectContext& context) {
            plan(context)->setValue(QStringLiteral("zone"), QStringLiteral("Asia/Seoul"));
        });
        expectOn(m_a, day.addDays(2));
        expectOn(m_b, day.addDays(2));
        syncBoth();
        const QDate merged = dayOfPlan(m_a);
        expectOn(m_a, merged);
        expectOn(m_b, merged);
    }

    // A store of before the kept days, read as it is when opened only to read, and given
    // them when opened to write; a Plan without a zone is on a day of the local zone, which
    // the store tells again once it opens in another.
    void aStoreOfBeforeTheKeptDaysReadsItsDays()
    {
        const auto unpin = zoneRestoredAtEnd();
        pinTimeZone("Europe/Berlin");
        const QDate day(2026, 12, 20);
        // 0:30 on the 21st in Berlin, 15:30 on the 20th in Los Angeles, 8:30 on the 21st in Seoul.
        const QDateTime due(day, QTime(23, 30), QTimeZone::utc());
        write(m_a, 1000, [&](ManagedObjectContext& context) {
            for (const char* title : {"local", "seoul"}) {
                auto made = context.insertNewObject(QStringLiteral("Plan"));
                made->setValue(QStringLiteral("id"), QUuid::createUuid());
                made->setValue(QStringLiteral("title"), QString::fromLatin1(title));
                made->setValue(QStringLiteral("due"), due);
                if (qstrcmp(title, "seoul") == 0)
                    made->setValue(QStringLiteral("zone"), QStringLiteral("Asia/Seoul"));
            }
        });
        const QString file = QStringLiteral("A.sqlite");
        m_b.close();
        m_a.close();
        const auto dropDays = [&] {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(m_home->filePath(file)).constData(), &db), SQLITE_OK);
            QCOMPARE(sqlite3_exec(db, "DROP INDEX Z_Plan_Z_DAY; ALTER TABLE Plan DROP COLUMN Z_DAY", nullptr, nullptr,
                                  nullptr),
                     SQLITE_OK);
            sqlite3_close(db);
        };
        dropDays();
        {
            const auto reader = loadedContainer(m_home->filePath(file), {.history = false, .readOnly = true});
            const auto context = configuredContext(*reader);
            QCOMPARE(plansFetched(*context, day), QStringList());
            QCOMPARE(plansFetched(*context, day.addDays(1)), (QStringList{"local", "seoul"}));
        }
        open(m_a, file);
        QCOMPARE(plansFetched(*m_a.context, day), QStringList());
        QCOMPARE(plansFetched(*m_a.context, day.addDays(1)), (QStringList{"local", "seoul"}));
        QCOMPARE(numberFrom(m_home->filePath(file), "SELECT count(*) FROM Plan WHERE Z_DAY IS NULL"), 0);
        m_a.close();
        pinTimeZone("America/Los_Angeles");
        open(m_a, file);
        QCOMPARE(plansFetched(*m_a.context, day), QStringList{"local"});
        QCOMPARE(plansFetched(*m_a.context, day.addDays(1)), QStringList{"seoul"});
    }

    // The program stopped during an import, after transactions that left a list out of order
    // and before the last, which puts lists in order and records how far the log was read:
    // reading the log again finds nothing new to merge and still puts the lists in order.
    void anImportReadAgainAfterAStopPutsTheListsInOrder()
    {
        m_b.context->performAndWait([&] {
            OrderedTasks lists(*m_b.context);
            for (const QString& title : {QStringLiteral("p"), QStringLiteral("q"), QStringLiteral("s")}) {
                auto task = m_b.context->insertNewObject(QStringLiteral("Task"));
                task->setValue(QStringLiteral("id"), QUuid::createUuid());
                task->setValue(QStringLiteral("title"), title);
                lists.put(task, 3);
            }
            lists.number();
            m_b.context->save();
        });
        syncBoth();
        QCOMPARE(brokenLists(m_a), QStringList());
        alterClosedStore(m_a, QStringLiteral("A.sqlite"), "UPDATE Task SET rank = 0; DELETE FROM Z_MIRROR_IMPORTED");
        sync(m_a);
        QCOMPARE(brokenLists(m_a), QStringList());
        // Both sides then keep the same whole list.
        syncBoth();
        QCOMPARE(taskLists(m_a, QDate()), taskLists(m_b, QDate()));
        QCOMPARE(brokenLists(m_b), QStringList());
    }

    // An import puts in order the lists its changes name and leaves the others as they are,
    // so that it costs what it touched rather than what the store holds.
    void anImportPutsInOrderOnlyTheListsItTouches()
    {
        const QDateTime first(QDate(2026, 3, 27), QTime(9, 0));
        QHash<QString, QUuid> ids;
        write(m_a, 0, [&](ManagedObjectContext& context) {
            OrderedTasks lists(context);
            for (const QString& title :
                 {QStringLiteral("p"), QStringLiteral("q"), QStringLiteral("s"), QStringLiteral("t")}) {
                auto task = context.insertNewObject(QStringLiteral("Task"));
                ids.insert(title, QUuid::createUuid());
                task->setValue(QStringLiteral("id"), ids.value(title));
                task->setValue(QStringLiteral("title"), title);
                task->setValue(QStringLiteral("due"), title < QStringLiteral("s") ? first : first.addDays(1));
                lists.put(task, 2);
            }
            lists.number();
        });
        syncBoth();
        QCOMPARE(brokenLists(m_b), QStringList());
        // Both of B's lists out of order.
        alterClosedStore(m_b, QStringLiteral("B.sqlite"), "UPDATE Task SET rank = rank + 5");
        sync(m_b);
        const QString second = first.addDays(1).date().toString(Qt::ISODate);
        QCOMPARE(brokenLists(m_b),
                 (QStringList{first.date().toString(Qt::ISODate) + QStringLiteral(": 5 6"),
                              second + QStringLiteral(": 5 6")}));
        // A renames p: the import of that names the first day only.
        write(m_a, 1000, [&](ManagedObjectContext& context) {
            context.fetch(withId(ids.value(QStringLiteral("p")), QStringLiteral("Task")))
                .first()
                ->setValue(QStringLiteral("title"), QStringLiteral("p again"));
        });
        sync(m_a);
        sync(m_b);
        QCOMPARE(brokenLists(m_b), QStringList{second + QStringLiteral(": 5 6")});
    }

    // A join that touches many lists puts them back in order some lists at a time, so that
    // reads and saves get the store between, not once the whole store is done.
    void manyListsArePutInOrderInTransactionsOfBoundedSize()
    {
        const int days = 2 * CloudMirror::importListsPerTransaction + 10;
        const QDateTime first(QDate(2026, 3, 1), QTime(9, 0));
        write(m_a, 0, [&](ManagedObjectContext& context) {
            OrderedTasks lists(context);
            for (int day = 0; day < days; ++day) {
                for (int place = 0; place < 2; ++place) {
                    auto task = context.insertNewObject(QStringLiteral("Task"));
                    task->setValue(QStringLiteral("id"), QUuid::createUuid());
                    task->setValue(QStringLiteral("title"), QStringLiteral("%1 %2").arg(day).arg(place));
                    task->setValue(QStringLiteral("due"), first.addDays(day));
                    lists.put(task, place);
                }
            }
            lists.number();
        });
        syncBoth();
        // Every list of B out of order and without keys, as a store of before them holds its
        // lists, so that putting one in order gives its tasks keys, which the history records;
        // then an edit of every task, which names every list.
        alterClosedStore(m_b, QStringLiteral("B.sqlite"), "UPDATE Task SET rank = rank + 5, placeKey = NULL");
        QCOMPARE(brokenLists(m_b).size(), days);
        write(m_a, 1000, [&](ManagedObjectContext& context) {
            for (const auto& task : context.fetch(FetchRequest(QStringLiteral("Task"))))
                task->setValue(QStringLiteral("title"), task->value(QStringLiteral("title")).toString() + "!");
        });
        sync(m_a);
        sync(m_b);
        QCOMPARE(brokenLists(m_b), QStringList());

        QHash<ManagedObjectID, QString> dayOf;
        const auto context = configuredContext(*m_b.container);
        context->performAndWait([&] {
            for (const auto& task : context->fetch(FetchRequest(QStringLiteral("Task"))))
                dayOf.insert(task->objectID(), OrderedTasks::dayOf(*task));
        });
        QSet<QString> placed;
        int placingTransactions = 0;
        for (const PersistentHistoryTransaction& transaction : imports(m_b)) {
            QSet<QString> lists;
            for (const PersistentHistoryChange& change : transaction.changes) {
                if (change.updatedProperties.contains(QStringLiteral("placeKey")))
                    lists.insert(dayOf.value(change.changedObjectID));
            }
            QVERIFY2(lists.size() <= CloudMirror::importListsPerTransaction, qPrintable(QString::number(lists.size())));
            placingTransactions += lists.isEmpty() ? 0 : 1;
            placed.unite(lists);
        }
        QCOMPARE(placed.size(), days);
        QCOMPARE(placingTransactions, 3);
    }

    // A to-do moved to another day, the last of the day it left: no change of the move names
    // that day, where the other side had put one more meanwhile, and it is put in order too.
    void anObjectMovedToAnotherDayPutsTheDayItLeftInOrder()
    {
        const QDateTime first(QDate(2026, 3, 27), QTime(9, 0));
        const QDateTime second = first.addDays(1);
        QHash<QString, QUuid> ids;
        const auto insert = [&](Side& side, const QString& title, const QDateTime& due, qsizetype position) {
            ids.insert(title, insertTask(side, title, due, position));
        };
        insert(m_a, QStringLiteral("p"), first, 0);
        insert(m_a, QStringLiteral("q"), first, 1);
        insert(m_a, QStringLiteral("s"), second, 0);
        syncBoth();
        write(m_a, 1000, [&](ManagedObjectContext& context) {
            OrderedTasks lists(context);
            const auto task = context.fetch(withId(ids.value(QStringLiteral("q")), QStringLiteral("Task"))).first();
            lists.take(task);
            task->setValue(QStringLiteral("due"), second);
            lists.put(task, 0);
            lists.number();
        });
        m_b.clock = 2000;
        insert(m_b, QStringLiteral("x"), first, 2);
        sync(m_a);
        sync(m_b);
        QCOMPARE(brokenLists(m_b), QStringList());
        syncBoth();
        for (const QDateTime& day : {first, second})
            QCOMPARE(taskLists(m_a, day.date()), taskLists(m_b, day.date()));
        QCOMPARE(taskLists(m_b, first.date()), QStringList{QStringLiteral("d: p x")});
        QCOMPARE(taskLists(m_b, second.date()), QStringList{QStringLiteral("d: q s")});
    }

    // B reads a to-do, A's change of it comes in, and B then saves its own change of what it
    // read: the two end as two changes made unseen of each other do, an edit following a move
    // to another day, a delete later than the move taking it, a move keeping what it did not
    // change.
    void aChangeOfAToDoReadBeforeAnImportMergesWithIt_data()
    {
        // "move" to the next day, "complete", "rename", "delete"
        QTest::addColumn<QString>("imported");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("expected"); // "title done day", nothing when deleted
        QTest::newRow("completed over a move") << "move"
                                               << "complete"
                                               << "t true 2026-03-28";
        QTest::newRow("renamed over a move") << "move"
                                             << "rename"
                                             << "by B false 2026-03-28";
        QTest::newRow("deleted over a move") << "move"
                                             << "delete" << QString();
        QTest::newRow("moved over a completion") << "complete"
                                                 << "move"
                                                 << "t true 2026-03-28";
        QTest::newRow("moved over a rename") << "rename"
                                             << "move"
                                             << "by A false 2026-03-28";
    }
    void aChangeOfAToDoReadBeforeAnImportMergesWithIt()
    {
        QFETCH(QString, imported);
        QFETCH(QString, saved);
        QFETCH(QString, expected);
        const QDateTime first(QDate(2026, 3, 27), QTime(9, 0));
        const QUuid id = insertTask(m_a, QStringLiteral("t"), first, 0);
        syncBoth();
        const auto change = [&](ManagedObjectContext& context, OrderedTasks& lists,
                                const std::shared_ptr<ManagedObject>& task, const QString& what, const QString& by) {
            if (what == QLatin1String("complete")) {
                task->setValue(QStringLiteral("done"), true);
            } else if (what == QLatin1String("rename")) {
                task->setValue(QStringLiteral("title"), QStringLiteral("by ") + by);
            } else if (what == QLatin1String("delete")) {
                context.deleteObject(task);
            } else {
                lists.take(task);
                auto moved = context.insertNewObject(QStringLiteral("Task"));
                for (const QString& key : {QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("done")})
                    moved->setValue(key, task->value(key));
                moved->setValue(QStringLiteral("due"), first.addDays(1));
                context.deleteObject(task);
                lists.put(moved, 0);
                lists.number();
            }
        };
        write(m_a, 1000, [&](ManagedObjectContext& context) {
            OrderedTasks lists(context);
            change(context, lists, context.fetch(withId(id, QStringLiteral("Task"))).first(), imported,
                   QStringLiteral("A"));
        });
        sync(m_a);
        write(m_b, 2000, [&](ManagedObjectContext& context) {
            OrderedTasks lists(context);
            const auto task = context.fetch(withId(id, QStringLiteral("Task"))).first();
            sync(m_b);
            change(context, lists, task, saved, QStringLiteral("B"));
        });
        syncBoth();
        for (Side* side : {&m_a, &m_b}) {
            QStringList held;
            for (const auto& task : tasksHeld(*side))
                held.append(task.value(QStringLiteral("title")) + QLatin1Char(' ') + task.value(QStringLiteral("done"))
                            + QLatin1Char(' ') + task.value(QStringLiteral("due")).left(10));
            QCOMPARE(held, expected.isEmpty() ? QStringList() : QStringList{expected});
        }
    }

    // B reorders a list while a long import of A's reorders of it runs, saving between two of
    // its transactions. The move B made is the only one B's save makes: every other to-do keeps
    // the key it had, also one A moved that B's read still had at its old place, and both
    // sides stand in the order of the keys.
    void aReorderSavedDuringALongImportMovesOnlyWhatItMoved_data()
    {
        QTest::addColumn<bool>("readBeforeTheImport");
        QTest::newRow("read between the same two transactions") << false;
        QTest::newRow("read before the import") << true;
    }
    void aReorderSavedDuringALongImportMovesOnlyWhatItMoved()
    {
        QFETCH(bool, readBeforeTheImport);
        // A list of some hundred to-dos and the to-dos of another day. A edits those of the
        // other day, then every other to-do of the list, then moves two of the list: B's import
        // takes each to-do's edits in its first change, so B saves, when the import's first part
        // is announced, amid the list's changes, every other to-do of it imported.
        const int count = 500;
        const int others = int(CloudMirror::objectsPerAnnouncement) - 2 * CloudMirror::importChangesPerTransaction;
        const QDateTime day(QDate(2026, 3, 27), QTime(9, 0));
        QList<QUuid> ids;
        write(m_a, 0, [&](ManagedObjectContext& context) {
            OrderedTasks lists(context);
            for (int place = 0; place < count + others; ++place) {
                auto task = context.insertNewObject(QStringLiteral("Task"));
                ids.append(QUuid::createUuid());
                task->setValue(QStringLiteral("id"), ids.last());
                task->setValue(QStringLiteral("title"), QStringLiteral("t%1").arg(place));
                task->setValue(QStringLiteral("due"), place < count ? day : day.addDays(1));
                lists.put(task, place);
            }
            lists.number();
        });
        const QList<QUuid> otherDay = ids.mid(count);
        ids.resize(count);
        syncBoth();
        const auto retitle = [&](const QList<QUuid>& tasks) {
            write(m_a, m_a.clock + 1, [&](ManagedObjectContext& context) {
                for (const QUuid& id : tasks)
                    context.fetch(withId(id, QStringLiteral("Task")))
                        .first()
                        ->setValue(QStringLiteral("title"), QStringLiteral("edited"));
            });
        };
        retitle(otherDay);
        QList<QUuid> everyOther;
        for (qsizetype place = 0; place < count; place += 2)
            everyOther.append(ids.at(place));
        retitle(everyOther);
        // A moves t15 to the top, then the last: every place of the list shifts.
        const auto moveToTop = [&](ManagedObjectContext& context, const QUuid& id) {
            OrderedTasks lists(context);
            const auto task = context.fetch(withId(id, QStringLiteral("Task"))).first();
            lists.take(task);
            lists.put(task, 0);
            lists.number();
        };
        write(m_a, 1000, [&](ManagedObjectContext& context) { moveToTop(context, ids.at(15)); });
        write(m_a, 1001, [&](ManagedObjectContext& context) { moveToTop(context, ids.last()); });
        sync(m_a);
        const auto keysOf = [&](const Side& side) {
            QHash<QUuid, QString> keys;
            for (const PlacesRead::Row& row : placesRead(side, std::numeric_limits<qint64>::max()).rows)
                keys.insert(row.task, row.key);
            return keys;
        };
        const QHash<QUuid, QString> keysOnA = keysOf(m_a);

        // B moves t10 to just after t20, as its read has them.
        const QUuid moved = ids.at(10);
        const QUuid after = ids.at(20);
        std::unique_ptr<OrderedTasks> read;
        const auto readAndMove = [&] {
            read = std::make_unique<OrderedTasks>(*m_b.context);
            const auto task = m_b.context->fetch(withId(moved, QStringLiteral("Task"))).first();
            read->take(task);
            read->put(task, read->position(m_b.context->fetch(withId(after, QStringLiteral("Task"))).first()) + 1);
            read->number();
        };
        m_b.clock = 2000;
        if (readBeforeTheImport)
            m_b.context->performAndWait(readAndMove);
        std::atomic<bool> saving = false;
        bool saved = false;
        const auto coordinator = m_b.container->persistentStoreCoordinator();
        const auto observer = NotificationCenter::defaultCenter().addObserver(
            PersistentStoreObjectsDidChangeNotification, coordinator.get(), [&](const Notification&) {
                // The first announcement, on the import's thread between two of its transactions.
                if (saving.exchange(true))
                    return;
                m_b.context->performAndWait([&] {
                    if (!readBeforeTheImport)
                        readAndMove();
                    m_b.context->save();
                });
                saved = true;
            });
        const auto removeObserver = qScopeGuard([&] { NotificationCenter::defaultCenter().removeObserver(observer); });
        sync(m_b);
        QVERIFY(saved);
        // Between two of the import's transactions.
        const QList<PersistentHistoryTransaction> transactions = history(m_b);
        const auto save = std::find_if(transactions.cbegin(), transactions.cend(),
                                       [](const auto& transaction) { return transaction.author != CloudImportAuthor; });
        QVERIFY(save != transactions.cend());
        QVERIFY(save != transactions.cbegin() && std::prev(save)->author == CloudImportAuthor);
        QVERIFY(std::next(save) != transactions.cend() && std::next(save)->author == CloudImportAuthor);
        syncBoth();
        syncBoth();

        for (Side* side : {&m_a, &m_b}) {
            QCOMPARE(listsOnceWhole(*side), QStringList());
            const QHash<QUuid, QString> keys = keysOf(*side);
            QStringList rekeyed;
            for (auto key = keysOnA.cbegin(); key != keysOnA.cend(); ++key) {
                if (key.key() != moved && keys.value(key.key()) != key.value())
                    rekeyed.append(uuidText(key.key()));
            }
            QVERIFY2(rekeyed.isEmpty(),
                     qPrintable(QStringLiteral("%1 to-dos nobody moved got new keys: %2")
                                    .arg(rekeyed.size())
                                    .arg(rekeyed.mid(0, 5).join(QLatin1Char(' ')))));
            QVERIFY(keys.value(moved) != keysOnA.value(moved));
            // The places are the keys' order, which has t10 after t20 and A's moves on top.
            const PlacesRead places = placesRead(*side, std::numeric_limits<qint64>::max());
            const QStringList& list = places.lists.value(day.date().toString(Qt::ISODate));
            QCOMPARE(list.size(), count);
            QList<QUuid> order;
            for (qsizetype place = 0; place < list.size(); ++place) {
                const PlacesRead::Row& row = places.rows.value(list.at(place));
                QCOMPARE(row.rank, place);
                order.append(row.task);
            }
            QCOMPARE(order.mid(0, 2), (QList<QUuid>{ids.last(), ids.at(15)}));
            QCOMPARE(order.indexOf(moved), order.indexOf(after) + 1);
        }
        QCOMPARE(lines(tasksHeld(m_a)), lines(tasksHeld(m_b)));
    }

    // A move carries what the user did and nothing more: the moved to-do's key and list, or its
    // delete and insert into another list. The to-dos it shifted take no stamp and no history
    // record and go to no log, on either side: each side numbers its lists 0 to n-1 from the
    // keys for itself.
    void aMoveCarriesNoChangeOfTheToDosItShifts_data()
    {
        QTest::addColumn<bool>("toAnotherList"); // the top, as a new object; else the last to the top
        QTest::newRow("within its list") << false;
        QTest::newRow("to another list") << true;
    }
    void aMoveCarriesNoChangeOfTheToDosItShifts()
    {
        QFETCH(bool, toAnotherList);
        const int count = 50;
        const QDateTime day(QDate(2026, 3, 27), QTime(9, 0));
        QList<QUuid> ids;
        write(m_a, 0, [&](ManagedObjectContext& context) {
            OrderedTasks lists(context);
            for (int place = 0; place < count; ++place) {
                auto task = context.insertNewObject(QStringLiteral("Task"));
                ids.append(QUuid::createUuid());
                task->setValue(QStringLiteral("id"), ids.last());
                task->setValue(QStringLiteral("title"), QStringLiteral("t%1").arg(place));
                task->setValue(QStringLiteral("due"), day);
                lists.put(task, place);
            }
            lists.number();
        });
        syncBoth();
        const QMap<QString, QString> stampsBefore = taskStamps(m_a);
        const qsizetype linesOfA = loggedChanges(logPath(m_a)).size();
        const qsizetype linesOfB = loggedChanges(logPath(m_b)).size();
        const qsizetype importsOfB = imports(m_b).size();

        const QUuid moved = toAnotherList ? ids.first() : ids.last();
        const QString objectBefore =
            textFrom(storePath(m_a),
                     qPrintable(QStringLiteral("SELECT Z_ID FROM Task WHERE \"id\" = '%1'").arg(uuidText(moved))));
        write(m_a, 1000, [&](ManagedObjectContext& context) {
            OrderedTasks lists(context);
            const auto task = context.fetch(withId(moved, QStringLiteral("Task"))).first();
            lists.take(task);
            if (toAnotherList) {
                auto into = context.insertNewObject(QStringLiteral("Task"));
                for (const QString& key : {QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("done")})
                    into->setValue(key, task->value(key));
                context.deleteObject(task);
                lists.put(into, 0);
            } else {
                lists.put(task, 0);
            }
            lists.number();
        });
        sync(m_a);
        // The save's own changes: those of the moved to-do alone.
        const QList<PersistentHistoryTransaction> transactions = history(m_a);
        const QList<PersistentHistoryChange>& saved = transactions.last().changes;
        QCOMPARE(saved.size(), toAnotherList ? 2 : 1);
        for (const PersistentHistoryChange& change : saved) {
            if (change.changeType == PersistentHistoryChangeType::Update)
                QVERIFY(!change.updatedProperties.contains(QStringLiteral("rank")));
        }
        const QList<QJsonArray> lines = loggedChanges(logPath(m_a));
        QCOMPARE(lines.size(), linesOfA + 1);
        QCOMPARE(lines.last().size(), toAnotherList ? 2 : 1);
        const QString objectAfter =
            textFrom(storePath(m_a),
                     qPrintable(QStringLiteral("SELECT Z_ID FROM Task WHERE \"id\" = '%1'").arg(uuidText(moved))));
        for (const QJsonValue& value : lines.last()) {
            const QJsonObject change = value.toObject();
            QVERIFY(QStringList({objectBefore, objectAfter}).contains(change.value(QStringLiteral("id")).toString()));
            if (change.value(QStringLiteral("type")).toString() == QLatin1String("update"))
                QVERIFY(!change.value(QStringLiteral("values")).toObject().contains(QStringLiteral("rank")));
        }
        // No other row took a stamp.
        const QMap<QString, QString> stampsAfter = taskStamps(m_a);
        qsizetype restamped = 0;
        for (auto row = stampsAfter.cbegin(); row != stampsAfter.cend(); ++row)
            restamped += stampsBefore.contains(row.key()) && stampsBefore.value(row.key()) != row.value() ? 1 : 0;
        QCOMPARE(restamped, toAnotherList ? 0 : 1);

        syncBoth();
        syncBoth();
        // B took the move alone, and its numbering went to no log.
        QList<PersistentHistoryChange> imported;
        for (const PersistentHistoryTransaction& transaction : imports(m_b).mid(importsOfB))
            imported.append(transaction.changes);
        QCOMPARE(imported.size(), toAnotherList ? 2 : 1);
        QCOMPARE(loggedChanges(logPath(m_b)).size(), linesOfB);
        QStringList titles;
        for (int place = 0; place < count; ++place)
            titles.append(QStringLiteral("t%1").arg(place));
        if (toAnotherList)
            titles.removeFirst();
        else
            titles.move(count - 1, 0);
        QStringList expected{QStringLiteral("d: ") + titles.join(QLatin1Char(' '))};
        if (toAnotherList)
            expected.append(QStringLiteral("-: t0"));
        for (Side* side : {&m_a, &m_b}) {
            QCOMPARE(listsOnceWhole(*side), QStringList());
            QCOMPARE(taskLists(*side, day.date()), expected);
        }
    }

    // A peer of before the keys writes every place a move shifts and no key: its lines merge,
    // the list standing as their places say, and the first numbering gives each to-do a key.
    void aPeersLinesOfPlacesWithoutKeysMerge()
    {
        const QString peer = QStringLiteral("EEEEEEEE-EEEE-4EEE-BEEE-EEEEEEEEEEEE");
        QList<QString> tasks;
        QJsonArray inserts;
        for (int place = 0; place < 5; ++place) {
            tasks.append(uuidText(QUuid::createUuid()));
            inserts.append(QJsonObject{{"entity", "Task"},
                                       {"id", tasks.last()},
                                       {"type", "insert"},
                                       {"stamp", QString::number(HybridClock::fromMilliseconds(1'700'000'000'000 + 1))},
                                       {"values",
                                        QJsonObject{{"done", false},
                                                    {"due", QJsonValue()},
                                                    {"id", tasks.last()},
                                                    {"rank", QString::number(place)},
                                                    {"title", QStringLiteral("p%1").arg(place)}}}});
        }
        // The last moved to the top: every place written.
        QJsonArray move;
        for (int place = 0; place < 5; ++place) {
            move.append(QJsonObject{{"entity", "Task"},
                                    {"id", tasks.at(place)},
                                    {"type", "update"},
                                    {"stamp", QString::number(HybridClock::fromMilliseconds(1'700'000'000'000 + 2))},
                                    {"values", QJsonObject{{"rank", QString::number((place + 1) % 5)}}}});
        }
        QFile log(QDir(cloudFolder()).filePath(peer + QStringLiteral(".jsonl")));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write(ChangeLogFile::encode({{"seq", "1"}, {"origin", peer}, {"stamps", "hybrid"}, {"changes", inserts}}));
        log.write(ChangeLogFile::encode({{"seq", "2"}, {"origin", peer}, {"stamps", "hybrid"}, {"changes", move}}));
        log.close();
        syncBoth();
        for (Side* side : {&m_a, &m_b}) {
            QCOMPARE(listsOnceWhole(*side), QStringList());
            QCOMPARE(taskLists(*side, QDate()), QStringList{"-: p4 p0 p1 p2 p3"});
            const PlacesRead places = placesRead(*side, std::numeric_limits<qint64>::max());
            QStringList byKey;
            for (const QString& row : places.lists.value(QString())) {
                QVERIFY(!places.rows.value(row).key.isEmpty());
                byKey.append(places.rows.value(row).task.toString());
            }
            QCOMPARE(byKey.size(), 5);
            QCOMPARE(QUuid::fromString(byKey.first()), QUuid::fromString(tasks.last()));
        }
    }

private:
    // The soak's rows: the seeds given of each mode, and on request a longer run, a row a seed
    // and mode: ZORIM_SOAK_SEEDS=300 runs seeds 1 to 300 as well, ZORIM_SOAK_SEEDS=301-600
    // seeds 301 to 600. Qt's limit of a test function's time holds for all its rows together,
    // so a long run lifts it (and the one on messages, to show each row's figures) and goes
    // outside ctest:
    //   QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=86400000 ZORIM_SOAK_SEEDS=1-300
    //       build/bin/CloudMirrorTests randomInterleavedWritesConverge -maxwarnings 0
    // ZORIM_SOAK_SYNCTHING=1-4 runs seeds 1 to 4 with real Syncthing between the sides, and
    // only those rows (see SyncthingPair).
    static void addSoakRows(const QList<quint32>& shared, const QList<quint32>& copied)
    {
        // Shared: both sides on one cloud folder. Copied: each on its own, the other's log
        // carried into it as a file-sync tool does (see carry()). Syncthing: each on its own,
        // the two folders kept alike by two Syncthing instances.
        QTest::addColumn<Carrier>("carrier");
        QTest::addColumn<quint32>("seed");
        const auto seedsIn = [](const QString& range) {
            const qsizetype dash = range.indexOf(QLatin1Char('-'));
            const quint32 first = dash < 0 ? 1 : range.left(dash).toUInt();
            const quint32 last = range.mid(dash + 1).toUInt();
            QList<quint32> seeds;
            for (quint32 seed = first; seed >= 1 && seed <= last; ++seed)
                seeds.append(seed);
            return seeds;
        };
        if (qEnvironmentVariableIsSet("ZORIM_SOAK_SYNCTHING")) {
            for (const quint32 seed : seedsIn(qEnvironmentVariable("ZORIM_SOAK_SYNCTHING")))
                QTest::addRow("syncthing seed %u", seed) << Carrier::Syncthing << seed;
            return;
        }
        for (const quint32 seed : shared)
            QTest::addRow("shared seed %u", seed) << Carrier::OneFolder << seed;
        for (const quint32 seed : copied)
            QTest::addRow("copied seed %u", seed) << Carrier::CopiedLogs << seed;
        for (const quint32 seed : seedsIn(qEnvironmentVariable("ZORIM_SOAK_SEEDS"))) {
            if (!shared.contains(seed))
                QTest::addRow("shared seed %u", seed) << Carrier::OneFolder << seed;
            if (!copied.contains(seed))
                QTest::addRow("copied seed %u", seed) << Carrier::CopiedLogs << seed;
        }
    }

    // What befell the installations in a disrupted soak, and what is still to be put right.
    struct Disruptions
    {
        int logsRemoved = 0;
        int lateFolders = 0;
        int monthJumps = 0;
        int yearJumps = 0;
        Side* away = nullptr;            // the side whose cloud folder was away when it started
        int backAt = 0;                  // the operation at which the folder comes back
        QHash<const Side*, int> rightAt; // the sides whose clocks run ahead, and when they are put right
    };

    // Closes the side, does what is given while it is closed, and opens its store again. Its
    // clocks go on where they were, and imports come unasked again.
    void reopen(Side& side, const std::function<void()>& whileClosed)
    {
        const QString file = QFileInfo(storePath(side)).fileName();
        const qint64 clock = side.clock;
        const qint64 ahead = side.ahead;
        side.close();
        whileClosed();
        side.clock = clock;
        side.ahead = ahead;
        open(side, file);
        importUnasked(side);
    }

    // The folder the side's cloud folder is in, as a drive that holds it.
    QString driveOf(const Side& side) const { return m_home->filePath(side.cloud); }

    // Before an operation of the side: puts right what is due, and now and then (a fortieth of
    // the operations) stops the side and removes its own log meanwhile; or stops it and starts
    // it with its drive away, which comes back some operations later over the folder the store
    // made meanwhile, as a drive mounted late does (in the shared mode both sides' drive); or
    // sets its wall clock a month or a year ahead for some operations.
    void disrupt(Side& side, int operation, QRandomGenerator& random, Disruptions& disruptions)
    {
        constexpr qint64 day = 24LL * 60 * 60 * 1000;
        if (disruptions.away && operation >= disruptions.backAt)
            bringDriveBack(disruptions);
        for (auto ahead = disruptions.rightAt.begin(); ahead != disruptions.rightAt.end();) {
            if (operation < *ahead) {
                ++ahead;
                continue;
            }
            (ahead.key() == &m_a ? m_a : m_b).ahead = 0;
            ahead = disruptions.rightAt.erase(ahead);
        }
        if (random.bounded(40) != 0)
            return;
        switch (random.bounded(3)) {
        case 0: {
            const QString log = logPath(side);
            bool removed = false;
            reopen(side, [&] { removed = QFile::remove(log); });
            disruptions.logsRemoved += removed ? 1 : 0;
            break;
        }
        case 1:
            if (disruptions.away)
                return;
            reopen(side, [&] { QVERIFY(QDir().rename(driveOf(side), driveOf(side) + QStringLiteral(".away"))); });
            disruptions.away = &side;
            disruptions.backAt = operation + random.bounded(5, 40);
            ++disruptions.lateFolders;
            break;
        default:
            if (disruptions.rightAt.contains(&side))
                return;
            if (random.bounded(2)) {
                side.ahead = 31 * day;
                ++disruptions.monthJumps;
            } else {
                side.ahead = 365 * day;
                ++disruptions.yearJumps;
            }
            disruptions.rightAt.insert(&side, operation + random.bounded(5, 40));
        }
    }

    // The drive comes back over the folder made while it was away, which it hides at once, as
    // a mount does: what is written there from then on is seen no more.
    void bringDriveBack(Disruptions& disruptions)
    {
        const QByteArray path = QFile::encodeName(driveOf(*disruptions.away));
        const QByteArray away = path + ".away";
        disruptions.away = nullptr;
        QVERIFY2(::renameat2(AT_FDCWD, away.constData(), AT_FDCWD, path.constData(), RENAME_EXCHANGE) == 0,
                 strerror(errno));
        QVERIFY(QDir().rename(QFile::decodeName(away),
                              QFile::decodeName(path) + QStringLiteral(".hidden%1").arg(disruptions.lateFolders)));
    }

    // Puts right whatever is still away or ahead, and lets both sides follow: a side that finds
    // an older log of its own on a drive come back takes a new identity as it next exports,
    // which the other learns only from the exchange after.
    void settle(Disruptions& disruptions)
    {
        if (disruptions.away)
            bringDriveBack(disruptions);
        for (Side* side : {&m_a, &m_b})
            side->ahead = 0;
        disruptions.rightAt.clear();
        exchange();
    }

    // Writes as the app does: every list a write changes is numbered 0 to n-1 again, so that
    // each side's lists stay whole after each write and each import. Given disruptions, the
    // run is disrupted now and then too (see disrupt()).
    void soak(Carrier carrier, quint32 seed, Disruptions* disruptions)
    {
        const bool copied = carrier == Carrier::CopiedLogs;
        if (carrier != Carrier::OneFolder) {
            m_a.close();
            m_b.close();
            m_a.cloud = QStringLiteral("CloudA");
            m_b.cloud = QStringLiteral("CloudB");
            if (carrier == Carrier::Syncthing) {
                if (!SyncthingPair::available())
                    QSKIP("no Syncthing here");
                QVERIFY(QDir().mkpath(driveOf(m_a)) && QDir().mkpath(driveOf(m_b)));
                m_syncthing = std::make_unique<SyncthingPair>(m_home->path(), driveOf(m_a), driveOf(m_b));
                QVERIFY2(m_syncthing->failed().isEmpty(), qPrintable(m_syncthing->failed()));
            }
            open(m_a, QStringLiteral("A.sqlite"));
            open(m_b, QStringLiteral("B.sqlite"));
        }
        // Imports come as the folder changes too, between and during the writes.
        importUnasked(m_a);
        importUnasked(m_b);
        QRandomGenerator random(seed);
        SoakRecord record(seed);
        QStringList dropped;
        int exchanges = 0;
        QHash<QString, QUuid> taskOfRow;
        QList<QUuid> known;
        const QDateTime firstDay(QDate(2026, 3, 27), QTime(0, 0));
        const auto someDay = [&]() -> QVariant {
            const int day = random.bounded(4);
            return day == 3 ? QVariant() : QVariant(firstDay.addDays(day).addSecs(random.bounded(24 * 60) * 60));
        };
        for (int operation = 0; operation < 600; ++operation) {
            // The tool carries a log now and then on its own, the side importing as it finds it.
            if (carrier != Carrier::OneFolder && random.bounded(8) == 0) {
                const bool fromA = random.bounded(2);
                if (m_syncthing)
                    m_syncthing->nudge(fromA ? 0 : 1);
                else
                    carry(fromA ? m_a : m_b, fromA ? m_b : m_a, &random);
            }
            Side& side = random.bounded(2) ? m_a : m_b;
            side.clock += random.bounded(1, 2000) - (random.bounded(10) == 0 ? 5000 : 0); // now and then a step back
            const QString name = &side == &m_a ? QStringLiteral("A") : QStringLiteral("B");
            if (disruptions) {
                disrupt(side, operation, random, *disruptions);
                if (QTest::currentTestFailed())
                    return;
            }
            QString savedAs; // the side's identity as its save began
            // Each field written, with what became of it at once; a write the store did not
            // take, of a Task it holds, is lost.
            const auto wrote = [&](const ManagedObject& task, const QString& field, const QVariant& value) {
                const QUuid id = task.value(QStringLiteral("id")).toUuid();
                const Landing landed = landing(side, savedAs, task.objectID().uuid, id, field, value);
                if (landed.outcome == Landing::Dropped) {
                    dropped.append(QStringLiteral("seed %1, operation %2, side %3: %4 %5 written, %6 stored (%7)")
                                       .arg(seed)
                                       .arg(operation)
                                       .arg(name, field, shown(value), landed.found, uuidText(id)));
                } else if (landed.outcome != Landing::Gone) {
                    record.wrote(id, field, shown(value),
                                 {operation, name,
                                  landed.outcome == Landing::Taken ? std::optional(landed.stamp) : std::nullopt});
                }
            };
            const auto made = [&](const ManagedObject& task) {
                const QUuid id = task.value(QStringLiteral("id")).toUuid();
                record.made(id, {operation, name, madeStamp(side, savedAs, task.objectID().uuid)});
            };
            // Saves, and records the places the save gave.
            const auto save = [&] {
                const qint64 newest = newestTransaction(side);
                savedAs = identifier(side);
                side.context->save();
                recordPlacings(side, savedAs, newest, {operation, name, std::nullopt}, record, taskOfRow);
            };
            const int choice = random.bounded(10);
            if (choice == 0) {
                // Syncthing takes nothing into a folder whose drive is away.
                if (m_syncthing && disruptions && disruptions->away)
                    bringDriveBack(*disruptions);
                exchange();
                ++exchanges;
                compareExchanged(record);
                if (QTest::currentTestFailed())
                    return;
            } else if (choice == 1 && !known.isEmpty() && random.bounded(2)) {
                if (copied)
                    carry(&side == &m_a ? m_b : m_a, side, &random);
                sync(side);
            } else if (choice < 4 || known.isEmpty()) {
                const QUuid id = QUuid::createUuid();
                known.append(id);
                side.context->performAndWait([&] {
                    OrderedTasks lists(*side.context);
                    auto item = side.context->insertNewObject(QStringLiteral("Task"));
                    item->setValue(QStringLiteral("id"), id);
                    item->setValue(QStringLiteral("title"), QStringLiteral("item %1").arg(operation));
                    item->setValue(QStringLiteral("due"), someDay());
                    lists.put(item, random.bounded(12));
                    lists.number();
                    save();
                    made(*item);
                    for (const QString& field :
                         {QStringLiteral("title"), QStringLiteral("done"), QStringLiteral("due")})
                        wrote(*item, field, item->value(field));
                });
            } else {
                const QUuid id = known.at(random.bounded(known.size()));
                const int action = random.bounded(8);
                side.context->performAndWait([&] {
                    const auto found = side.context->fetch(withId(id, QStringLiteral("Task")));
                    if (found.isEmpty())
                        return;
                    OrderedTasks lists(*side.context);
                    const auto item = found.first();
                    const QVariant dueBefore = item->value(QStringLiteral("due"));
                    std::shared_ptr<ManagedObject> moved;
                    QString field;
                    if (action == 0) {
                        lists.take(item);
                        side.context->deleteObject(item);
                    } else if (action < 3) {
                        field = QStringLiteral("title");
                        item->setValue(field, QStringLiteral("edit %1").arg(operation));
                    } else if (action < 5) {
                        lists.take(item);
                        if (action == 4) {
                            field = QStringLiteral("due");
                            item->setValue(field, someDay());
                        }
                        lists.put(item, random.bounded(12));
                    } else if (action < 6) {
                        field = QStringLiteral("done");
                        item->setValue(field, !item->value(field).toBool());
                    } else {
                        lists.take(item);
                        moved = side.context->insertNewObject(QStringLiteral("Task"));
                        for (const QString& key :
                             {QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("done")})
                            moved->setValue(key, item->value(key));
                        moved->setValue(QStringLiteral("due"), someDay());
                        side.context->deleteObject(item);
                        lists.put(moved, random.bounded(12));
                    }
                    lists.number();
                    // A delete of an object the store still holds can be overtaken at once by a
                    // later change of the other side; one of an object moved since it was read
                    // is the later and must be kept.
                    const bool heldBefore = action == 0 && holdsObject(side, item->objectID().uuid);
                    save();
                    // A value written back unchanged is no write: the store keeps its stamp.
                    const auto& written = moved ? moved : item;
                    if (moved) {
                        made(*moved);
                        // The title and the state it copies are no writes of its own.
                        field = QStringLiteral("due");
                    }
                    if (action == 0) {
                        if (const auto stamp = deleteStamp(side, savedAs, item->objectID().uuid))
                            record.deleted(id, {operation, name, stamp});
                        else if (!heldBefore && holdsTask(side, id))
                            dropped.append(QStringLiteral("seed %1, operation %2, side %3: delete not stored, %4 held")
                                               .arg(seed)
                                               .arg(operation)
                                               .arg(name, uuidText(id)));
                    } else if (!field.isEmpty()
                               && (field != QLatin1String("due") || shown(dueBefore) != shown(written->value(field)))) {
                        wrote(*written, field, written->value(field));
                    }
                });
            }
            QVERIFY2(dropped.isEmpty(), qPrintable(dropped.join(QLatin1Char('\n'))));
            QCOMPARE(listsOnceWhole(m_a), QStringList());
            QCOMPARE(listsOnceWhole(m_b), QStringList());
        }
        if (disruptions) {
            settle(*disruptions);
            if (QTest::currentTestFailed())
                return;
        }
        exchange();
        compareExchanged(record);
        if (QTest::currentTestFailed())
            return;
        const char* carried = carrier == Carrier::OneFolder ? "shared" : copied ? "copied" : "syncthing";
        qInfo("%s seed %u: %lld writes of fields, %lld moves to another list, %lld placings (%lld read too late to"
              " tell their neighbours), %lld of them checked where they stand, against %lld neighbours, %lld pairs"
              " nobody moved, %lld deletes, through %d full exchanges",
              carried, seed, qint64(record.writes), qint64(record.moves), qint64(record.placings),
              qint64(record.unsettled), qint64(record.intents), qint64(record.neighbours), qint64(record.unmovedPairs),
              qint64(record.deletes), exchanges + 1);
        if (disruptions) {
            qInfo("%s seed %u: %d logs removed while stopped, %d folders away at a start and back later, %d clocks"
                  " set a month ahead, %d a year ahead",
                  carried, seed, disruptions->logsRemoved, disruptions->lateFolders, disruptions->monthJumps,
                  disruptions->yearJumps);
        }
        const QStringList a = fullState(m_a, QStringLiteral("Task"));
        QCOMPARE(a, fullState(m_b, QStringLiteral("Task")));
        QVERIFY(!a.isEmpty());
        QSet<QString> ids;
        for (const QString& item : a)
            ids.insert(item.section(QLatin1Char(' '), 0, 0));
        QCOMPARE(ids.size(), a.size());
        // Nothing is left to exchange: neither log grows any more. Apart, what A wrote as it took
        // B's last lines reaches B only with the next carry.
        if (carrier != Carrier::OneFolder)
            exchange();
        const qint64 aLog = QFileInfo(logPath(m_a)).size();
        const qint64 bLog = QFileInfo(logPath(m_b)).size();
        exchange();
        QCOMPARE(QFileInfo(logPath(m_a)).size(), aLog);
        QCOMPARE(QFileInfo(logPath(m_b)).size(), bLog);
    }

private slots:
    // A moves t within its day, later by the stamps; B, not seeing it, gives t another time of
    // that day, then no day. A's later key keeps t on the day, with the time B gave it there
    // where A took that save alone; B no longer holds that time, and learns it from A.
    void aTimeGivenWithinAListAfterALaterMoveReachesBothSides_data()
    {
        QTest::addColumn<bool>("separately");
        QTest::newRow("A takes B's saves one by one") << true;
        QTest::newRow("A takes them together") << false;
    }
    void aTimeGivenWithinAListAfterALaterMoveReachesBothSides()
    {
        QFETCH(bool, separately);
        const QDateTime day(QDate(2026, 3, 27), QTime(15, 29), QTimeZone::utc());
        const QHash<QString, QUuid> ids = insertTasks(day, {"t", "u", "v"});
        syncBoth();
        const QUuid t = ids.value("t");
        const auto moveWith = [&](Side& side, qint64 at, const QVariant& due, qsizetype place) {
            write(side, at, [&](ManagedObjectContext& context) {
                OrderedTasks lists(context);
                const auto task = context.fetch(withId(t, QStringLiteral("Task"))).first();
                lists.take(task);
                task->setValue(QStringLiteral("due"), due);
                lists.put(task, place);
                lists.number();
            });
        };
        moveWith(m_a, 5000, day, 2);
        moveWith(m_b, 1000, QDateTime(QDate(2026, 3, 27), QTime(19, 35), QTimeZone::utc()), 1);
        sync(m_b);
        if (separately)
            sync(m_a);
        moveWith(m_b, 1001, QVariant(), 0);
        sync(m_b);
        syncBoth();
        syncBoth();
        QCOMPARE(lines(tasksHeld(m_a)), lines(tasksHeld(m_b)));
        QCOMPARE(tasksHeld(m_a).value(t).value(QStringLiteral("due")).left(10), QStringLiteral("2026-03-27"));
    }

    void randomInterleavedWritesConverge_data()
    {
        // Seeds whose shared runs once ended apart: moves against a later move and delete, a
        // delete against a later move, edits before a delete that a move overtook.
        addSoakRows({20261212u, 34u, 402u, 671u}, {20261212u, 7u});
    }
    void randomInterleavedWritesConverge()
    {
        QFETCH(Carrier, carrier);
        QFETCH(quint32, seed);
        soak(carrier, seed, nullptr);
    }

    // The soak with the installations stopped, started with their drive away and their clocks
    // set ahead now and then: every write, move and delete is kept all the same.
    void randomWritesSurviveStopsLateDrivesAndClocksAhead_data() { addSoakRows({20261217u}, {20261217u}); }
    void randomWritesSurviveStopsLateDrivesAndClocksAhead()
    {
        QFETCH(Carrier, carrier);
        QFETCH(quint32, seed);
        Disruptions disruptions;
        soak(carrier, seed, &disruptions);
    }

    void aMovedObjectIsStoredOnceWhereItsNewestMovePutIt_data()
    {
        // "A note" moves to a Note, "B item" back to an Item, "B rename", "B delete", "sync"
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("moved on both sides") << QStringList{"A note", "B note"} << QStringList{"Note by B"};
        QTest::newRow("moved on both sides, the other way round")
            << QStringList{"B note", "A note"} << QStringList{"Note by A"};
        QTest::newRow("moved on one side, edited on the other")
            << QStringList{"A note", "B rename"} << QStringList{"Note by A"};
        QTest::newRow("moved, then moved back on the other side")
            << QStringList{"A note", "sync", "B item"} << QStringList{"Item by B"};
        QTest::newRow("moved back and forth on both sides")
            << QStringList{"A note", "B note", "A item", "sync", "B note"} << QStringList{"Note by B"};
        QTest::newRow("moved twice on one side, moved later and deleted on the other")
            << QStringList{"A note", "A item", "B note", "B delete"} << QStringList{};
        QTest::newRow("moved on both sides, then deleted where the move lost")
            << QStringList{"B note", "A note", "B delete"} << QStringList{};
        QTest::newRow("deleted, then moved later on the other side")
            << QStringList{"B delete", "A note"} << QStringList{"Note by A"};
        QTest::newRow("moved, then deleted later on the other side")
            << QStringList{"A note", "B delete"} << QStringList{};
        QTest::newRow("moved, then edited and deleted later on the other side")
            << QStringList{"A note", "B rename", "B delete"} << QStringList{};
    }
    void aMovedObjectIsStoredOnceWhereItsNewestMovePutIt()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        const QUuid id = saveItem(*m_a.context, QStringLiteral("start"));
        syncBoth();
        qint64 elapsed = 0;
        for (const QString& step : std::as_const(steps)) {
            if (step == QLatin1String("sync")) {
                syncBoth();
                continue;
            }
            const QStringList words = step.split(QLatin1Char(' '));
            Side& side = words.at(0) == QLatin1String("A") ? m_a : m_b;
            elapsed += 1000;
            write(side, elapsed, [&](ManagedObjectContext& c) {
                const bool toNote = words.at(1) == QLatin1String("note");
                const QString text = QStringLiteral("by ") + words.at(0);
                QList<std::shared_ptr<ManagedObject>> found;
                for (const QString& entity : {QStringLiteral("Item"), QStringLiteral("Note")})
                    found += c.fetch(withId(id, entity));
                QCOMPARE(found.size(), 1);
                if (words.at(1) == QLatin1String("delete")) {
                    c.deleteObject(found.first());
                    return;
                }
                if (words.at(1) == QLatin1String("rename")) {
                    found.first()->setValue(QStringLiteral("title"), text);
                    return;
                }
                c.deleteObject(found.first());
                auto moved = c.insertNewObject(toNote ? QStringLiteral("Note") : QStringLiteral("Item"));
                moved->setValue(QStringLiteral("id"), id);
                moved->setValue(toNote ? QStringLiteral("text") : QStringLiteral("title"), text);
            });
        }
        syncBoth();
        QCOMPARE(places(m_a), expected);
        QCOMPARE(places(m_b), expected);
    }

    // A store copied before its log took a move sends the same move again under the copy's
    // identity, and so does one that took a new identity after a stop: the move's delete
    // carries the move's own moment, and must not take for later what the move itself made.
    void aMoveReplayedUnderAnotherIdentityLeavesItsObjectInOnePlace_data()
    {
        QTest::addColumn<QString>("replayedBy");
        QTest::addColumn<bool>("otherSideHadTheMove");
        const QString below = QStringLiteral("00000000-0000-4000-8000-000000000001");
        const QString above = QStringLiteral("FFFFFFFF-FFFF-4FFF-BFFF-FFFFFFFFFFFF");
        QTest::newRow("under an identity that sorts first, read after the move") << below << true;
        QTest::newRow("under an identity that sorts last, read after the move") << above << true;
        QTest::newRow("under an identity that sorts first, read with the move") << below << false;
        QTest::newRow("under an identity that sorts last, read with the move") << above << false;
    }
    void aMoveReplayedUnderAnotherIdentityLeavesItsObjectInOnePlace()
    {
        QFETCH(QString, replayedBy);
        QFETCH(bool, otherSideHadTheMove);
        const QUuid id = saveItem(*m_a.context, QStringLiteral("start"));
        syncBoth();
        write(m_a, 1000, [&](ManagedObjectContext& c) {
            const auto item = c.fetch(withId(id)).first();
            auto moved = c.insertNewObject(QStringLiteral("Note"));
            moved->setValue(QStringLiteral("id"), id);
            moved->setValue(QStringLiteral("text"), QStringLiteral("moved"));
            c.deleteObject(item);
        });
        sync(m_a);
        if (otherSideHadTheMove)
            sync(m_b);
        // Every line of the mover's log again, as the other identity sends it.
        QFile mover(logPath(m_a));
        QVERIFY(mover.open(QIODevice::ReadOnly));
        QFile replay(QDir(cloudFolder()).filePath(replayedBy + QStringLiteral(".jsonl")));
        QVERIFY(replay.open(QIODevice::WriteOnly));
        for (const QByteArray& line : mover.readAll().split('\n')) {
            auto record = ChangeLogFile::decode(line);
            if (!record || !record->contains(QStringLiteral("changes")))
                continue;
            record->insert(QStringLiteral("origin"), replayedBy);
            replay.write(ChangeLogFile::encode(*record));
        }
        replay.close();
        syncBoth();
        syncBoth();
        const QStringList expected{QStringLiteral("Note moved")};
        QCOMPARE(places(m_a), expected);
        QCOMPARE(places(m_b), expected);
    }

    // A moves the Item to a new object of the same identity (as a to-do moves between its
    // lists) and ranks it 7; B edits it concurrently.
    void anEditConcurrentWithAMoveSurvivesIt_data()
    {
        // "A move", "A move renamed", "B rename", "B complete", "B delete", "sync A", "sync B"
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected"); // "title done rank"
        QTest::newRow("renamed after the move") << QStringList{"A move", "B rename"} << QStringList{"by B false 7"};
        QTest::newRow("renamed before the move") << QStringList{"B rename", "A move"} << QStringList{"by B false 7"};
        QTest::newRow("completed, the mover syncs first")
            << QStringList{"B complete", "A move", "sync A", "sync B"} << QStringList{"start true 7"};
        QTest::newRow("completed, the editor syncs first")
            << QStringList{"A move", "B complete", "sync B", "sync A"} << QStringList{"start true 7"};
        QTest::newRow("a rename in the move wins over an earlier one")
            << QStringList{"B rename", "A move renamed"} << QStringList{"moved false 7"};
        QTest::newRow("a later rename wins over one in the move")
            << QStringList{"A move renamed", "B rename"} << QStringList{"by B false 7"};
        QTest::newRow("renamed after seeing the move, moved again before seeing the rename")
            << QStringList{"A move", "sync A", "sync B", "B rename", "A move"} << QStringList{"by B false 7"};
        QTest::newRow("renamed and deleted, then moved later")
            << QStringList{"B rename", "B delete", "A move"} << QStringList{"by B false 7"};
        QTest::newRow("moved, then renamed and deleted later")
            << QStringList{"A move", "B rename", "B delete"} << QStringList{};
    }
    void anEditConcurrentWithAMoveSurvivesIt()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        const QUuid id = saveItem(*m_a.context, QStringLiteral("start"), 1);
        syncBoth();
        qint64 elapsed = 0;
        for (const QString& step : std::as_const(steps)) {
            const QStringList words = step.split(QLatin1Char(' '));
            Side& side = words.constLast() == QLatin1String("A") || words.at(0) == QLatin1String("A") ? m_a : m_b;
            if (words.at(0) == QLatin1String("sync")) {
                sync(side);
                continue;
            }
            elapsed += 1000;
            write(side, elapsed, [&](ManagedObjectContext& c) {
                const FetchRequest request = withId(id);
                const auto found = c.fetch(request);
                QCOMPARE(found.size(), 1);
                const auto& item = found.first();
                if (words.at(1) == QLatin1String("rename")) {
                    item->setValue(QStringLiteral("title"), QStringLiteral("by B"));
                } else if (words.at(1) == QLatin1String("complete")) {
                    item->setValue(QStringLiteral("done"), true);
                } else if (words.at(1) == QLatin1String("delete")) {
                    c.deleteObject(item);
                } else {
                    moveItem(c, item, 7);
                    if (words.size() > 2)
                        c.fetch(request).first()->setValue(QStringLiteral("title"), QStringLiteral("moved"));
                }
            });
        }
        syncBoth();
        const auto described = [](Side& side) {
            QStringList result;
            for (const QString& line : fullState(side))
                result.append(line.section(QLatin1Char(' '), 1));
            return result;
        };
        QCOMPARE(described(m_a), expected);
        QCOMPARE(described(m_b), expected);
    }

    // A moves the item on what it read before B's move of it came in: its move is the later,
    // and B's goes into it.
    void aMoveOfAStaleReadTakesOverAMoveThatCameIn()
    {
        const QUuid id = saveItem(*m_a.context, QStringLiteral("start"), 1);
        syncBoth();
        const auto found = [&](ManagedObjectContext& c) { return c.fetch(withId(id)).first(); };
        m_a.close();
        write(m_b, 1000, [&](ManagedObjectContext& c) {
            const auto item = found(c);
            item->setValue(QStringLiteral("done"), true);
            moveItem(c, item, 5);
        });
        sync(m_b);
        const QString bLog = logPath(m_b);
        QVERIFY(QFile::rename(bLog, bLog + QStringLiteral(".away"))); // not carried to A yet
        open(m_a, QStringLiteral("A.sqlite"));
        write(m_a, 2000, [&](ManagedObjectContext& c) {
            const auto item = found(c);
            QVERIFY(QFile::rename(bLog + QStringLiteral(".away"), bLog));
            sync(m_a);
            moveItem(c, item, 7);
        });
        syncBoth();
        for (Side* side : {&m_a, &m_b})
            QCOMPARE(fullState(*side), QStringList{id.toString() + QStringLiteral(" start true 7")});
    }

    void aPeerLogOfTheEarlierFormIsRead()
    {
        m_b.close(); // opened at the end, to find A's rename before the insert it renames
        // Unchecked lines, whole objects stamped with wall time, as earlier versions wrote
        // them; named to be read after A's log.
        const QString peer = QStringLiteral("FFFFFFFF-FFFF-4FFF-BFFF-FFFFFFFFFFFF");
        const QString item = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        QFile log(QDir(cloudFolder()).filePath(peer + QStringLiteral(".jsonl")));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write(
            QStringLiteral(R"x({"changes":[{"entity":"Item","id":"%1","stamp":"1700000005000","type":"insert",)x"
                           R"x("values":{"done":false,"due":null,"id":"%1","payload":null,"rank":"0","score":null,)x"
                           R"x("title":"from an earlier version"}}],"origin":"%2","seq":"1"})x"
                           "\n")
                .arg(item, peer)
                .toUtf8());
        log.close();
        sync(m_a);
        QCOMPARE(titles(*m_a.context), QStringList{"from an earlier version"});
        // Stamped past the peer's wall time although A's clock is behind it.
        rename(m_a, 1000, QStringLiteral("from an earlier version"), QStringLiteral("renamed"));
        sync(m_a);
        open(m_b, QStringLiteral("B.sqlite"));
        sync(m_b);
        QCOMPARE(titles(*m_b.context), QStringList{"renamed"});
    }

    void anObjectEditedManyTimesInOneImportKeepsEachFieldsNewestValue()
    {
        // Imported in one batch, the peer's edits of one item are written as one: each field
        // keeps the value of its own newest stamp, this side's edit included.
        const QString peer = QStringLiteral("EEEEEEEE-EEEE-4EEE-BEEE-EEEEEEEEEEEE");
        const QString item = uuidText(QUuid::createUuid());
        appendPeerSaves(peer, item, 1, {{1, "insert", insertedItem(item, "made")}});
        syncBoth();
        write(m_a, 4, [](ManagedObjectContext& c) {
            only(c)->setValue(QStringLiteral("title"), QStringLiteral("here at 4"));
            only(c)->setValue(QStringLiteral("rank"), 9);
        });
        appendPeerSaves(peer, item, 2,
                        {{2, "update", {{"rank", "1"}}},
                         {3, "update", {{"title", "peer at 3"}, {"done", true}}},
                         {5, "update", {{"title", "peer at 5"}}}});
        syncBoth();
        const QStringList expected{QUuid::fromString(item).toString() + QStringLiteral(" peer at 5 true 9")};
        QCOMPARE(fullState(m_a), expected);
        QCOMPARE(fullState(m_b), expected);
    }

    void editsThatArriveBeforeTheirInsertKeepEachFieldsStamp()
    {
        // The first log read edits an item the second one inserts: its two edits, merged into
        // one change, wait for the insert each with its own stamp.
        const QString early = QStringLiteral("11111111-1111-4111-B111-111111111111");
        const QString maker = QStringLiteral("22222222-2222-4222-B222-222222222222");
        const QString item = uuidText(QUuid::createUuid());
        appendPeerSaves(early, item, 1, {{2, "update", {{"title", "early at 2"}}}, {6, "update", {{"done", false}}}});
        appendPeerSaves(maker, item, 1,
                        {{1, "insert", insertedItem(item, "made")},
                         {3, "update", {{"done", true}}},
                         {4, "update", {{"title", "later at 4"}}}});
        syncBoth();
        const QStringList expected{QUuid::fromString(item).toString() + QStringLiteral(" later at 4 false 0")};
        QCOMPARE(fullState(m_a), expected);
        QCOMPARE(fullState(m_b), expected);
    }

    void aLongPeerLogIsImportedInTransactionsOfBoundedSize()
    {
        m_b.close();
        // A peer's log of many saves, put in place whole, as a sync tool does.
        const QString peer = QStringLiteral("EEEEEEEE-EEEE-4EEE-BEEE-EEEEEEEEEEEE");
        const int saves = 3 * CloudMirror::importChangesPerTransaction + 7;
        placePeerLogOfInserts(peer, saves);
        sync(m_a);
        QCOMPARE(fullState(m_a).size(), saves);
        // Reads and saves get the store between the transactions.
        const auto transactions = imports(m_a);
        QVERIFY(transactions.size() > saves / CloudMirror::importChangesPerTransaction);
        qsizetype imported = 0;
        for (const PersistentHistoryTransaction& transaction : transactions) {
            QVERIFY(transaction.changes.size() <= CloudMirror::importChangesPerTransaction);
            imported += transaction.changes.size();
        }
        QCOMPARE(imported, saves);
    }

    void aLogThatEditsEveryObjectInTurnWritesEachObjectOnce()
    {
        m_b.close();
        // Some MiB of objects, then an edit of each in turn, as a peer that works through
        // all its objects writes them: each object is written once, not once for its insert
        // and again for its edit. The log is whole before the store opens, which would
        // otherwise import the inserts while the edits are still being appended.
        m_a.close();
        const QString peer = QStringLiteral("EEEEEEEE-EEEE-4EEE-BEEE-EEEEEEEEEEEE");
        const int objects = 2000;
        const QString payload = QString::fromLatin1(QByteArray(4000, 'x').toBase64());
        QStringList items;
        placePeerLogOfInserts(peer, objects, payload, &items);
        for (int edit = 1; edit <= objects; ++edit)
            appendPeerSaves(peer, items.at(edit - 1), objects + edit,
                            {{objects + edit, "update", {{"title", "edited"}}}});
        open(m_a, QStringLiteral("A.sqlite"));
        sync(m_a);
        const QStringList state = fullState(m_a);
        QCOMPARE(state.size(), objects);
        for (const QString& line : state)
            QVERIFY2(line.contains(QLatin1String(" edited ")), qPrintable(line));
        qsizetype written = 0;
        for (const PersistentHistoryTransaction& transaction : imports(m_a))
            written += transaction.changes.size();
        QCOMPARE(written, objects);
    }

    void aLongImportKeepsTheWriteAheadLogBounded()
    {
        m_b.close();
        // Saves of about a page each, several times what the write-ahead log holds before it is
        // folded into the store.
        const QString peer = QStringLiteral("EEEEEEEE-EEEE-4EEE-BEEE-EEEEEEEEEEEE");
        const int saves = 3 * SqliteStore::checkpointPages;
        const QString payload = QString::fromLatin1(QByteArray(3000, 'x').toBase64());
        placePeerLogOfInserts(peer, saves, payload);
        sync(m_a);
        QCOMPARE(fullState(m_a).size(), saves);
        // Folded into the store as the import goes, the write-ahead log never held much more
        // than the pages that start a fold (SQLite's pages being 4 KiB) and one transaction's.
        const qint64 walBytes = QFileInfo(m_home->filePath(QStringLiteral("A.sqlite-wal"))).size();
        QVERIFY2(walBytes < 2 * SqliteStore::checkpointPages * 4096, qPrintable(QString::number(walBytes)));
    }

    void theLogAndTheHistoryShrinkOnceEverythingIsDeleted()
    {
        // A floor some hundred edits pass, above twice what the 20 objects below state in a log.
        m_compactionFloorBytes = 16 * 1024;
        m_a.close();
        m_b.close();
        open(m_a, QStringLiteral("A.sqlite"));
        open(m_b, QStringLiteral("B.sqlite"));
        for (int item = 0; item < 20; ++item)
            saveItem(*m_a.context, QStringLiteral("item %1").arg(item), item);
        syncBoth();
        for (int round = 0; round < 100 && !writtenAnew(m_a); ++round) {
            editRepeatedly(m_a, 20);
            sync(m_a);
        }
        QVERIFY(writtenAnew(m_a));
        editRepeatedly(m_a, 100);
        write(m_a, m_a.clock + 1, [](ManagedObjectContext& c) {
            for (const auto& item : c.fetch(FetchRequest(QStringLiteral("Item"))))
                c.deleteObject(item);
        });
        syncBoth();
        QVERIFY(writtenAnew(m_a));
        // Nothing left but the deletes, well under the size that has a log written anew.
        QVERIFY(QFileInfo(logPath(m_a)).size() < m_compactionFloorBytes);
        QVERIFY(!history(m_a).isEmpty()); // within the hour history readers are given
        m_a.clock += 2 * qint64(CloudMirror::historyRetentionSeconds) * 1000;
        m_b.clock = m_a.clock.load();
        syncBoth();
        QCOMPARE(history(m_a).size(), 0);
        QCOMPARE(history(m_b).size(), 0);
        QCOMPARE(fullState(m_a), QStringList{});
        QCOMPARE(fullState(m_b), QStringList{});
    }

    // What a deleted object held is kept for moves made elsewhere before the delete, and only
    // as long as its delete is kept.
    // Kept as long as the delete: a clock set ahead a month keeps them; a month of days the
    // store was used on after it does not.
    void aDeletedObjectsValuesGoWithItsDelete()
    {
        constexpr qint64 day = 24LL * 60 * 60 * 1000;
        saveItem(*m_a.context, QStringLiteral("private words"));
        write(m_a, m_a.clock + 1000, [](ManagedObjectContext& c) { c.deleteObject(only(c)); });
        sync(m_a);
        const QString store = m_home->filePath(QStringLiteral("A.sqlite"));
        const char* kept = "SELECT COUNT(*) FROM Z_TOMBSTONE WHERE Z_VALUES LIKE '%private words%'";
        QCOMPARE(numberFrom(store, kept), 1);
        m_a.clock += (CloudMirror::tombstoneRetentionDays + 1) * day;
        sync(m_a);
        QCOMPARE(numberFrom(store, kept), 1);
        for (int used = 1; used < CloudMirror::tombstoneRetentionDays; ++used) {
            m_a.clock += day;
            sync(m_a);
        }
        QCOMPARE(numberFrom(store, kept), 1);
        m_a.clock += day;
        sync(m_a);
        QCOMPARE(numberFrom(store, kept), 0);
        QCOMPARE(numberFrom(store, "SELECT COUNT(*) FROM Z_TOMBSTONE"), 1);
    }

    void ownHistoryStaysUntilEveryPeerHasImportedIt()
    {
        saveItem(*m_b.context, QStringLiteral("from B"));
        syncBoth();
        m_b.close(); // a peer with a log, which has not read A's save below
        saveItem(*m_a.context, QStringLiteral("from A"), 1);
        m_a.clock += 2 * qint64(CloudMirror::historyRetentionSeconds) * 1000;
        sync(m_a);
        const auto transactions = history(m_a);
        QCOMPARE(transactions.size(), 1); // the import of B's save went, A's own save stays
        QCOMPARE(transactions.first().author, QStringLiteral("ZorimCoreData"));
        open(m_b, QStringLiteral("B.sqlite"));
        m_b.clock = m_a.clock.load();
        syncBoth();
        QCOMPARE(history(m_a).size(), 0);
        QCOMPARE(titles(*m_b.context), (QStringList{"from B", "from A"}));
    }

    void aPeerThatReadPartOfTheOldLogConverges_data()
    {
        QTest::addColumn<bool>("writtenAnewBefore");
        QTest::addColumn<bool>("startOnly"); // B read less than the new log will hold, else half the old one
        QTest::newRow("a log never written anew, its start read") << false << true;
        QTest::newRow("a log never written anew, half read") << false << false;
        QTest::newRow("a log written anew before, its start read") << true << true;
        QTest::newRow("a log written anew before, half read") << true << false;
    }
    void aPeerThatReadPartOfTheOldLogConverges()
    {
        QFETCH(bool, writtenAnewBefore);
        QFETCH(bool, startOnly);
        QList<QUuid> ids;
        for (int item = 0; item < 20; ++item)
            ids.append(saveItem(*m_a.context, QStringLiteral("item %1").arg(item), item));
        syncBoth();
        m_b.close(); // closed, so it reads only what the steps below let it
        const auto editUntil = [&](const std::function<bool()>& done) {
            for (int round = 0; round < 100 && !done(); ++round) {
                editRepeatedly(m_a, 20);
                sync(m_a);
            }
            QVERIFY(done());
        };
        if (writtenAnewBefore)
            editUntil([&] { return writtenAnew(m_a); });
        editRepeatedly(m_a, 40);
        // A delete, a move and a new object, which B's part of the log does not hold.
        write(m_a, m_a.clock + 1, [&](ManagedObjectContext& c) {
            const auto items = c.fetch(FetchRequest(QStringLiteral("Item")));
            c.deleteObject(items.at(0));
            moveItem(c, items.at(1), 99);
        });
        saveItem(*m_a.context, QStringLiteral("late"), 50);
        sync(m_a);
        // A sync tool has carried part of A's log so far when B reads it. A is closed
        // meanwhile, so that it never finds its own log shortened.
        const QStringList aState = fullState(m_a);
        const qint64 aClock = m_a.clock;
        QFile log(logPath(m_a));
        m_a.close();
        QVERIFY(log.open(QIODevice::ReadWrite));
        const QByteArray whole = log.readAll();
        const qsizetype carried = whole.indexOf('\n', startOnly ? 1024 : whole.size() / 2) + 1;
        QVERIFY(log.resize(carried));
        open(m_b, QStringLiteral("B.sqlite"));
        sync(m_b);
        QVERIFY(fullState(m_b) != aState);
        m_b.close();
        QVERIFY(log.seek(carried));
        log.write(whole.sliced(carried));
        log.close();
        open(m_a, QStringLiteral("A.sqlite"));
        m_a.clock = aClock;
        const QByteArray before = whole.first(whole.indexOf('\n'));
        editUntil([&] {
            QFile now(logPath(m_a));
            return now.open(QIODevice::ReadOnly) && writtenAnew(m_a) && now.readLine().trimmed() != before;
        });
        open(m_b, QStringLiteral("B.sqlite"));
        syncBoth();
        const QStringList a = fullState(m_a);
        QCOMPARE(a.size(), 20);
        QCOMPARE(fullState(m_b), a);
    }

    // B's log is written anew before A reads it: the deletes stay in it, the inserts before
    // them do not, and A must still learn which to-do a delete was of.
    void aDeleteInALogWrittenAnewWinsOverAnEarlierMove()
    {
        for (int item = 0; item < 20; ++item)
            saveItem(*m_a.context, QStringLiteral("item %1").arg(item), item);
        const QUuid id = saveItem(*m_a.context, QStringLiteral("moved"), 20);
        syncBoth();
        const qint64 start = qMax(m_a.clock.load(), m_b.clock.load());
        const auto found = [&](ManagedObjectContext& c) { return c.fetch(withId(id)).first(); };
        m_b.close();
        write(m_a, start + 2000, [&](ManagedObjectContext& c) { moveItem(c, found(c), 99); });
        sync(m_a);
        const QString aLog = logPath(m_a);
        m_a.close();
        QVERIFY(QFile::rename(aLog, aLog + QStringLiteral(".away"))); // not carried to B yet
        open(m_b, QStringLiteral("B.sqlite"));
        write(m_b, start + 1000, [&](ManagedObjectContext& c) { moveItem(c, found(c), 98); });
        write(m_b, start + 4000, [&](ManagedObjectContext& c) { c.deleteObject(found(c)); });
        for (int round = 0; round < 100 && !writtenAnew(m_b); ++round) {
            editRepeatedly(m_b, 20);
            sync(m_b);
        }
        QVERIFY(writtenAnew(m_b));
        QVERIFY(QFile::rename(aLog + QStringLiteral(".away"), aLog));
        open(m_a, QStringLiteral("A.sqlite"));
        syncBoth();
        const QStringList a = fullState(m_a);
        QCOMPARE(a.size(), 20);
        QCOMPARE(fullState(m_b), a);
    }

    void anIdleStoreNeitherWritesNorReads()
    {
        importUnasked(m_a);
        importUnasked(m_b);
        saveItem(*m_a.context, QStringLiteral("from A"), 0);
        saveItem(*m_b.context, QStringLiteral("from B"), 1);
        syncBoth();
        QTRY_COMPARE(titles(*m_a.context), (QStringList{"from A", "from B"}));
        const OpenWatch opens(logPath(m_b));
        // On a busy machine the sync's own writes may still be noticed late: idle starts once a
        // second has passed without a read.
        int lateReads = 1;
        for (int second = 0; lateReads > 0 && second < 20; ++second) {
            QTest::qWait(1000);
            lateReads = opens.opens();
        }
        QCOMPARE(lateReads, 0);
        const CommitWatch commits(m_a.container->persistentStoreCoordinator()->persistentStores().first()->url());
        QTest::qWait(5000); // more than twice the interval the store was once polled at
        QVERIFY(!commits.sawCommit());
        QCOMPARE(opens.opens(), 0);
    }

    // A copy writes everything it holds into a log of its own at once. Its rows are made
    // into the log's lines as they are read: held all at once as changes, they took some KiB
    // each, and the heap of the thread that wrote the log kept that much afterwards.
    void aLogWrittenAnewHoldsItsRowsOneAtATime()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the sanitizer's allocator keeps freed memory its own way");
#endif
        m_b.close();
        const int objects = 20000;
        placePeerLogOfInserts(QStringLiteral("EEEEEEEE-EEEE-4EEE-BEEE-EEEEEEEEEEEE"), objects);
        sync(m_a);
        copyClosedStore(m_a, QStringLiteral("A.sqlite"), QStringLiteral("copy.sqlite"));
        Platform::FreedHeap::release();
        const qint64 before = processStatusBytes("RssAnon");
        QVERIFY(resetPeakResidentSize());
        const qint64 peakBefore = processStatusBytes("VmHWM");
        open(m_b, QStringLiteral("copy.sqlite"));
        sync(m_b);
        QVERIFY(QFileInfo(logPath(m_b)).size() > objects * 100);
        // Held all at once, some 100 MB at the peak and 70 MB kept.
        const qint64 peak = processStatusBytes("VmHWM") - peakBefore;
        QVERIFY2(peak < 40 * 1024 * 1024, qPrintable(QStringLiteral("%1 MB at the peak").arg(peak / 1e6)));
        const qint64 kept = processStatusBytes("RssAnon") - before;
        QVERIFY2(kept < 32 * 1024 * 1024, qPrintable(QStringLiteral("%1 MB kept").arg(kept / 1e6)));
    }

    // A copy writes all it holds into its new log while its saves go on, inserts, edits and
    // deletes on both sides of the rows read so far: a peer that reads that log and the log
    // its objects came from ends with what the copy holds, the deletes of before the copy
    // included.
    void savesMadeWhileALogIsWrittenAnewReachAPeer()
    {
        m_b.close();
        const QString peer = QStringLiteral("EEEEEEEE-EEEE-4EEE-BEEE-EEEEEEEEEEEE");
        QStringList items;
        placePeerLogOfInserts(peer, 5000, {}, &items);
        sync(m_a);
        write(m_a, 1000, [](ManagedObjectContext& c) {
            for (const auto& item : c.fetch(FetchRequest(QStringLiteral("Item")))) {
                if (item->value(QStringLiteral("rank")).toLongLong() <= 1500)
                    c.deleteObject(item);
            }
        });
        sync(m_a);
        const QString originalLog = logPath(m_a);
        copyClosedStore(m_a, QStringLiteral("A.sqlite"), QStringLiteral("copy.sqlite"));
        QVERIFY(QFile::remove(originalLog));
        const QString peerLog = QDir(cloudFolder()).filePath(peer + QStringLiteral(".jsonl"));
        QVERIFY(QFile::rename(peerLog, m_home->filePath(QStringLiteral("peer log"))));
        open(m_b, QStringLiteral("copy.sqlite"));
        std::atomic<bool> syncing = true;
        std::thread saver([&] {
            QRandomGenerator random(7);
            ManagedObjectContext& context = *m_b.context;
            for (int save = 0; syncing || save < 30; ++save) {
                const QUuid item(items.at(random.bounded(items.size())));
                context.performAndWait([&] {
                    if (save % 3 == 0) {
                        auto added = context.insertNewObject(QStringLiteral("Item"));
                        added->setValue(QStringLiteral("id"), QUuid::createUuid());
                        added->setValue(QStringLiteral("title"), QStringLiteral("added %1").arg(save));
                    } else if (const auto found = context.fetch(withId(item)); !found.isEmpty()) {
                        if (save % 3 == 1)
                            found.first()->setValue(QStringLiteral("title"), QStringLiteral("edit %1").arg(save));
                        else
                            context.deleteObject(found.first());
                    }
                    context.save();
                });
            }
        });
        sync(m_b);
        syncing = false;
        saver.join();
        QVERIFY(writtenAnew(m_b));
        sync(m_b);
        QVERIFY(QFile::rename(m_home->filePath(QStringLiteral("peer log")), peerLog));
        open(m_a, QStringLiteral("peer.sqlite"));
        sync(m_a);
        const QStringList copyState = fullState(m_b);
        QVERIFY2(copyState.size() > 3000 && copyState.size() < 4000, qPrintable(QString::number(copyState.size())));
        QCOMPARE(fullState(m_a), copyState);
    }

    void aPeersSaveArrivesWhileTheStoreWasClosed()
    {
        m_a.close();
        saveItem(*m_b.context, QStringLiteral("while A was closed"));
        sync(m_b);
        open(m_a, QStringLiteral("A.sqlite"));
        QTRY_COMPARE(titles(*m_a.context), QStringList{"while A was closed"});
    }

    void syncingWithNothingNewWritesNothing()
    {
        saveItem(*m_b.context, QStringLiteral("from B"));
        syncBoth();
        QCOMPARE(titles(*m_a.context), QStringList{"from B"});
        const CommitWatch watch(m_a.container->persistentStoreCoordinator()->persistentStores().first()->url());
        for (int round = 0; round < 5; ++round)
            syncBoth();
        QVERIFY(!watch.sawCommit());
    }
};

QTEST_MAIN(CloudMirrorTests)
#include "CloudMirrorTests.moc"
