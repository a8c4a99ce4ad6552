/*
 * Raises real signals in the test process to check that TerminationRequests passes one on as a Qt
 * signal, and that the default handling returns after the first request or once the object is
 * gone. The handling in force is only read, so the later checks need not end the process.
 */
#include "TerminationRequests.h"

#include <QSignalSpy>
#include <QTest>
#include <csignal>

using Platform::TerminationRequests;

namespace {

bool takesTheSystemsCourse(int request)
{
    struct sigaction current
    {
    };
    // With no new action given, sigaction changes nothing and only reports the current one.
    sigaction(request, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

} // namespace

class TerminationRequestsTests : public QObject
{
    Q_OBJECT

private slots:
    void aRequestIsHeardOnTheListeningThread_data()
    {
        QTest::addColumn<int>("request");
        QTest::newRow("the session ends") << int(SIGTERM);
        QTest::newRow("interrupted from a terminal") << int(SIGINT);
        QTest::newRow("the terminal closed") << int(SIGHUP);
    }
    void aRequestIsHeardOnTheListeningThread()
    {
        QFETCH(int, request);
        TerminationRequests requests;
        QSignalSpy received(&requests, &TerminationRequests::received);
        // Checked before raising, since the default action would end the test run.
        QVERIFY(!takesTheSystemsCourse(request));
        QCOMPARE(::raise(request), 0);
        // Only an emission that arrives while the event loop runs counts here, not one made inside
        // raise.
        QVERIFY(received.wait());
        QCOMPARE(received.size(), 1);
        // A second request would end the program at once, whichever it is.
        for (const int next : {SIGTERM, SIGINT, SIGHUP})
            QVERIFY(takesTheSystemsCourse(next));
    }

    void theSystemsCourseIsBackOnceNobodyListens()
    {
        {
            TerminationRequests requests;
            QVERIFY(!takesTheSystemsCourse(SIGTERM));
        }
        QVERIFY(takesTheSystemsCourse(SIGTERM));
        TerminationRequests again;
        QVERIFY(!takesTheSystemsCourse(SIGTERM));
    }
};

QTEST_GUILESS_MAIN(TerminationRequestsTests)
#include "TerminationRequestsTests.moc"
