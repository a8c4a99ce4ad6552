#include "Analytics.h"
#include "TemporaryHome.h"

#include <QFile>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

using Platform::Analytics;

class AnalyticsTests : public QObject
{
    Q_OBJECT

private slots:
    void eventsAndUserIdAreRecordedInOrder()
    {
        TemporaryHome home;
        QVERIFY(Analytics::filePath().startsWith(home.path()));
        QVERIFY(Analytics::recorded().isEmpty());

        Analytics::logEvent("ZORIM_INFO", {{"T_AUTH", "hello \"quoted\"\n"}});
        Analytics::setUserId("user-1");

        const auto lines = Analytics::recorded();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].value("event").toString(), QStringLiteral("ZORIM_INFO"));
        QCOMPARE(lines[0].value("parameters").toObject(), QJsonObject({{"T_AUTH", "hello \"quoted\"\n"}}));
        QCOMPARE(lines[1].value("userId").toString(), QStringLiteral("user-1"));
    }

    void damagedLinesAreSkipped()
    {
        TemporaryHome home;
        {
            QFile file(Analytics::filePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not json\n[1]\n");
        }
        Analytics::setUserId("user-2");
        QCOMPARE(Analytics::recorded().size(), 1);
    }

    void concurrentCallsKeepWholeLines()
    {
        TemporaryHome home;
        QList<QFuture<void>> writers;
        for (int writer = 0; writer < 4; ++writer)
            writers.append(QtConcurrent::run([writer] {
                for (int i = 0; i < 50; ++i)
                    Analytics::logEvent("ZORIM_INFO", {{"T_NONE", QString::number(writer * 100 + i)}});
            }));
        for (auto& future : writers)
            future.waitForFinished();
        QCOMPARE(Analytics::recorded().size(), 200);
    }
};

QTEST_GUILESS_MAIN(AnalyticsTests)
#include "AnalyticsTests.moc"
