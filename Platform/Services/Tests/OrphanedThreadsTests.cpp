#include "OrphanedThreads.h"

#include <QPointer>
#include <QTest>
#include <QThread>

using Platform::OrphanedThreads;

class OrphanedThreadsTests : public QObject
{
    Q_OBJECT

private slots:
    // Threads adopted over a long run do not pile up until the application's end.
    void aFinishedThreadGoesWithTheNextAdoption()
    {
        const QPointer<QThread> finished = new QThread;
        finished->start();
        finished->quit();
        QVERIFY(finished->wait());
        OrphanedThreads::adopt(finished);
        QVERIFY(finished);

        auto* running = new QThread;
        running->start();
        running->quit();
        OrphanedThreads::adopt(running);

        QVERIFY(finished.isNull());
    }
};

QTEST_GUILESS_MAIN(OrphanedThreadsTests)
#include "OrphanedThreadsTests.moc"
