#include "StoreFixture.h"
#include "TemporaryHome.h"

#include <QProcess>
#include <QTest>
#include <sqlite3.h>

using namespace Platform;

class CrashDurabilityTests : public QObject
{
    Q_OBJECT

private slots:
    // A writer killed in the middle of its saves leaves a sound store holding every save
    // that had returned.
    void killedWriterLosesNoReturnedSave()
    {
        TemporaryHome home;
        const QString store = home.filePath(QStringLiteral("Crash.sqlite"));
        QProcess writer;
        writer.start(QStringLiteral(CRASH_WRITER), {store});
        QVERIFY(writer.waitForStarted());
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += writer.readAllStandardOutput()).count('\n') >= 40, 120000);
        writer.kill(); // SIGKILL
        QVERIFY(writer.waitForFinished());
        output += writer.readAllStandardOutput();
        const QList<QByteArray> lines = output.trimmed().split('\n');
        const qint64 lastReturned = lines.last().toLongLong();
        QVERIFY(lastReturned >= 39);

        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open_v2(store.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        QCOMPARE(sqlite3_step(check), SQLITE_ROW);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))), QByteArray("ok"));
        sqlite3_finalize(check);
        sqlite3_close(db);

        auto context = StoreFixture::configuredContext(*StoreFixture::loadedContainer(store));
        QSet<qint64> ranks;
        context->performAndWait([&] {
            for (const auto& item : context->fetch(FetchRequest(QStringLiteral("Item"))))
                ranks.insert(item->value(QStringLiteral("rank")).toLongLong());
        });
        for (qint64 rank = 0; rank <= lastReturned; ++rank)
            QVERIFY2(ranks.contains(rank), qPrintable(QStringLiteral("save %1 was lost").arg(rank)));
    }
};

QTEST_MAIN(CrashDurabilityTests)
#include "CrashDurabilityTests.moc"
