/*
 * Checks how many prepared statements a connection holds once SqliteStatement objects have come
 * and gone. Each test gets a new SqliteDatabase from init, runs SQL through run, and then counts
 * with prepared, which asks SQLite itself instead of the wrapper. The file in the temporary folder
 * stays the same from test to test.
 */
#include <Sqlite.h>

#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <sqlite3.h>

using namespace Platform;

namespace {

void run(SqliteDatabase& db, const QString& sql)
{
    SqliteStatement statement(db, sql);
    while (statement.step()) { }
}

// The statements the connection holds prepared, idle or not, whose SQL is sql; all of them
// when sql is empty.
int prepared(SqliteDatabase& db, const QString& sql = {})
{
    int count = 0;
    // A null statement asks for the connection's first one, and null comes back after the last.
    for (sqlite3_stmt* at = sqlite3_next_stmt(db.handle(), nullptr); at; at = sqlite3_next_stmt(db.handle(), at)) {
        if (sql.isEmpty() || QString::fromUtf8(sqlite3_sql(at)) == sql)
            ++count;
    }
    return count;
}

} // namespace

class SqliteStatementCacheTests : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_folder.isValid());
        m_db.emplace(m_folder.filePath(QStringLiteral("cache.sqlite")), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    }

    void cleanup() { m_db.reset(); }

    void sqlRunAgainAfterManyOneOffsIsKeptReady()
    {
        const QString again = QStringLiteral("SELECT 'again'");
        // 200 different texts are far more than the 64 statements allowed at the end.
        for (int n = 0; n < 200; ++n)
            run(*m_db, QStringLiteral("SELECT %1").arg(n));
        run(*m_db, again);
        QCOMPARE(prepared(*m_db, again), 1);
        run(*m_db, again);
        QCOMPARE(prepared(*m_db, again), 1);
        QVERIFY(prepared(*m_db) <= 64);
    }

    void sqlRunWithinItselfLeavesOneReady()
    {
        const QString sql = QStringLiteral("SELECT 1");
        {
            SqliteStatement outer(*m_db, sql);
            // With its row just read, outer is still in use, so the same SQL run inside needs a
            // second statement.
            QVERIFY(outer.step());
            run(*m_db, sql);
            QCOMPARE(prepared(*m_db, sql), 2);
        }
        QCOMPARE(prepared(*m_db, sql), 1);
    }

private:
    QTemporaryDir m_folder;
    std::optional<SqliteDatabase> m_db;
};

QTEST_GUILESS_MAIN(SqliteStatementCacheTests)
#include "SqliteStatementCacheTests.moc"
