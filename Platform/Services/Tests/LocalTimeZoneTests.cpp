#include "LocalTimeZone.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <atomic>
#include <thread>

using namespace Platform;

namespace {

const char* const readWhileEnding = "--read-while-ending";

// The program's end while a thread of its own still reads the zone, as the store's threads
// may when the app ends.
int endWhileReading()
{
    static std::atomic<int> reads = 0;
    std::thread([] {
        for (;;) {
            const QDateTime now = LocalTimeZone::of(QDateTime::currentDateTimeUtc());
            if (!now.isValid() || LocalTimeZone::current().id().isEmpty())
                std::abort();
            reads.fetch_add(1, std::memory_order_relaxed);
        }
    }).detach();
    while (reads.load(std::memory_order_relaxed) < 100)
        std::this_thread::yield();
    return EXIT_SUCCESS;
}

} // namespace

class LocalTimeZoneTests : public QObject
{
    Q_OBJECT

private slots:
    void theZoneStaysReadableWhileTheProgramEnds()
    {
        for (int run = 0; run < 10; ++run) {
            QProcess program;
            program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            program.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(readWhileEnding)});
            QVERIFY(program.waitForFinished(60'000));
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), EXIT_SUCCESS);
        }
    }
};

int main(int argc, char* argv[])
{
    if (argc == 2 && qstrcmp(argv[1], readWhileEnding) == 0)
        return endWhileReading();
    QCoreApplication application(argc, argv);
    LocalTimeZoneTests tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "LocalTimeZoneTests.moc"
