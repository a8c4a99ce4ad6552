#include "Common/SerialExecutor.h"

#include "QueueHop.h"

#include <QCoreApplication>
#include <QTest>
#include <qcoro/qcorotask.h>
#include <functional>
#include <vector>

namespace {

// How a case's coroutines went: what each one met, and how many frames are gone.
struct Ends
{
    QStringList outcomes;
    int framesDestroyed = 0;
};

struct FrameCount
{
    Ends& ends;
    ~FrameCount() { ++ends.framesDestroyed; }
};

// A store queue: work it holds runs only when the case says so; otherwise at once.
struct Store
{
    bool holdsWork = false;
    std::vector<std::function<void()>> held;

    Platform::QueueHop<int>::Enqueue enqueue()
    {
        return [this](std::function<void()> work) {
            if (holdsWork)
                held.push_back(std::move(work));
            else
                work();
        };
    }
};

// One read in its turn, as the to-do ordering does.
QCoro::Task<> readInTurn(SerialExecutor& executor, Store& store, Ends& ends, QString name)
{
    FrameCount count{ends};
    try {
        const auto turn = co_await executor.turn();
        ends.outcomes.append(name + QStringLiteral(":started"));
        Platform::QueueHop<int> read(store.enqueue(), [] { return 1; });
        co_await read;
        ends.outcomes.append(name + QStringLiteral(":answered"));
    } catch (const std::exception&) {
        // Only the application's end fails these reads.
        ends.outcomes.append(name + QStringLiteral(":ended"));
    }
}

// The test's own application, made and ended within a case.
class Application
{
public:
    Application()
        : m_application(m_argc, m_argv)
    {
    }

private:
    char m_name[20] = "SerialExecutorTests";
    char* m_argv[2] = {m_name, nullptr};
    int m_argc = 1;
    QCoreApplication m_application;
};

} // namespace

class SerialExecutorTests : public QObject
{
    Q_OBJECT

private slots:
    void turnsComeOneAtATimeInAskedOrder()
    {
        Ends ends;
        {
            Application application;
            SerialExecutor executor;
            Store store;
            for (const QString& name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
                readInTurn(executor, store, ends, name);
            QTRY_COMPARE(ends.framesDestroyed, 3);
        }
        QCOMPARE(ends.outcomes,
                 QStringList({"a:started", "a:answered", "b:started", "b:answered", "c:started", "c:answered"}));
    }

    // The application ends while the first read holds the turn and two more wait for it:
    // each goes on and its frame is freed, none stays suspended.
    void everyWaiterGoesOnWhenTheApplicationEnds_data()
    {
        QTest::addColumn<bool>("storeHoldsWork");
        QTest::addColumn<QStringList>("outcomes");
        // The store's queue never ran the read, as when it is busy or was dropped.
        QTest::newRow("read not run") << true
                                      << QStringList(
                                             {"a:started", "a:ended", "b:started", "b:ended", "c:started", "c:ended"});
        // The read was answered and its resumption posted, but the event loop never ran it.
        QTest::newRow("answer not yet taken")
            << false << QStringList({"a:started", "a:answered", "b:started", "b:ended", "c:started", "c:ended"});
    }
    void everyWaiterGoesOnWhenTheApplicationEnds()
    {
        QFETCH(bool, storeHoldsWork);
        QFETCH(QStringList, outcomes);
        Ends ends;
        Store store;
        store.holdsWork = storeHoldsWork;
        {
            Application application;
            SerialExecutor executor;
            for (const QString& name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
                readInTurn(executor, store, ends, name);
            QCOMPARE(ends.outcomes, QStringList({"a:started"}));
        }
        QCOMPARE(ends.outcomes, outcomes);
        QCOMPARE(ends.framesDestroyed, 3);

        // A store thread that finishes the read late finds nobody to resume.
        for (const auto& work : store.held)
            work();
        QCOMPARE(ends.outcomes, outcomes);
    }
};

QTEST_APPLESS_MAIN(SerialExecutorTests)
#include "SerialExecutorTests.moc"
