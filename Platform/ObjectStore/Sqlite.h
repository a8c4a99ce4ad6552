#pragma once

#include <QByteArray>
#include <QCache>
#include <QString>
#include <QUuid>
#include <QVarLengthArray>
#include <QVariant>
#include <atomic>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform {

// A thin owner of an SQLite connection and its statements; every failure throws
// ObjectStoreError (StoreIOFailed, or the code given to open). Used by one thread at a
// time, statements included: the store holds its lock around every use.
class SqliteDatabase
{
public:
    // flags: SQLITE_OPEN_* flags.
    SqliteDatabase(const QString& path, int flags);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* handle() const { return m_db; }
    void exec(const QString& sql);
    QString errorMessage() const;
    [[noreturn]] void fail(const QString& what) const;
    // Whether SQLite has found the file damaged in any failure reported so far.
    bool hasMetDamage() const { return m_hasMetDamage; }
    // Writes a consistent copy of the database, what its -wal file holds included, as one
    // file at destination, replacing it only once the copy is whole.
    void copyTo(const QString& destinationPath);

private:
    friend class SqliteStatement;
    // Prepared statements not in use, by their SQL, so that running the same SQL again
    // skips parsing and planning it.
    sqlite3_stmt* takeStatement(const QString& sql);
    void giveBack(const QString& sql, sqlite3_stmt* statement);

    struct IdleStatement
    {
        sqlite3_stmt* statement;
        ~IdleStatement();
    };

    // Notes damage when the last failure was SQLite finding it.
    void noteFailure() const;

    sqlite3* m_db = nullptr;
    mutable std::atomic<bool> m_hasMetDamage = false;
    // Kept few, as SQL with values written into it (limits) differs from call to call; the
    // least recently used goes, so one-off SQL cannot crowd out what runs again and again.
    QCache<QString, IdleStatement> m_idle{64};
};

class SqliteStatement
{
public:
    SqliteStatement(SqliteDatabase& db, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binds a storage value: invalid (NULL), bool, integers, double, QString, QByteArray.
    void bind(int index, const QVariant& value);
    void bindAll(const QVariantList& values);
    // True while there is a row.
    bool step();
    void reset();

    enum class StorageClass { Null, Integer, Real, Text, Blob };
    StorageClass storageClass(int index) const;
    // A storage value: invalid for NULL, qint64, double, QString or QByteArray.
    QVariant column(int index) const;
    qint64 columnInt(int index) const;
    QString columnText(int index) const;
    // The column's bytes, also of a text.
    QByteArray columnBlob(int index) const;
    // Null unless the column holds a UUID's text.
    QUuid columnUuid(int index) const;

private:
    SqliteDatabase& m_db;
    const QString m_sql;
    sqlite3_stmt* m_statement = nullptr;
    // The bytes of the texts and blobs bound, which SQLite reads from here until the next
    // reset or the statement's end, instead of copying each.
    QVarLengthArray<QByteArray, 8> m_bound;
};

// Runs statements in one transaction that is rolled back unless committed.
class SqliteTransaction
{
public:
    explicit SqliteTransaction(SqliteDatabase& db);
    ~SqliteTransaction();
    void commit();

private:
    SqliteDatabase& m_db;
    bool m_open = true;
};

} // namespace Platform
