#include "NotificationRecord.h"

#include "Bundle.h"
#include "Containers.h"
#include "DamagedFiles.h"
#include "NotificationAgent.h"
#include "NotificationsLog.h"
#include "PrivateFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <climits>
#include <sqlite3.h>
#include <sys/stat.h>

namespace Platform {

namespace {

constexpr int schemaVersion = 1;
// Another program's change is waited for this long.
constexpr int busyTimeoutMs = 10000;

// A request's place is the order it was first added in, which its replacement keeps; its text
// is its JSON, its next trigger milliseconds since the epoch (none: it will not fire).
constexpr const char* schema = R"(
CREATE TABLE pending(
    place INTEGER PRIMARY KEY,
    identifier TEXT NOT NULL UNIQUE,
    request TEXT NOT NULL,
    nextTrigger INTEGER);
CREATE INDEX pendingByNextTrigger ON pending(nextTrigger);
CREATE TABLE centre(
    only INTEGER PRIMARY KEY CHECK (only = 1),
    authorized INTEGER,
    badge INTEGER NOT NULL DEFAULT 0);
INSERT INTO centre(only) VALUES (1);
CREATE TABLE unshown(
    place INTEGER PRIMARY KEY,
    notification TEXT NOT NULL);
)";

// A statement that failed, with SQLite's words for it.
struct Failure
{
    int code;
    QString message;
};

void check(sqlite3* db, int result)
{
    if (result != SQLITE_OK && result != SQLITE_ROW && result != SQLITE_DONE)
        throw Failure{result, QString::fromUtf8(sqlite3_errmsg(db))};
}

void exec(sqlite3* db, const char* sql)
{
    check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

class Statement
{
public:
    Statement(sqlite3* db, const char* sql)
        : m_db(db)
    {
        check(m_db, sqlite3_prepare_v2(m_db, sql, -1, &m_statement, nullptr));
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, qint64 value)
    {
        check(m_db, sqlite3_bind_int64(m_statement, index, value));
        return *this;
    }
    Statement& bind(int index, const QByteArray& text)
    {
        check(m_db, sqlite3_bind_text(m_statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(int index, const QString& text) { return bind(index, text.toUtf8()); }
    Statement& bind(int index, const std::optional<QDateTime>& moment)
    {
        if (moment)
            return bind(index, moment->toMSecsSinceEpoch());
        check(m_db, sqlite3_bind_null(m_statement, index));
        return *this;
    }
    void reset()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    // True while there is a row.
    bool step()
    {
        const int result = sqlite3_step(m_statement);
        check(m_db, result);
        return result == SQLITE_ROW;
    }
    bool isNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
    bool isInteger(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_INTEGER; }
    qint64 integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    QByteArray text(int column) const
    {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
        return QByteArray(bytes, sqlite3_column_bytes(m_statement, column));
    }
    std::optional<QDateTime> moment(int column) const
    {
        if (!isInteger(column))
            return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(integer(column));
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

qint64 singleInteger(sqlite3* db, const char* sql)
{
    Statement statement(db, sql);
    return statement.step() ? statement.integer(0) : 0;
}

QByteArray compact(const QJsonObject& json)
{
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

std::optional<QJsonObject> objectOf(const QByteArray& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

QString legacyPath(const QString& file)
{
    return QFileInfo(file).path() + QLatin1Char('/') + QFileInfo(file).completeBaseName() + QStringLiteral(".json");
}

} // namespace

class NotificationRecord::Connection
{
public:
    explicit Connection(const QString& file)
        : m_file(file)
    {
    }
    ~Connection() { close(); }

    const QString m_file;
    bool m_damaged = false;

    // The open connection; none when the file is not there (unless `writing` makes it), cannot be
    // opened or is not a record. One that is not a record is set aside when `writing`.
    sqlite3* open(bool writing)
    {
        if (m_db)
            return m_db;
        const std::optional<ino_t> opened = fileNumber();
        const bool exists = opened.has_value();
        if (!exists && !writing && !QFileInfo::exists(legacyPath(m_file))) {
            m_damaged = false;
            return nullptr;
        }
        PrivateFiles::makeFolder(QFileInfo(m_file).path());
        // Made for the user alone before SQLite opens it: the files it makes beside it take its
        // permissions.
        if (!exists) {
            QFile made(m_file);
            if (made.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                PrivateFiles::restrict(made);
        }
        if (sqlite3_open_v2(m_file.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            == SQLITE_OK) {
            sqlite3_busy_timeout(m_db, busyTimeoutMs);
            try {
                prepareWaiting();
                m_damaged = false;
                return m_db;
            } catch (const Failure& failure) {
                qCWarning(notificationsLog) << "cannot open" << m_file << failure.message;
                m_damaged = failure.code == SQLITE_NOTADB || failure.code == SQLITE_CORRUPT;
            }
        } else {
            qCWarning(notificationsLog) << "cannot open" << m_file << sqlite3_errmsg(m_db);
        }
        close();
        if (!m_damaged || !writing)
            return nullptr;
        // Another connection may have set it aside and made a new one meanwhile.
        if (fileNumber() != opened)
            return open(writing);
        const auto setAside = DamagedFiles::setAside(m_file, {QStringLiteral("-wal"), QStringLiteral("-shm")});
        if (!setAside) {
            qCWarning(notificationsLog) << "cannot set the damaged record aside" << m_file;
            return nullptr;
        }
        qCWarning(notificationsLog) << "set the damaged record aside as" << *setAside;
        return open(writing);
    }

    void close()
    {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        m_lookedVersion.reset();
    }

    // Whether another connection committed since the last look; the first look of a connection
    // counts as one.
    bool hasChangedElsewhere()
    {
        if (!open(false))
            return false;
        try {
            // A commit is seen only after its writes to the files, and its sync: the look waits
            // until no connection is writing.
            exec(m_db, "BEGIN IMMEDIATE");
            exec(m_db, "ROLLBACK");
            const qint64 version = singleInteger(m_db, "PRAGMA data_version");
            return std::exchange(m_lookedVersion, version) != version;
        } catch (const Failure& failure) {
            qCWarning(notificationsLog) << "cannot read" << m_file << failure.message;
            return false;
        }
    }

    // What `read` gives, or `otherwise` when the file cannot be read.
    template<typename Read, typename Value>
    Value read(Read&& work, Value otherwise)
    {
        sqlite3* db = open(false);
        if (!db)
            return otherwise;
        try {
            return work(db);
        } catch (const Failure& failure) {
            qCWarning(notificationsLog) << "cannot read" << m_file << failure.message;
            return otherwise;
        }
    }

    // Runs `work` in a transaction, or in the one that runs already.
    template<typename Work>
    bool write(Work&& work)
    {
        if (m_depth > 0) {
            try {
                if (work(m_db))
                    return true;
            } catch (const Failure& failure) {
                qCWarning(notificationsLog) << "could not write" << m_file << failure.message;
            }
            m_failed = true;
            return false;
        }
        sqlite3* db = open(true);
        if (!db)
            return false;
        const int changesBefore = sqlite3_total_changes(db);
        bool hadComing = false;
        bool hasComing = false;
        bool done = false;
        m_failed = false;
        ++m_depth;
        try {
            exec(db, "BEGIN IMMEDIATE");
            hadComing = this->hasComing();
            done = work(db) && !m_failed;
            if (done) {
                hasComing = this->hasComing();
                exec(db, "COMMIT");
            }
        } catch (const Failure& failure) {
            qCWarning(notificationsLog) << "could not write" << m_file << failure.message;
            done = false;
        }
        --m_depth;
        if (!done) {
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        if (const int changes = sqlite3_total_changes(db) - changesBefore; changes > 0)
            qCDebug(notificationsLog) << "wrote" << changes << "changes to" << m_file;
        // A request that will never fire is no work for the agent.
        if (hadComing != hasComing)
            NotificationAgent::followPendingRequests(hasComing);
        return true;
    }

private:
    // The file's number on its device, which a file set aside and made anew changes.
    std::optional<ino_t> fileNumber() const
    {
        struct stat status
        {
        };
        if (::stat(QFile::encodeName(m_file).constData(), &status) != 0)
            return std::nullopt;
        return status.st_ino;
    }

    // The app and the agent may open the record at the same moment, and the mode of its journal
    // is set without the busy wait: told it is locked, the opening tries again, as long as a
    // write would wait.
    void prepareWaiting()
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            try {
                prepare();
                return;
            } catch (const Failure& failure) {
                if ((failure.code & 0xff) != SQLITE_BUSY || waited.elapsed() > busyTimeoutMs)
                    throw;
            }
            QThread::msleep(20);
        }
    }

    // WAL: the agent reads while the app writes. Full syncs: a change reported kept is on disk.
    void prepare()
    {
        exec(m_db, "PRAGMA journal_mode=WAL");
        exec(m_db, "PRAGMA synchronous=FULL");
        if (singleInteger(m_db, "PRAGMA user_version") >= schemaVersion)
            return;
        exec(m_db, "BEGIN IMMEDIATE");
        bool made = false;
        try {
            // Another program may have made it meanwhile.
            if (singleInteger(m_db, "PRAGMA user_version") < schemaVersion) {
                exec(m_db, schema);
                carryOver();
                exec(m_db, ("PRAGMA user_version=" + QByteArray::number(schemaVersion)).constData());
                made = true;
            }
            exec(m_db, "COMMIT");
        } catch (const Failure&) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        // Read once: the record is here from now on.
        if (made)
            QFile::remove(legacyPath(m_file));
    }

    // The JSON record of earlier versions, what of it can be read; one that cannot be read at
    // all is set aside.
    void carryOver()
    {
        QFile file(legacyPath(m_file));
        if (!file.exists())
            return;
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(notificationsLog) << "cannot read" << file.fileName() << file.errorString();
            return;
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        file.close();
        if (!document.isObject()) {
            qCWarning(notificationsLog) << "damaged" << file.fileName() << error.errorString();
            DamagedFiles::setAside(file.fileName());
            return;
        }
        const QJsonObject root = document.object();
        Statement centre(m_db, "UPDATE centre SET authorized = ?1, badge = ?2");
        if (const QJsonValue authorized = root.value(QStringLiteral("authorized")); authorized.isBool())
            centre.bind(1, qint64(authorized.toBool()));
        centre.bind(2, qint64(qMax(0, root.value(QStringLiteral("badge")).toInt(0)))).step();
        QSet<QString> seen;
        for (const QJsonValue& entry : root.value(QStringLiteral("pending")).toArray()) {
            const auto request = NotificationRequest::fromJson(entry.toObject());
            if (!request || seen.contains(request->identifier)) {
                qCWarning(notificationsLog) << "skipped a pending request that cannot be read in" << file.fileName();
                continue;
            }
            seen.insert(request->identifier);
            std::optional<QDateTime> next;
            const QJsonValue kept = entry[QStringLiteral("nextTriggerDate")];
            bool isNumber = false;
            const qint64 milliseconds = kept.toString().toLongLong(&isNumber);
            if (isNumber)
                next = QDateTime::fromMSecsSinceEpoch(milliseconds);
            else if (!kept.isUndefined())
                qCWarning(notificationsLog) << "request" << request->identifier << "has a date that cannot be read";
            Statement insert(m_db, "INSERT INTO pending(identifier, request, nextTrigger) VALUES (?1, ?2, ?3)");
            insert.bind(1, request->identifier).bind(2, compact(request->toJson())).bind(3, next).step();
        }
        for (const QJsonValue& entry : root.value(QStringLiteral("unshown")).toArray()) {
            if (const auto notification = DeliveredNotification::fromJson(entry.toObject()))
                Statement(m_db, "INSERT INTO unshown(notification) VALUES (?1)")
                    .bind(1, compact(notification->toJson()))
                    .step();
            else
                qCWarning(notificationsLog)
                    << "skipped an unshown notification that cannot be read in" << file.fileName();
        }
    }

    bool hasComing()
    {
        return singleInteger(m_db, "SELECT EXISTS (SELECT 1 FROM pending WHERE nextTrigger IS NOT NULL)") != 0;
    }

    sqlite3* m_db = nullptr;
    // What the connection's count of other connections' commits was at the last look.
    std::optional<qint64> m_lookedVersion;
    int m_depth = 0;
    // A write within the running transaction failed: it is rolled back.
    bool m_failed = false;
};

QString NotificationRecord::path()
{
    const QString name = Bundle::main().identifier().value_or(QStringLiteral("default"));
    return Containers::home() + QStringLiteral("/Library/Notifications/") + name + QStringLiteral(".sqlite");
}

NotificationRecord::NotificationRecord(const QString& file)
    : d(std::make_unique<Connection>(file))
{
}

NotificationRecord::~NotificationRecord() = default;

QStringList NotificationRecord::files() const
{
    return {d->m_file, d->m_file + QStringLiteral("-wal")};
}

std::optional<bool> NotificationRecord::authorized()
{
    return d->read(
        [](sqlite3* db) -> std::optional<bool> {
            Statement statement(db, "SELECT authorized FROM centre");
            if (!statement.step() || !statement.isInteger(0))
                return std::nullopt;
            return statement.integer(0) != 0;
        },
        std::optional<bool>());
}

int NotificationRecord::badge()
{
    return d->read(
        [](sqlite3* db) { return int(std::clamp<qint64>(singleInteger(db, "SELECT badge FROM centre"), 0, INT_MAX)); },
        0);
}

QList<NotificationRecord::Pending> NotificationRecord::pending()
{
    return d->read(
        [this](sqlite3* db) {
            QList<Pending> pending;
            Statement statement(db, "SELECT request, nextTrigger FROM pending ORDER BY place");
            while (statement.step()) {
                const auto json = objectOf(statement.text(0));
                const auto request = json ? NotificationRequest::fromJson(*json) : std::nullopt;
                if (!request) {
                    qCWarning(notificationsLog) << "skipped a pending request that cannot be read in" << d->m_file;
                    continue;
                }
                pending << Pending{*request, statement.moment(1)};
            }
            return pending;
        },
        QList<Pending>());
}

QList<DeliveredNotification> NotificationRecord::unshown()
{
    return d->read(
        [this](sqlite3* db) {
            QList<DeliveredNotification> unshown;
            Statement statement(db, "SELECT notification FROM unshown ORDER BY place");
            while (statement.step()) {
                const auto json = objectOf(statement.text(0));
                if (const auto notification = json ? DeliveredNotification::fromJson(*json) : std::nullopt)
                    unshown << *notification;
                else
                    qCWarning(notificationsLog)
                        << "skipped an unshown notification that cannot be read in" << d->m_file;
            }
            return unshown;
        },
        QList<DeliveredNotification>());
}

std::optional<QDateTime> NotificationRecord::earliestTriggerDate()
{
    return d->read(
        [](sqlite3* db) {
            Statement statement(db, "SELECT min(nextTrigger) FROM pending");
            return statement.step() ? statement.moment(0) : std::nullopt;
        },
        std::optional<QDateTime>());
}

bool NotificationRecord::isDamaged()
{
    d->open(false);
    return d->m_damaged;
}

bool NotificationRecord::hasChangedElsewhere()
{
    return d->hasChangedElsewhere();
}

bool NotificationRecord::add(const Pending& pending)
{
    return d->write([&pending](sqlite3* db) {
        // One that stands as it is changes nothing, and so is not written.
        Statement(db,
                  "INSERT INTO pending(identifier, request, nextTrigger) VALUES (?1, ?2, ?3) "
                  "ON CONFLICT (identifier) DO UPDATE SET request = excluded.request, "
                  "nextTrigger = excluded.nextTrigger "
                  "WHERE request IS NOT excluded.request OR nextTrigger IS NOT excluded.nextTrigger")
            .bind(1, pending.request.identifier)
            .bind(2, compact(pending.request.toJson()))
            .bind(3, pending.nextTriggerDate)
            .step();
        return true;
    });
}

bool NotificationRecord::remove(const QStringList& identifiers)
{
    return d->write([&identifiers](sqlite3* db) {
        Statement statement(db, "DELETE FROM pending WHERE identifier = ?1");
        for (const QString& identifier : identifiers) {
            statement.bind(1, identifier).step();
            statement.reset();
        }
        return true;
    });
}

bool NotificationRecord::removeAll()
{
    return d->write([](sqlite3* db) {
        exec(db, "DELETE FROM pending");
        return true;
    });
}

bool NotificationRecord::setAuthorized(bool authorized)
{
    return d->write([authorized](sqlite3* db) {
        Statement(db, "UPDATE centre SET authorized = ?1 WHERE authorized IS NOT ?1")
            .bind(1, qint64(authorized))
            .step();
        return true;
    });
}

bool NotificationRecord::setBadge(int badge)
{
    return d->write([badge](sqlite3* db) {
        Statement(db, "UPDATE centre SET badge = ?1 WHERE badge IS NOT ?1").bind(1, qint64(qMax(0, badge))).step();
        return true;
    });
}

bool NotificationRecord::keepUnshown(const QList<DeliveredNotification>& unshown)
{
    return d->write([&unshown](sqlite3* db) {
        Statement statement(db, "INSERT INTO unshown(notification) VALUES (?1)");
        for (const DeliveredNotification& notification : unshown) {
            statement.bind(1, compact(notification.toJson())).step();
            statement.reset();
        }
        return true;
    });
}

bool NotificationRecord::forgetUnshown(const QList<DeliveredNotification>& told)
{
    return d->write([&told](sqlite3* db) {
        QList<qint64> places;
        Statement kept(db, "SELECT place, notification FROM unshown");
        while (kept.step()) {
            const auto json = objectOf(kept.text(1));
            if (const auto notification = json ? DeliveredNotification::fromJson(*json) : std::nullopt;
                notification && told.contains(*notification))
                places << kept.integer(0);
        }
        Statement forget(db, "DELETE FROM unshown WHERE place = ?1");
        for (const qint64 place : std::as_const(places)) {
            forget.bind(1, place).step();
            forget.reset();
        }
        return true;
    });
}

std::optional<QList<DeliveredNotification>> NotificationRecord::takeDue(const QDateTime& now)
{
    QList<DeliveredNotification> due;
    // Nothing due is no write, which would make a record where none is or mend a damaged one.
    if (const std::optional<QDateTime> earliest = earliestTriggerDate(); !earliest || *earliest > now)
        return due;
    const bool taken = d->write([this, &now, &due](sqlite3* db) {
        const QDateTime oldest = now.addDays(-1);
        struct Next
        {
            qint64 place;
            std::optional<QDateTime> date;
        };
        QList<Next> nexts;
        Statement statement(db,
                            "SELECT place, request, nextTrigger FROM pending WHERE nextTrigger <= ?1 "
                            "ORDER BY nextTrigger, place");
        statement.bind(1, now.toMSecsSinceEpoch());
        while (statement.step()) {
            const std::optional<QDateTime> trigger = statement.moment(2);
            const auto json = objectOf(statement.text(1));
            const auto request = json ? NotificationRequest::fromJson(*json) : std::nullopt;
            if (!request || !trigger) {
                qCWarning(notificationsLog) << "dropped a due request that cannot be read in" << d->m_file;
                nexts << Next{statement.integer(0), std::nullopt};
                continue;
            }
            if (*trigger < oldest)
                qCInfo(notificationsLog) << "dropped" << request->identifier << "due at"
                                         << trigger->toString(Qt::ISODate) << ", more than a day ago";
            else
                due << DeliveredNotification{now, *request};
            const bool repeats = request->trigger && request->trigger->repeats;
            nexts << Next{statement.integer(0),
                          repeats ? request->trigger->dateComponents.nextDate(now) : std::nullopt};
        }
        Statement aim(db, "UPDATE pending SET nextTrigger = ?2 WHERE place = ?1");
        Statement leave(db, "DELETE FROM pending WHERE place = ?1");
        for (const Next& next : std::as_const(nexts)) {
            Statement& statement = next.date ? aim : leave;
            statement.bind(1, next.place);
            if (next.date)
                statement.bind(2, next.date);
            statement.step();
            statement.reset();
        }
        return true;
    });
    if (!taken)
        return std::nullopt;
    return due;
}

bool NotificationRecord::rearm(const QDateTime& now)
{
    return d->write([&now](sqlite3* db) {
        // Aimed once all are read: an aimed one must not come up again in the read.
        QList<std::pair<qint64, std::optional<QDateTime>>> aimed;
        Statement ahead(db, "SELECT place, request FROM pending WHERE nextTrigger > ?1");
        ahead.bind(1, now.toMSecsSinceEpoch());
        while (ahead.step()) {
            const auto json = objectOf(ahead.text(1));
            const auto request = json ? NotificationRequest::fromJson(*json) : std::nullopt;
            if (request && request->trigger)
                aimed.append({ahead.integer(0), request->trigger->dateComponents.nextDate(now)});
        }
        Statement aim(db, "UPDATE pending SET nextTrigger = ?2 WHERE place = ?1");
        for (const auto& [place, next] : std::as_const(aimed)) {
            aim.bind(1, place).bind(2, next).step();
            aim.reset();
        }
        return true;
    });
}

bool NotificationRecord::transaction(const std::function<bool()>& work)
{
    return d->write([&work](sqlite3*) { return work(); });
}

} // namespace Platform
