#include "SqliteStore.h"
#include "AttributeValues.h"
#include "ClosedStoreMark.h"
#include "HistoryChanges.h"
#include "KeptValues.h"
#include "OrderedLists.h"
#include "OutboxPayload.h"
#include "ObjectStoreError.h"
#include "PredicateEvaluation.h"
#include "PrivateFiles.h"
#include "RowNumbers.h"
#include "SaveMoves.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSysInfo>
#include <QUuid>
#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>
#include <sqlite3.h>

namespace Platform {

namespace {

Q_LOGGING_CATEGORY(lcStore, "zorim.objectstore.store")

using AttributeValues::uuidText;

ColumnResolver transactionColumns()
{
    return [](const QString& key) -> std::optional<PredicateColumn> {
        if (key == QLatin1String("author"))
            return PredicateColumn{QStringLiteral("Z_AUTHOR"), AttributeType::String};
        if (key == QLatin1String("timestamp"))
            return PredicateColumn{QStringLiteral("Z_TIMESTAMP"), AttributeType::Date};
        if (key == QLatin1String("transactionNumber"))
            return PredicateColumn{QStringLiteral("Z_PK"), AttributeType::Integer64};
        return std::nullopt;
    };
}

// Throws StoreDamaged when SQLite cannot read the file whole: no database at all, or pages
// that do not hold together.
void checkReadable(SqliteDatabase& db, const QString& path)
{
    sqlite3_stmt* check = nullptr;
    int result = sqlite3_prepare_v2(db.handle(), "PRAGMA quick_check(1)", -1, &check, nullptr);
    QString verdict;
    if (result == SQLITE_OK) {
        result = sqlite3_step(check);
        if (result == SQLITE_ROW)
            verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
    }
    const QString message = QString::fromUtf8(sqlite3_errmsg(db.handle()));
    sqlite3_finalize(check);
    const int primary = result & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        throw ObjectStoreError(ObjectStoreError::StoreDamaged,
                               QStringLiteral("The store at %1 is damaged: %2").arg(path, message));
    if (result == SQLITE_ROW && verdict != QLatin1String("ok"))
        throw ObjectStoreError(ObjectStoreError::StoreDamaged,
                               QStringLiteral("The store at %1 is damaged: %2").arg(path, verdict));
    if (result != SQLITE_ROW)
        throw ObjectStoreError(ObjectStoreError::StoreOpenFailed,
                               QStringLiteral("Cannot open the store at %1: %2").arg(path, message));
}

// Throws StoreDamaged when a table every store of the model holds is gone: opening would make
// it again, empty, and what it held would be lost without a word. A file without any table is a
// store never made; the store's own tables added since its first form are made as an older store
// opens, and are not looked for.
void checkTables(SqliteDatabase& db, const QString& path, const ManagedObjectModel& model)
{
    QSet<QString> present;
    SqliteStatement tables(db, QStringLiteral("SELECT lower(name) FROM sqlite_schema WHERE type = 'table'"));
    while (tables.step())
        present.insert(tables.columnText(0));
    if (present.isEmpty())
        return;
    QStringList needed{QStringLiteral("Z_METADATA"), QStringLiteral("Z_TRANSACTION"), QStringLiteral("Z_TOMBSTONE"),
                       QStringLiteral("Z_MIRROR_OUTBOX"), QStringLiteral("Z_MIRROR_IMPORTED")};
    for (const auto& entity : model.entities())
        needed.append(entity->name());
    for (const QString& table : std::as_const(needed)) {
        if (!present.contains(table.toLower()))
            throw ObjectStoreError(ObjectStoreError::StoreDamaged,
                                   QStringLiteral("The store at %1 is damaged: its table %2 is gone").arg(path, table));
    }
}

qint64 singleInt(SqliteDatabase& db, const QString& sql)
{
    SqliteStatement statement(db, sql);
    return statement.step() ? statement.columnInt(0) : 0;
}

// One row's value of one sort key. Integers, truth values, dates and UUIDs are packed into two
// numbers that order as AttributeValues::compare orders the values, so that sorting many rows
// compares numbers; values of the other types are compared as they are.
struct SortValue
{
    const QVariant* value;
    bool valid;
    quint64 high;
    quint64 low;
};

bool packs(AttributeType type)
{
    return type == AttributeType::Boolean || type == AttributeType::Integer64 || type == AttributeType::Date
        || type == AttributeType::UUID;
}

SortValue sortValue(AttributeType type, const QVariant& value)
{
    SortValue packed{&value, value.isValid(), 0, 0};
    if (!packed.valid || !packs(type))
        return packed;
    // Signed numbers flipped into unsigned order.
    const auto ordered = [](qint64 number) { return quint64(number) ^ (quint64(1) << 63); };
    switch (type) {
    case AttributeType::Date:
        packed.high = ordered(value.toDateTime().toMSecsSinceEpoch());
        break;
    case AttributeType::UUID: {
        const QUuid uuid = value.toUuid();
        packed.high = quint64(uuid.data1) << 32 | quint64(uuid.data2) << 16 | uuid.data3;
        for (const uchar byte : uuid.data4)
            packed.low = packed.low << 8 | byte;
        break;
    }
    default:
        packed.high = ordered(value.toLongLong());
    }
    return packed;
}

// The names of a table's columns, in small letters, as SQLite ignores their case.
QSet<QString> columnsOf(SqliteDatabase& db, const QString& table)
{
    QSet<QString> names;
    SqliteStatement columns(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    columns.bind(1, table);
    while (columns.step())
        names.insert(columns.columnText(0).toLower());
    return names;
}

} // namespace

QString SqliteStore::quoted(const QString& name)
{
    QString sql;
    appendQuoted(sql, name);
    return sql;
}

void SqliteStore::appendQuoted(QString& sql, const QString& name)
{
    // Model names are plain identifiers; quoting keeps words such as "index" usable.
    sql += QLatin1Char('"');
    sql += name;
    sql += QLatin1Char('"');
}

void SqliteStore::readApart(const std::function<void(SqliteDatabase&)>& read)
{
    SqliteDatabase reader(m_path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    sqlite3_busy_timeout(reader.handle(), m_busyTimeoutMs);
    const auto noteDamage = qScopeGuard([&] {
        if (reader.hasMetDamage())
            m_readApartMetDamage = true;
    });
    read(reader);
}

SqliteStore::SqliteStore(const QString& path, double timeoutSeconds, std::shared_ptr<const ManagedObjectModel> model,
                         bool historyTracking, bool mirrored, Access access)
    : m_path(QFileInfo(path).absoluteFilePath())
    , m_busyTimeoutMs(int(qBound(0.0, timeoutSeconds * 1000, 2.0e9)))
    , m_model(std::move(model))
    , m_tables(*m_model)
    , m_historyTracking(historyTracking)
    , m_mirrored(mirrored)
{
    const bool readOnly = access == Access::readOnly;
    if (!readOnly)
        QFile::remove(m_path + replacingSuffix);
    if (QFileInfo(m_path).isDir() || (!readOnly && !PrivateFiles::makeFolder(QFileInfo(m_path).absolutePath())))
        throw ObjectStoreError(ObjectStoreError::StoreOpenFailed,
                               QStringLiteral("Cannot open the store at %1").arg(m_path));
    // Frames in a write-ahead log beside it may hold later stamps than the close saw: another
    // process wrote after it.
    if (!readOnly && QFileInfo(m_path + QStringLiteral("-wal")).size() == 0)
        m_newestAtClose = ClosedStoreMark::newestStamp(m_path);
    if (!readOnly && QFileInfo(m_path).size() > 0 && !ClosedStoreMark::holds(m_path)) {
        // Looked at through a connection that cannot write: closing a writing one would fold
        // the file's log into it, or delete the log, and the file is to be kept as it is.
        SqliteDatabase probe(m_path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
        sqlite3_busy_timeout(probe.handle(), m_busyTimeoutMs);
        checkReadable(probe, m_path);
        checkTables(probe, m_path, *m_model);
    }
    if (!readOnly)
        ClosedStoreMark::remove(m_path);
    // Every use of the connection holds m_mutex, so SQLite's own per-call locking is not needed.
    m_db = std::make_unique<SqliteDatabase>(
        m_path, (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX);
    if (!readOnly) {
        // Before the log is opened: SQLite gives the -wal and -shm files the store file's mode.
        PrivateFiles::restrict(m_path);
    }
    sqlite3_busy_timeout(db().handle(), m_busyTimeoutMs);
    try {
        OrderedLists::addDayFunction(db());
        if (readOnly) {
            readSchema();
        } else {
            SqliteStatement journal(db(), QStringLiteral("PRAGMA journal_mode=WAL"));
            const bool logged =
                journal.step() && journal.columnText(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
            journal.reset();
            if (!logged)
                throw ObjectStoreError(ObjectStoreError::StoreOpenFailed,
                                       QStringLiteral("The store cannot use a write-ahead log"));
            db().exec(QStringLiteral("PRAGMA synchronous=FULL"));
            // In place of SQLite's own checkpoints, which happen at the same size.
            sqlite3_wal_hook(db().handle(), &SqliteStore::committed, this);
            sqlite3_rollback_hook(db().handle(), &SqliteStore::rolledBack, this);
            createSchema();
            orderListsOfNewZone();
            if (m_mirrored)
                exportRestoredState();
            m_marksCleanClose = true;
        }
    } catch (const ObjectStoreError& error) {
        throw ObjectStoreError(ObjectStoreError::StoreOpenFailed,
                               QStringLiteral("Cannot open the store at %1: %2").arg(m_path, error.message()));
    }
    m_dataVersion = singleInt(db(), QStringLiteral("PRAGMA data_version"));
    m_lastSeenTransaction = singleInt(db(), QStringLiteral("SELECT IFNULL(MAX(Z_PK), 0) FROM Z_TRANSACTION"));
}

// The queries that read each entity's rows, and the store's identifier, from the file's schema.
void SqliteStore::readSchema()
{
    for (const auto& entity : m_model->entities()) {
        // A store of an older model opened only to read lacks the attributes added since.
        const QSet<QString> existing = columnsOf(db(), entity->name());
        QStringList selected{QStringLiteral("Z_ID"), QStringLiteral("Z_OPT")};
        for (const AttributeDescription& attribute : entity->attributes())
            selected.append(existing.contains(attribute.name.toLower()) ? quoted(attribute.name)
                                                                        : QStringLiteral("NULL"));
        selected.append(QStringLiteral("rowid"));
        if (existing.contains(OrderedLists::dayColumn.toLower()))
            m_keptDays.insert(entity->name());
        m_selects.insert(
            entity->name(),
            QStringLiteral("SELECT %1 FROM %2").arg(selected.join(QLatin1String(", ")), quoted(entity->name())));
    }
    SqliteStatement read(db(), QStringLiteral("SELECT Z_VALUE FROM Z_METADATA WHERE Z_KEY = 'identifier'"));
    if (read.step())
        m_identifier = read.columnText(0);
}

void SqliteStore::createTables(SqliteDatabase& db, const ManagedObjectModel& model)
{
    const QString transactionColumns =
        QStringLiteral("(Z_PK INTEGER PRIMARY KEY, Z_AUTHOR TEXT, Z_TIMESTAMP INTEGER NOT NULL, Z_CHANGES BLOB)");
    const QString outboxColumns = QStringLiteral("(Z_SEQ INTEGER PRIMARY KEY, Z_PAYLOAD TEXT NOT NULL, Z_ZONE TEXT)");
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Z_METADATA (Z_KEY TEXT PRIMARY KEY, Z_VALUE TEXT);"
                           "CREATE TABLE IF NOT EXISTS Z_TRANSACTION %1;"
                           "CREATE TABLE IF NOT EXISTS Z_MIRROR_OUTBOX %2;")
                .arg(transactionColumns, outboxColumns));
    db.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS Z_TOMBSTONE (Z_ENTITY TEXT NOT NULL, Z_OBJECT TEXT NOT NULL,"
        " Z_STAMP INTEGER NOT NULL, Z_ORIGIN TEXT NOT NULL, Z_IDENTITY, Z_VALUES TEXT, PRIMARY KEY (Z_ENTITY, "
        "Z_OBJECT));"
        "CREATE TABLE IF NOT EXISTS Z_MIRROR_EARLY (Z_ENTITY TEXT NOT NULL, Z_OBJECT TEXT NOT NULL,"
        " Z_STAMP INTEGER NOT NULL, Z_ORIGIN TEXT NOT NULL, Z_VALUES TEXT NOT NULL);"
        "CREATE INDEX IF NOT EXISTS Z_MIRROR_EARLY_OBJECT ON Z_MIRROR_EARLY (Z_ENTITY, Z_OBJECT);"
        "CREATE TABLE IF NOT EXISTS Z_MIRROR_IMPORTED (Z_ORIGIN TEXT PRIMARY KEY, Z_SEQ INTEGER NOT NULL,"
        " Z_OFFSET INTEGER NOT NULL, Z_GENERATION TEXT, Z_ACKED INTEGER, Z_CHANGED_DAY INTEGER);"
        "CREATE TABLE IF NOT EXISTS Z_MIRROR_EXPORTED (Z_SEQ INTEGER PRIMARY KEY, Z_TRANSACTION INTEGER NOT NULL);"));
    // Columns added since the first stores were made.
    const QList<std::pair<QString, QString>> addedColumns{
        {QStringLiteral("Z_TOMBSTONE"), QStringLiteral("Z_IDENTITY")},
        {QStringLiteral("Z_TOMBSTONE"), QStringLiteral("Z_VALUES TEXT")},
        {QStringLiteral("Z_MIRROR_IMPORTED"), QStringLiteral("Z_GENERATION TEXT")},
        {QStringLiteral("Z_MIRROR_IMPORTED"), QStringLiteral("Z_ACKED INTEGER")},
        {QStringLiteral("Z_MIRROR_IMPORTED"), QStringLiteral("Z_CHANGED_DAY INTEGER")},
        {QStringLiteral("Z_MIRROR_OUTBOX"), QStringLiteral("Z_ZONE TEXT")},
        {QStringLiteral("Z_TRANSACTION"), QStringLiteral("Z_CHANGES BLOB")}};
    SqliteStatement column(db, QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ?"));
    for (const auto& [table, declaration] : addedColumns) {
        column.reset();
        column.bindAll({table, declaration.section(QLatin1Char(' '), 0, 0)});
        if (!column.step())
            db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, declaration));
    }
    // Left running, it would keep the table of field stamps from being dropped below.
    column.reset();
    KeptValues::createTable(db);
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS Z_TOMBSTONE_IDENTITY ON Z_TOMBSTONE (Z_IDENTITY)"));
    for (const auto& entity : model.entities()) {
        const QString table = quoted(entity->name());
        db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Z_ID TEXT PRIMARY KEY, Z_OPT INTEGER NOT NULL,"
                               " Z_STAMP INTEGER NOT NULL, Z_ORIGIN TEXT NOT NULL, Z_FIELDS TEXT)")
                    .arg(table));
        const QSet<QString> existing = columnsOf(db, entity->name());
        // Field stamps moved into the rows since the first stores were made.
        if (!existing.contains(QStringLiteral("z_fields")))
            db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN Z_FIELDS TEXT").arg(table));
        for (const AttributeDescription& attribute : entity->attributes()) {
            // A store made with an older model gains the attributes added since.
            if (!existing.contains(attribute.name.toLower()))
                db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, quoted(attribute.name)));
            if (attribute.indexed)
                db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                            .arg(quoted(QStringLiteral("Z_%1_%2").arg(entity->name(), attribute.name)), table,
                                 quoted(attribute.name)));
        }
        // Stores made before the days were kept gain the column empty; the store's open fills it.
        if (OrderedLists::listsDays(*entity)) {
            if (!existing.contains(OrderedLists::dayColumn.toLower()))
                db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 INTEGER").arg(table, OrderedLists::dayColumn));
            db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                        .arg(quoted(QStringLiteral("Z_%1_%2").arg(entity->name(), OrderedLists::dayColumn)), table,
                             OrderedLists::dayColumn));
        }
    }
    StampedRows::moveFieldStampsIntoRows(db, model);
    HistoryChanges::moveIntoTransactions(db);
    RowNumbers::dropCounters(db, transactionColumns, outboxColumns);
}

QStringList SqliteStore::schemaOf(SqliteDatabase& db)
{
    QStringList schema;
    // SQLite's table of AUTOINCREMENT's counters stays in a store once made, used or not.
    SqliteStatement objects(
        db, QStringLiteral("SELECT type, name, tbl_name FROM sqlite_schema WHERE name <> 'sqlite_sequence'"));
    QStringList tables;
    while (objects.step()) {
        schema.append(
            QStringList{objects.columnText(0), objects.columnText(1), objects.columnText(2)}.join(QLatin1Char(' ')));
        if (objects.columnText(0) == QLatin1String("table"))
            tables.append(objects.columnText(1));
    }
    SqliteStatement columns(db,
                            QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"));
    for (const QString& table : tables) {
        columns.reset();
        columns.bind(1, table);
        while (columns.step()) {
            schema.append(QStringList{table, columns.columnText(0), columns.columnText(1), columns.columnText(2),
                                      columns.columnText(3), columns.columnText(4)}
                              .join(QLatin1Char(' ')));
        }
    }
    schema.sort();
    return schema;
}

SqliteStore::~SqliteStore()
{
    closeFile();
}

void SqliteStore::createSchema()
{
    // Before anything is stamped.
    if (m_newestAtClose)
        m_clock.observe(*m_newestAtClose);
    SqliteTransaction transaction(db());
    createTables(db(), *m_model);
    // Rows of a store of before the kept days, or inserted by a version that does not keep them.
    for (const auto& entity : m_model->entities())
        OrderedLists::tellDays(db(), *entity, false);
    readSchema();
    if (QUuid::fromString(m_identifier).isNull()) {
        m_identifier = uuidText(QUuid::createUuid());
        SqliteStatement write(db(), QStringLiteral("INSERT OR REPLACE INTO Z_METADATA VALUES ('identifier', ?)"));
        write.bind(1, m_identifier);
        write.step();
    }
    if (m_mirrored)
        bindIdentity();
    SqliteStatement stampForm(db(), QStringLiteral("SELECT Z_VALUE FROM Z_METADATA WHERE Z_KEY = 'stamps'"));
    if (!stampForm.step() || stampForm.columnText(0) != QLatin1String("hybrid")) {
        stampForm.reset();
        StampedRows::convertWallTimeStamps(db(), *m_model);
        db().exec(QStringLiteral("INSERT OR REPLACE INTO Z_METADATA VALUES ('stamps', 'hybrid')"));
    }
    stampForm.reset();
    transaction.commit();
    if (m_newestAtClose)
        return;
    // The future is a member declared after what the read uses: it waits for the read as the
    // store goes.
    m_newestAtOpen = std::async(std::launch::async, [this] {
        qint64 newest = 0;
        readApart([&](SqliteDatabase& reader) { newest = StampedRows::newest(reader, *m_model); });
        return newest;
    });
}

void SqliteStore::orderListsOfNewZone()
{
    const QString zone = OrderedLists::zone();
    SqliteStatement told(db(), QStringLiteral("SELECT Z_VALUE FROM Z_METADATA WHERE Z_KEY = 'listsZone'"));
    const std::optional<QString> last = told.step() ? std::optional(told.columnText(0)) : std::nullopt;
    told.reset();
    if (last == zone)
        return;
    SqliteTransaction transaction(db());
    // A store that never told its zone is taken as it is.
    if (last) {
        OrderedLists::ListSet lists;
        for (const auto& entity : m_model->entities()) {
            OrderedLists::tellDays(db(), *entity, true);
            lists.addEvery(*entity);
        }
        LocalDays days;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QList<ObjectChange> numbered;
        appendHistory(std::nullopt, now, renumberLists(lists, days, now, &numbered));
    }
    SqliteStatement record(db(), QStringLiteral("INSERT OR REPLACE INTO Z_METADATA VALUES ('listsZone', ?)"));
    record.bind(1, zone);
    record.step();
    transaction.commit();
}

HybridClock& SqliteStore::stampClock()
{
    if (m_newestAtOpen.valid()) {
        qint64 newest = 0;
        try {
            newest = m_newestAtOpen.get();
        } catch (const ObjectStoreError&) {
            // The file could not be read apart: read it through the store's own connection.
            newest = StampedRows::newest(db(), *m_model);
        }
        m_clock.observe(newest);
    }
    return m_clock;
}

void SqliteStore::bindIdentity()
{
    const QString binding = QString::fromLatin1(QSysInfo::machineUniqueId()) + QLatin1Char(' ') + m_path;
    SqliteStatement held(db(), QStringLiteral("SELECT Z_VALUE FROM Z_METADATA WHERE Z_KEY = 'binding'"));
    const std::optional<QString> bound = held.step() ? std::optional(held.columnText(0)) : std::nullopt;
    held.reset();
    if (bound == binding)
        return;
    if (bound) {
        qCInfo(lcStore).noquote() << "The store at" << m_path << "is a copy of" << m_identifier << "made elsewhere";
        takeNewIdentity();
    }
    SqliteStatement bind(db(), QStringLiteral("INSERT OR REPLACE INTO Z_METADATA VALUES ('binding', ?)"));
    bind.bind(1, binding);
    bind.step();
}

void SqliteStore::takeNewIdentity()
{
    const QString identifier = uuidText(QUuid::createUuid());
    qCInfo(lcStore).noquote() << "The store at" << m_path << "takes the identity" << identifier;
    SqliteStatement write(db(), QStringLiteral("INSERT OR REPLACE INTO Z_METADATA VALUES ('identifier', ?)"));
    write.bind(1, identifier);
    write.step();
    // The marks of what the other's log carried say nothing about this store's own.
    RowNumbers::keepLastOutboxRow(db());
    db().exec(QStringLiteral("DELETE FROM Z_MIRROR_EXPORTED"));
    // Nor does what it recorded of that log: a copy made while a write to it was under way
    // must not take its lines for its own.
    db().exec(QStringLiteral("DELETE FROM Z_METADATA WHERE Z_KEY IN ('logEnd', 'logWrite')"));
    // A peer may never read the other's log: the next export writes the new log as all this
    // store holds, numbered by a line of no changes.
    db().exec(QStringLiteral("INSERT OR REPLACE INTO Z_METADATA VALUES ('stateDue', '1')"));
    OutboxPayload::append(db(), QByteArrayLiteral("[]"), {});
    QMutexLocker locker(&m_identifierMutex);
    m_identifier = identifier;
}

StoredRow SqliteStore::rowFrom(const EntityDescription& entity, const SqliteStatement& statement) const
{
    StoredRow row;
    row.id = statement.columnUuid(0);
    row.version = statement.columnInt(1);
    row.values.reserve(entity.attributes().size());
    int column = 2;
    for (const AttributeDescription& attribute : entity.attributes()) {
        row.values.append(AttributeValues::fromStorage(attribute.type, statement, column));
        if (!row.values.constLast().isValid() && statement.storageClass(column) != SqliteStatement::StorageClass::Null)
            row.unreadable.append(row.values.size() - 1);
        ++column;
    }
    // The selects read the row number last.
    row.rowId = statement.columnInt(column);
    return row;
}

QList<StoredRow> SqliteStore::fetch(const EntityDescription& entity, const std::optional<Predicate>& predicate,
                                    const QList<SortDescriptor>& sorts, int limit)
{
    for (const SortDescriptor& sort : sorts) {
        if (!entity.attribute(sort.key))
            throw ObjectStoreError(ObjectStoreError::InvalidRequest,
                                   QStringLiteral("Unknown sort key \"%1\"").arg(sort.key));
    }
    // SQLite sorts whole records, which costs more than the read itself on a large table:
    // without a limit the rows are sorted here by their values, as a context sorts its
    // unsaved objects.
    if (limit <= 0 || sorts.isEmpty()) {
        QList<StoredRow> rows = readStoredRows(entity, predicate, {}, limit);
        sortRows(entity, sorts, rows);
        return rows;
    }
    // With a limit SQLite sorts in a temporary table of its own, which it makes and drops at
    // every read. Most limited reads match no more rows than the limit (one to-do by its id):
    // those are read unsorted, one row past the limit telling whether they are all.
    const int probe = limit < std::numeric_limits<int>::max() ? limit + 1 : 0;
    QList<StoredRow> rows = readStoredRows(entity, predicate, {}, probe);
    if (rows.size() > limit)
        return readStoredRows(entity, predicate, sorts, limit);
    sortRows(entity, sorts, rows);
    return rows;
}

QList<StoredRow> SqliteStore::readStoredRows(const EntityDescription& entity, const std::optional<Predicate>& predicate,
                                             const QList<SortDescriptor>& sorts, int limit)
{
    QList<StoredRow> rows;
    readRows(entity, predicate, sorts, limit,
             [&](const SqliteStatement& statement) { rows.append(rowFrom(entity, statement)); });
    return rows;
}

void SqliteStore::forEachRow(const EntityDescription& entity, const std::optional<Predicate>& predicate, int limit,
                             const std::function<void(const SqliteStatement&)>& each)
{
    readRows(entity, predicate, {}, limit, each);
}

void SqliteStore::readRows(const EntityDescription& entity, const std::optional<Predicate>& predicate,
                           const QList<SortDescriptor>& sorts, int limit,
                           const std::function<void(const SqliteStatement&)>& each)
{
    const QString select = m_selects.value(entity.name());
    QString sql;
    // Room for the conditions and the order, so that it is made once.
    sql.reserve(select.size() + 256);
    sql += select;
    QVariantList bindings;
    if (predicate) {
        CompiledPredicate compiled = compilePredicate(*predicate, attributeColumns(entity),
                                                      listDayColumns(entity, m_keptDays.contains(entity.name())));
        sql += QLatin1String(" WHERE ");
        sql += compiled.sql;
        bindings = std::move(compiled.bindings);
    }
    QStringList order;
    for (const SortDescriptor& sort : sorts)
        order.append(quoted(sort.key) + (sort.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")));
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QLatin1String(", "));
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);

    QMutexLocker locker(&m_mutex);
    SqliteStatement statement(db(), sql);
    statement.bindAll(bindings);
    while (statement.step())
        each(statement);
}

void SqliteStore::sortRows(const EntityDescription& entity, const QList<SortDescriptor>& sorts, QList<StoredRow>& rows)
{
    if (sorts.isEmpty() || rows.size() < 2)
        return;
    struct Key
    {
        AttributeType type;
        qsizetype column;
        bool ascending;
    };
    QList<Key> keys;
    for (const SortDescriptor& sort : sorts)
        keys.append({entity.attribute(sort.key)->type, entity.attributeIndex(sort.key), sort.ascending});
    // The sort values side by side, so that comparing does not chase each row's values.
    const qsizetype width = keys.size();
    std::vector<SortValue> values;
    values.reserve(size_t(rows.size() * width));
    for (const StoredRow& row : std::as_const(rows)) {
        for (const Key& key : std::as_const(keys))
            values.push_back(sortValue(key.type, row.values.at(key.column)));
    }
    const auto compare = [](AttributeType type, const SortValue& left, const SortValue& right) -> std::weak_ordering {
        if (!packs(type) || !left.valid || !right.valid)
            return AttributeValues::compare(type, *left.value, *right.value);
        if (left.high != right.high)
            return left.high <=> right.high;
        return left.low <=> right.low;
    };
    std::vector<qsizetype> order(size_t(rows.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype left, qsizetype right) {
        for (qsizetype at = 0; at < width; ++at) {
            const Key& key = keys.at(at);
            const auto compared =
                compare(key.type, values[size_t(left * width + at)], values[size_t(right * width + at)]);
            if (compared != 0)
                return key.ascending ? compared < 0 : compared > 0;
        }
        return false;
    });
    // Put in place without a second list: each row is moved once, along the cycles of the order.
    StoredRow* placed = rows.data();
    for (qsizetype place = 0; place < rows.size(); ++place) {
        if (order[size_t(place)] == place)
            continue;
        StoredRow held = std::move(placed[place]);
        qsizetype at = place;
        while (order[size_t(at)] != place) {
            const qsizetype from = order[size_t(at)];
            placed[at] = std::move(placed[from]);
            order[size_t(at)] = at;
            at = from;
        }
        placed[at] = std::move(held);
        order[size_t(at)] = at;
    }
}

std::optional<StoredRow> SqliteStore::readRow(const EntityDescription& entity, const QUuid& id)
{
    SqliteStatement statement(db(), m_selects.value(entity.name()) + QStringLiteral(" WHERE Z_ID = ?"));
    statement.bind(1, uuidText(id));
    if (!statement.step())
        return std::nullopt;
    return rowFrom(entity, statement);
}

bool SqliteStore::mergeRemote(ObjectChange& change, const Stamp& stamp, const QHash<QString, Stamp>& carried,
                              QList<ObjectChange>* displaced, StampedRows::Listed* listed)
{
    HybridClock& clock = stampClock();
    clock.observe(stamp.first);
    for (const Stamp& field : carried)
        clock.observe(field.first);
    return StampedRows::merge(db(), m_tables, *m_model->entity(change.id.entityName), change, stamp, carried, displaced,
                              listed);
}

void SqliteStore::appendHistory(const std::optional<QString>& author, const QDateTime& timestamp,
                                const QList<ObjectChange>& changes)
{
    if (!m_historyTracking || changes.isEmpty())
        return;
    HistoryChanges::Writer written;
    for (const ObjectChange& object : changes) {
        // Only an update names the properties it changed.
        QString properties;
        if (object.type == PersistentHistoryChangeType::Update) {
            QStringList names = object.values.keys();
            names.sort();
            properties = names.join(QLatin1Char(','));
        }
        written.add(object.id.entityName, object.id.uuid, object.type, properties);
    }
    static const QString insert =
        QStringLiteral("INSERT INTO Z_TRANSACTION (Z_PK, Z_AUTHOR, Z_TIMESTAMP, Z_CHANGES) VALUES (%1, ?, ?, ?)")
            .arg(RowNumbers::nextTransaction());
    SqliteStatement transaction(db(), insert);
    transaction.bindAll({author ? QVariant(*author) : QVariant(), timestamp.toMSecsSinceEpoch(), written.bytes()});
    transaction.step();
    m_uncommittedOwnTransactions.append(sqlite3_last_insert_rowid(db().handle()));
}

void SqliteStore::forwardChanges(const QJsonArray& changes)
{
    OutboxPayload::append(db(), QJsonDocument(changes).toJson(QJsonDocument::Compact), {});
}

void SqliteStore::appendOutbox(ChangeRecordWriter& changes, const QString& zone)
{
    if (changes.isEmpty())
        return;
    OutboxPayload::append(db(), changes.take(), zone);
}

ObjectChange SqliteStore::restateList(const ManagedObjectID& id, const QDateTime& now)
{
    const EntityDescription& entity = *m_model->entity(id.entityName);
    ObjectChange change{id, PersistentHistoryChangeType::Update, {}, 0};
    for (const AttributeDescription* attribute : {OrderedLists::listedBy(entity), OrderedLists::zonedBy(entity)}) {
        if (!attribute)
            continue;
        if (const auto stored = StampedRows::storedField(db(), entity, *attribute, id.uuid))
            change.values.insert(attribute->name, stored->first);
    }
    const Stamp stamp{stampClock().tick(now.toMSecsSinceEpoch()), m_identifier};
    change.version = StampedRows::update(db(), m_tables, entity, id.uuid, change.values, stamp);
    ChangeRecordWriter outbox(*m_model);
    outbox.add(change, stamp.first, {});
    appendOutbox(outbox);
    return change;
}

QList<ObjectChange> SqliteStore::renumberLists(const OrderedLists::ListSet& lists, LocalDays& days,
                                               const QDateTime& now, QList<ObjectChange>* numbered)
{
    QList<ObjectChange> written;
    ChangeRecordWriter outbox(*m_model);
    // One stamp for all of it, taken only when something is out of place.
    std::optional<Stamp> stamp;
    placeInOrder(
        lists, days,
        [&] {
            if (!stamp)
                stamp = Stamp{stampClock().tick(now.toMSecsSinceEpoch()), m_identifier};
            return *stamp;
        },
        &written, numbered, &outbox);
    appendOutbox(outbox, OrderedLists::zone());
    return written;
}

void SqliteStore::placeInOrder(const OrderedLists::ListSet& lists, LocalDays& days, const std::function<Stamp()>& stamp,
                               QList<ObjectChange>* written, QList<ObjectChange>* numbered, ChangeRecordWriter* outbox)
{
    for (const auto& entity : m_model->entities()) {
        const auto named = lists.entities().constFind(entity->name());
        if (!entity->order() || named == lists.entities().cend())
            continue;
        if (named->every)
            placeInOrder(*entity, std::nullopt, days, stamp, written, numbered, outbox);
        for (const QVariant& list : named->lists)
            placeInOrder(*entity, list, days, stamp, written, numbered, outbox);
    }
}

void SqliteStore::placeInOrder(const EntityDescription& entity, const std::optional<QVariant>& list, LocalDays& days,
                               const std::function<Stamp()>& stamp, QList<ObjectChange>* written,
                               QList<ObjectChange>* numbered, ChangeRecordWriter* outbox)
{
    const ListOrder& order = *entity.order();
    // Where the entity has keys, the places are this store's numbering of them.
    const bool keyed = order.key.has_value();
    std::optional<SqliteStatement> number;
    for (const OrderedLists::Placement& placement : OrderedLists::misplaced(db(), entity, list, days)) {
        qint64 version = placement.version;
        if (!keyed || !placement.key.isEmpty()) {
            // A key given to an object that had none (of a store or a peer of before the keys),
            // or a place where the entity has no keys: a change of the object's own.
            const Stamp placed = stamp();
            ObjectChange change{{entity.name(), placement.id}, PersistentHistoryChangeType::Update, {}, 0};
            if (keyed)
                change.values.insert(*order.key, placement.key);
            else
                change.values.insert(order.attribute, placement.position);
            change.version = StampedRows::update(db(), m_tables, entity, placement.id, change.values, placed);
            version = change.version;
            if (m_mirrored)
                outbox->add(change, placed.first, {});
            written->append(std::move(change));
        }
        if (keyed && placement.moves) {
            if (!number)
                number.emplace(db(),
                               QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                                   .arg(quoted(entity.name()), quoted(order.attribute)));
            number->bindAll({placement.position, placement.rowId});
            number->step();
            number->reset();
            numbered->append({{entity.name(), placement.id},
                              PersistentHistoryChangeType::Update,
                              {{order.attribute, placement.position}},
                              version});
        }
    }
}

int SqliteStore::committed(void* store, sqlite3* db, const char* name, int pages)
{
    auto* self = static_cast<SqliteStore*>(store);
    for (qint64 number : std::as_const(self->m_uncommittedOwnTransactions))
        self->m_ownTransactions.insert(number);
    self->m_uncommittedOwnTransactions.clear();
    self->m_logPages = pages;
    if (pages >= checkpointPages && !self->m_checkpointsApart)
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

void SqliteStore::rolledBack(void* store)
{
    static_cast<SqliteStore*>(store)->m_uncommittedOwnTransactions.clear();
}

void SqliteStore::checkpointApart()
{
    if (m_logPages < checkpointPages)
        return;
    QMutexLocker locker(&m_checkpointMutex);
    if (!m_checkpointer) {
        m_checkpointer = std::make_unique<SqliteDatabase>(m_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
        // A connection finds the write-ahead log at its first read.
        m_checkpointer->exec(QStringLiteral("SELECT 1 FROM sqlite_schema LIMIT 1"));
    }
    int logged = 0;
    int folded = 0;
    const int result =
        sqlite3_wal_checkpoint_v2(m_checkpointer->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &folded);
    if (result == SQLITE_BUSY)
        return; // another checkpoint is running: the next call folds what is left
    if (result != SQLITE_OK)
        m_checkpointer->fail(QStringLiteral("Cannot fold the write-ahead log into the store"));
    // Counted anew by the next commit, which starts the log over when all of it was folded.
    m_logPages = logged - folded;
}

qint64 SqliteStore::clock()
{
    QMutexLocker locker(&m_mutex);
    return stampClock().last();
}

void SqliteStore::prepareRestored(const QString& path, const ManagedObjectModel& model, qint64 liveClock)
{
    SqliteDatabase reference(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    createTables(reference, model);
    const QStringList expected = schemaOf(reference);
    SqliteDatabase restored(path, SQLITE_OPEN_READWRITE);
    // What the file declares (triggers, views, defaults) is not trusted to run anything.
    restored.exec(QStringLiteral("PRAGMA trusted_schema=OFF"));
    SqliteTransaction transaction(restored);
    createTables(restored, model);
    const QStringList found = schemaOf(restored);
    if (found != expected) {
        QStringList foreign;
        for (const QString& item : found) {
            if (!expected.contains(item))
                foreign.append(item);
        }
        throw ObjectStoreError(
            ObjectStoreError::StoreOpenFailed,
            QStringLiteral("The store at %1 is not of this model (%2)")
                .arg(path, foreign.isEmpty() ? QStringLiteral("parts missing") : foreign.join(QLatin1String("; "))));
    }
    RowNumbers::keepLastOutboxRow(restored);
    restored.exec(QStringLiteral("DELETE FROM Z_MIRROR_OUTBOX"));
    SqliteStatement identifier(restored, QStringLiteral("INSERT OR REPLACE INTO Z_METADATA VALUES ('identifier', ?)"));
    identifier.bind(1, uuidText(QUuid::createUuid()));
    identifier.step();
    SqliteStatement restamp(restored, QStringLiteral("INSERT OR REPLACE INTO Z_METADATA VALUES ('restamp', ?)"));
    restamp.bind(1, QString::number(liveClock));
    restamp.step();
    transaction.commit();
}

void SqliteStore::exportRestoredState()
{
    SqliteTransaction transaction(db());
    SqliteStatement floor(db(), QStringLiteral("SELECT Z_VALUE FROM Z_METADATA WHERE Z_KEY = 'restamp'"));
    if (!floor.step())
        return;
    HybridClock& clock = stampClock();
    clock.observe(floor.columnText(0).toLongLong());
    floor.reset();
    const qint64 stamp = clock.tick(0);
    constexpr qsizetype changesPerSave = 500;
    ChangeRecordWriter outbox(*m_model);
    for (const auto& entity : m_model->entities()) {
        SqliteStatement restamp(
            db(),
            QStringLiteral("UPDATE %1 SET Z_STAMP = ?, Z_ORIGIN = ?, Z_FIELDS = NULL").arg(quoted(entity->name())));
        restamp.bindAll({stamp, m_identifier});
        restamp.step();
        SqliteStatement objects(db(), m_selects.value(entity->name()));
        const QList<AttributeDescription>& attributes = entity->attributes();
        while (objects.step()) {
            const StoredRow row = rowFrom(*entity, objects);
            ObjectChange change{{entity->name(), row.id}, PersistentHistoryChangeType::Insert, {}, row.version};
            for (qsizetype index = 0; index < attributes.size(); ++index)
                change.values.insert(attributes.at(index).name, row.values.at(index));
            outbox.add(change, stamp, {});
            if (outbox.size() == changesPerSave)
                appendOutbox(outbox);
        }
    }
    appendOutbox(outbox);
    db().exec(QStringLiteral("DELETE FROM Z_METADATA WHERE Z_KEY = 'restamp'"));
    transaction.commit();
}

QList<WriteRequest::Item> SqliteStore::keepingImports(const QList<WriteRequest::Item>& items)
{
    // The fields of each moved object that were written since the caller read it: by an import,
    // or by another context.
    struct Field
    {
        AttributeType type;
        QVariant read;
        QVariant stored;
    };
    QList<QVariant> inserted;
    for (const WriteRequest::Item& item : items) {
        if (item.change.type == PersistentHistoryChangeType::Insert && !item.change.identity.isNull())
            inserted.append(item.change.identity);
    }
    QList<std::pair<QVariant, QHash<QString, Field>>> importedSinceRead;
    for (const WriteRequest::Item& item : items) {
        if (item.change.type != PersistentHistoryChangeType::Delete || item.read.isEmpty()
            || !inserted.contains(item.change.identity))
            continue;
        const auto entity = m_model->entity(item.change.id.entityName);
        const auto row = readRow(*entity, item.change.id.uuid);
        if (!row)
            continue;
        QHash<QString, Field> fields;
        const QList<AttributeDescription>& attributes = entity->attributes();
        for (qsizetype index = 0; index < attributes.size(); ++index) {
            const Field field{attributes.at(index).type, item.read.value(index), row->values.value(index)};
            if (AttributeValues::compare(field.type, field.read, field.stored) != 0)
                fields.insert(attributes.at(index).name, field);
        }
        if (!fields.isEmpty())
            importedSinceRead.append({item.change.identity, fields});
    }
    if (importedSinceRead.isEmpty())
        return items;
    QList<WriteRequest::Item> kept = items;
    for (WriteRequest::Item& item : kept) {
        if (item.change.type != PersistentHistoryChangeType::Insert)
            continue;
        const auto entity = m_model->entity(item.change.id.entityName);
        for (const auto& [identity, fields] : std::as_const(importedSinceRead)) {
            if (identity != item.change.identity)
                continue;
            for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
                const AttributeDescription* attribute = entity->attribute(it.key());
                const auto copied = item.change.values.constFind(it.key());
                if (attribute && attribute->type == it->type && copied != item.change.values.cend()
                    && AttributeValues::compare(it->type, *copied, it->read) == 0)
                    item.change.values.insert(it.key(), it->stored);
            }
        }
    }
    return kept;
}

SavedChanges SqliteStore::write(const WriteRequest& request)
{
    QMutexLocker locker(&m_mutex);
    SqliteTransaction transaction(db());
    SavedChanges written;
    ChangeRecordWriter outbox(*m_model);
    // One stamp for the whole save, later than everything the store has seen.
    const Stamp stamp{stampClock().tick(request.timestamp.toMSecsSinceEpoch()), m_identifier};
    // What a move copies of its object, as the caller read it, is no write of its own: what an
    // import wrote since stays, as it does where the import comes after the move.
    const QList<WriteRequest::Item> items = m_mirrored ? keepingImports(request.items) : request.items;
    // A move deletes an object and inserts one of the same identity: the values it copies
    // keep their stamps, so that edits made elsewhere meanwhile are not undone by the copy.
    QSet<ManagedObjectID> deleted;
    for (const WriteRequest::Item& item : items) {
        if (item.change.type == PersistentHistoryChangeType::Delete)
            deleted.insert(item.change.id);
    }
    // The lists the save changes, as they were and as they become: an import that came in
    // since the caller read them may have left them with gaps or doubles.
    OrderedLists::ListSet lists;
    LocalDays days;
    const auto touchListOf = [&](const EntityDescription& entity, const QUuid& id) {
        if (m_mirrored)
            lists.addStored(db(), entity, id, days);
    };
    QHash<ManagedObjectID, QHash<QString, Stamp>> carried;
    if (m_mirrored && !deleted.isEmpty()) {
        for (const WriteRequest::Item& item : items) {
            if (item.change.type == PersistentHistoryChangeType::Insert)
                carried.insert(item.change.id, StampedRows::movedStamps(db(), m_tables, item.change, deleted));
        }
    }
    // The moves it makes within lists, told before anything is written.
    SaveMoves moves(db(), m_tables, days, stamp);
    if (m_mirrored) {
        for (const WriteRequest::Item& item : items)
            moves.add(item.change);
        moves.settle();
        moves.addListsTo(lists);
    }
    // The objects whose place alone the caller wrote: a list's order being its keys', the
    // places are numbered from them once the save is written (see placeInOrder), and an object
    // that a move of another only shifted has no change of its own.
    QList<std::pair<ManagedObjectID, qint64>> shifted;
    for (const WriteRequest::Item& item : items) {
        ObjectChange change = item.change;
        const auto entity = m_model->entity(change.id.entityName);
        const auto& order = entity->order();
        if (change.type != PersistentHistoryChangeType::Delete)
            change.values.insert(moves.valuesOf(change.id));
        if (m_mirrored && order && order->key && change.type == PersistentHistoryChangeType::Update) {
            change.values.remove(order->attribute);
            if (change.values.isEmpty()) {
                shifted.append({change.id, item.rowId});
                continue;
            }
        }
        QHash<QString, Stamp> carriedHere = carried.value(change.id);
        carriedHere.insert(moves.carriedOf(change.id));
        std::optional<StampedRows::HeldRow> stored;
        if (change.type != PersistentHistoryChangeType::Insert) {
            stored = item.rowId > 0 ? StampedRows::heldRow(db(), m_tables, *entity, change.id.uuid, item.rowId)
                                    : StampedRows::heldRow(db(), m_tables, *entity, change.id.uuid);
            if (!stored) {
                // Moved or deleted by an import since the caller read it: merged as a peer's
                // change is, an edit follows the move and a delete, later than it, takes it.
                QList<ObjectChange> displaced;
                if (!m_mirrored
                    || (!StampedRows::merge(db(), m_tables, *entity, change, stamp, carriedHere, &displaced)
                        && displaced.isEmpty()))
                    continue;
                // The merge may have sent the change to where a move put the object.
                const auto merged = m_model->entity(change.id.entityName);
                const auto& order = merged->order();
                if (change.type == PersistentHistoryChangeType::Delete
                    || (order
                        && (change.values.contains(order->attribute)
                            || OrderedLists::writesListing(*merged, change.values))))
                    lists.addEvery(*merged);
                carriedHere.removeIf([&](const auto& field) { return !change.values.contains(field.key()); });
                outbox.add(change, stamp.first, carriedHere);
                written.changes.append(change);
                written.changes.append(displaced);
                continue;
            }
            if (item.expectedVersion && *item.expectedVersion != stored->version)
                throw ObjectStoreError(ObjectStoreError::MergeConflict,
                                       QStringLiteral("The %1 object %2 was changed by someone else")
                                           .arg(change.id.entityName, uuidText(change.id.uuid)));
        }
        // An update that writes neither a place nor what tells the list leaves every list as
        // the last import or save put it.
        const bool leavesLists = change.type == PersistentHistoryChangeType::Update && order
            && !change.values.contains(order->attribute) && !(order->key && change.values.contains(*order->key))
            && !OrderedLists::writesListing(*entity, change.values);
        if (stored && m_mirrored && !leavesLists)
            lists.add(*entity, OrderedLists::listOf(*entity, stored->listed, days));
        if (change.type == PersistentHistoryChangeType::Delete)
            StampedRows::remove(db(), m_tables, *entity, change.id.uuid, stamp, m_mirrored);
        else if (change.type == PersistentHistoryChangeType::Insert)
            change.version =
                StampedRows::insert(db(), m_tables, *entity, change.id.uuid, change.values, stamp, carriedHere);
        else
            change.version = StampedRows::update(db(), *entity, change.id.uuid, change.values, stamp, *stored,
                                                 QSet<QString>(carriedHere.keyBegin(), carriedHere.keyEnd()));
        if (m_mirrored)
            outbox.add(change, stamp.first, carriedHere);
        // What a move imported meanwhile put elsewhere goes into this one; peers do the same
        // when they take the insert.
        const QList<ObjectChange> displaced = m_mirrored && change.type == PersistentHistoryChangeType::Insert
            ? StampedRows::takeOver(db(), m_tables, change, stamp, deleted)
            : QList<ObjectChange>();
        // An update that leaves the attribute telling its list alone stays in the list it was in.
        const bool staysInList = change.type == PersistentHistoryChangeType::Update && order
            && !OrderedLists::writesListing(*entity, change.values);
        if (change.type != PersistentHistoryChangeType::Delete && !staysInList)
            touchListOf(*entity, change.id.uuid);
        // The lists the displaced objects left are not known any more: all of their entities'.
        for (const ObjectChange& gone : displaced)
            lists.addEvery(*m_model->entity(gone.id.entityName));
        written.changes.append(change);
        written.changes.append(displaced);
    }
    const auto unwritten = moves.unwritten();
    for (auto it = unwritten.cbegin(); it != unwritten.cend(); ++it) {
        const auto entity = m_model->entity(it.key().entityName);
        ObjectChange change{it.key(), PersistentHistoryChangeType::Update, it.value(), 0};
        const QHash<QString, Stamp> carriedHere = moves.carriedOf(change.id);
        change.version = StampedRows::update(db(), m_tables, *entity, change.id.uuid, change.values, stamp,
                                             QSet<QString>(carriedHere.keyBegin(), carriedHere.keyEnd()));
        outbox.add(change, stamp.first, carriedHere);
        written.changes.append(std::move(change));
    }
    QList<ObjectChange> numbered;
    placeInOrder(
        lists, days, [&stamp] { return stamp; }, &written.changes, &numbered, &outbox);
    appendHistory(request.author, request.timestamp, written.changes);
    appendOutbox(outbox);
    // The live contexts take the numbering too, and the saving one learns the version of each
    // object it wrote: of one the numbering left in its place, the stored one.
    QSet<ManagedObjectID> placed;
    for (const ObjectChange& change : std::as_const(numbered))
        placed.insert(change.id);
    for (const auto& [id, rowId] : std::as_const(shifted)) {
        if (placed.contains(id))
            continue;
        const auto entity = m_model->entity(id.entityName);
        if (const auto row = rowId > 0 ? StampedRows::heldRow(db(), m_tables, *entity, id.uuid, rowId)
                                       : StampedRows::heldRow(db(), m_tables, *entity, id.uuid))
            numbered.append({id, PersistentHistoryChangeType::Update, {}, row->version});
    }
    written.changes.append(numbered);
    transaction.commit();
    return written;
}

QList<PersistentHistoryTransaction> SqliteStore::fetchHistory(const std::optional<PersistentHistoryToken>& after,
                                                              const std::optional<Predicate>& predicate)
{
    QString sql = QStringLiteral("SELECT Z_PK, Z_AUTHOR, Z_TIMESTAMP, Z_CHANGES FROM Z_TRANSACTION WHERE Z_PK > ?");
    // A token of another store (one replaced since) says nothing about this one.
    QVariantList bindings{after && after->storeIdentifier() == m_identifier ? after->transactionNumber() : 0};
    if (predicate) {
        const CompiledPredicate compiled = compilePredicate(*predicate, transactionColumns());
        sql += QStringLiteral(" AND (") + compiled.sql + QLatin1Char(')');
        bindings.append(compiled.bindings);
    }
    sql += QStringLiteral(" ORDER BY Z_PK");

    QMutexLocker locker(&m_mutex);
    SqliteStatement statement(db(), sql);
    statement.bindAll(bindings);
    QList<PersistentHistoryTransaction> transactions;
    while (statement.step()) {
        const qint64 number = statement.columnInt(0);
        const QVariant author = statement.column(1);
        transactions.append({number, author.isValid() ? author.toString() : QString(),
                             QDateTime::fromMSecsSinceEpoch(statement.columnInt(2), Qt::UTC), m_identifier,
                             HistoryChanges::read(number, statement.columnBlob(3))});
    }
    return transactions;
}

void SqliteStore::deleteHistory(const PersistentHistoryToken& upTo)
{
    if (upTo.storeIdentifier() != m_identifier)
        return;
    QMutexLocker locker(&m_mutex);
    SqliteTransaction transaction(db());
    RowNumbers::keepLastTransaction(db());
    SqliteStatement transactions(db(), QStringLiteral("DELETE FROM Z_TRANSACTION WHERE Z_PK <= ?"));
    transactions.bind(1, upTo.transactionNumber());
    transactions.step();
    transaction.commit();
}

void SqliteStore::snapshot(const QString& destinationPath)
{
    QMutexLocker locker(&m_mutex);
    db().copyTo(destinationPath);
}

void SqliteStore::close()
{
    QMutexLocker locker(&m_mutex);
    closeFile();
}

void SqliteStore::closeFile()
{
    if (!m_db)
        return;
    // A file SQLite found damaged while it was open is read through at the next open.
    bool whole = m_marksCleanClose && !m_db->hasMetDamage() && !m_readApartMetDamage;
    qint64 newest = m_clock.last();
    if (m_newestAtOpen.valid()) {
        try {
            newest = qMax(newest, m_newestAtOpen.get());
        } catch (...) {
            whole = false; // its rows could not be read through beside the store
        }
    }
    {
        // Closed first, so that closing the store's own connection folds the log.
        QMutexLocker checkpointLocker(&m_checkpointMutex);
        m_checkpointer.reset();
    }
    m_db.reset();
    if (whole)
        ClosedStoreMark::record(m_path, newest);
}

SqliteDatabase& SqliteStore::db()
{
    if (!m_db)
        throw ObjectStoreError(ObjectStoreError::NoPersistentStore,
                               QStringLiteral("The store at %1 is closed").arg(m_path));
    return *m_db;
}

SavedChanges SqliteStore::takeForeignChanges(bool* anyCommit)
{
    QMutexLocker locker(&m_mutex);
    const qint64 dataVersion = singleInt(db(), QStringLiteral("PRAGMA data_version"));
    *anyCommit = dataVersion != m_dataVersion;
    m_dataVersion = dataVersion;
    SavedChanges changes;
    // Only another connection's commit moves the data version: until one does, every
    // transaction since the last look is this connection's own, and none is read back.
    if (!*anyCommit) {
        for (qint64 number : std::as_const(m_ownTransactions))
            m_lastSeenTransaction = qMax(m_lastSeenTransaction, number);
        m_ownTransactions.clear();
        return changes;
    }
    SqliteStatement transactions(
        db(), QStringLiteral("SELECT Z_PK, Z_CHANGES FROM Z_TRANSACTION WHERE Z_PK > ? ORDER BY Z_PK"));
    transactions.bind(1, m_lastSeenTransaction);
    QList<PersistentHistoryChange> foreign;
    while (transactions.step()) {
        const qint64 number = transactions.columnInt(0);
        if (!m_ownTransactions.remove(number))
            foreign.append(HistoryChanges::read(number, transactions.columnBlob(1)));
        m_lastSeenTransaction = number;
    }
    transactions.reset();
    for (const PersistentHistoryChange& written : std::as_const(foreign)) {
        const auto entity = m_model->entity(written.changedObjectID.entityName);
        const QUuid& id = written.changedObjectID.uuid;
        if (!entity || id.isNull())
            continue;
        ObjectChange change{{entity->name(), id}, PersistentHistoryChangeType::Delete, {}, 0};
        if (const auto row = readRow(*entity, id)) {
            change.type = written.changeType == PersistentHistoryChangeType::Delete
                ? PersistentHistoryChangeType::Update
                : written.changeType;
            const QList<AttributeDescription>& attributes = entity->attributes();
            for (qsizetype index = 0; index < attributes.size(); ++index)
                change.values.insert(attributes.at(index).name, row->values.at(index));
            change.version = row->version;
        }
        changes.changes.append(change);
    }
    return changes;
}

} // namespace Platform
