/*
 * Checks two things about SqliteStatement: how many prepared statements stay on the connection
 * after use, and that bound values are still right when the statement steps. The counting tests go
 * through run and prepared, while the binding test drives one statement directly through reset,
 * bind, step and the column readers. init builds a new SqliteDatabase on the same file before each
 * test, and cleanup destroys it.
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
    for (sqlite3_stmt* at = sqlite3_next_stmt(db.handle(), nullptr); at; at = sqlite3_next_stmt(db.handle(), at)) {
        if (sql.isEmpty() || QString::fromUtf8(sqlite3_sql(at)) == sql)
            ++count;
    }
    return count;
}

} // namespace

class SqliteStatementTests : public QObject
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
        // None of these texts equals the one run next, so that one arrives when 200 others have
        // already passed through.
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
            QVERIFY(outer.step());
            run(*m_db, sql);
            QCOMPARE(prepared(*m_db, sql), 2);
        }
        // Two were prepared while outer lived; with both users gone, one of them must have been
        // dropped.
        QCOMPARE(prepared(*m_db, sql), 1);
    }

    // SQLite reads bound texts and blobs when the statement steps, after the values they
    // came from are gone; more of them than the statement keeps without the heap, twice.
    void boundValuesOutliveWhatTheyCameFrom()
    {
        constexpr int count = 12;
        QStringList places;
        // Builds ?1 to ?12, so that parameter n comes back as result column n - 1.
        for (int at = 1; at <= count; ++at)
            places.append(QStringLiteral("?%1").arg(at));
        SqliteStatement statement(*m_db, QStringLiteral("SELECT ") + places.join(QLatin1String(", ")));
        for (const QString& round : {QStringLiteral("first"), QStringLiteral("zweite Runde: \u00e4\u00f6\u00fc")}) {
            // SQLite refuses to bind to a statement that has been stepped and not reset, which is
            // its state when the second round starts.
            statement.reset();
            for (int at = 1; at <= count; ++at) {
                const QString text = round + QString::number(at);
                // Odd places carry text and even ones a blob ending in a zero byte, which would be
                // lost if the length were taken from a terminator. The temporaries die with this
                // statement, and text dies at the end of the pass.
                statement.bind(at, at % 2 ? QVariant(text) : QVariant(text.toUtf8() + QByteArray(1, '\0')));
            }
            QVERIFY(statement.step());
            for (int at = 1; at <= count; ++at) {
                const QString text = round + QString::number(at);
                if (at % 2)
                    QCOMPARE(statement.columnText(at - 1), text);
                else
                    QCOMPARE(statement.columnBlob(at - 1), text.toUtf8() + QByteArray(1, '\0'));
            }
        }
    }

private:
    QTemporaryDir m_folder;
    std::optional<SqliteDatabase> m_db;
};

QTEST_GUILESS_MAIN(SqliteStatementTests)
#include "SqliteStatementTests.moc"
