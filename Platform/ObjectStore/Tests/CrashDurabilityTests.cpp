#include "StoreFixture.h"
#include "TemporaryHome.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <sqlite3.h>

using namespace Platform;

namespace {

// SQLite's own check of every page of the store file finds nothing wrong.
bool passesIntegrityCheck(const QString& path)
{
    sqlite3* db = nullptr;
    bool sound = false;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        sound = sqlite3_step(check) == SQLITE_ROW
            && QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return sound;
}

} // namespace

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

        QVERIFY(passesIntegrityCheck(store));

        auto context = StoreFixture::configuredContext(*StoreFixture::loadedContainer(store));
        QSet<qint64> ranks;
        context->performAndWait([&] {
            for (const auto& item : context->fetch(FetchRequest(QStringLiteral("Item"))))
                ranks.insert(item->value(QStringLiteral("rank")).toLongLong());
        });
        for (qint64 rank = 0; rank <= lastReturned; ++rank)
            QVERIFY2(ranks.contains(rank), qPrintable(QStringLiteral("save %1 was lost").arg(rank)));
    }

    // A restore killed at any point leaves, at the next start, the store it replaced or the
    // one put in its place, whole, and nothing beside it.
    void killedRestoreLeavesOneWholeStore()
    {
        TemporaryHome home;
        const QString store = home.filePath(QStringLiteral("Restored.sqlite"));
        const auto saved = [&](const QString& path, const QString& title) {
            const auto container = StoreFixture::loadedContainer(path);
            StoreFixture::saveItem(*StoreFixture::configuredContext(*container), title);
        };
        const QString first = home.filePath(QStringLiteral("first.sqlite"));
        const QString second = home.filePath(QStringLiteral("second.sqlite"));
        saved(store, QStringLiteral("live"));
        saved(first, QStringLiteral("first"));
        saved(second, QStringLiteral("second"));
        const QList<QStringList> wholeStores{{"live"}, {"first"}, {"second"}};
        QRandomGenerator random(20261213);
        for (int kill = 0; kill < 8; ++kill) {
            QProcess restorer;
            restorer.start(QStringLiteral(CRASH_RESTORER), {store, first, second});
            QVERIFY(restorer.waitForStarted());
            // Killed at a point of a later restore, after the first has returned.
            QByteArray output;
            QTRY_VERIFY_WITH_TIMEOUT((output += restorer.readAllStandardOutput()).contains('\n'), 60000);
            QTest::qWait(random.bounded(40)); // the crash comes at a random point of the writes
            restorer.kill();                  // SIGKILL
            QVERIFY(restorer.waitForFinished());

            QVERIFY(passesIntegrityCheck(store));
            const auto container = StoreFixture::loadedContainer(store);
            QVERIFY(!QFile::exists(store + QStringLiteral(".replacing")));
            const QStringList titles = StoreFixture::titles(*StoreFixture::configuredContext(*container));
            QVERIFY2(wholeStores.contains(titles), qPrintable(titles.join(QLatin1Char(','))));
        }
    }
};

QTEST_MAIN(CrashDurabilityTests)
#include "CrashDurabilityTests.moc"
