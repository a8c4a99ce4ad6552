/*
 * Runs the delivery agent against a fake desktop on a private session bus, with a temporary home
 * for each test. A test puts requests straight into the record, starts an agent on its own thread
 * and watches what comes out: notifications shown, badge updates and the autostart entry. The
 * record is the state they share, and the agent has to notice changes made to it from outside. A
 * claimed RunningCopy plays the open app, and an injected function supplies the badge outlook. The
 * fake desktop answers on the test's own thread, so tests wait with the QTRY macros, which keep
 * its event loop turning.
 */
#include "Defaults.h"
#include "DesktopNotifications.h"
#include "NotificationAgent.h"
#include "NotificationRecord.h"
#include "NotificationTestSupport.h"
#include "PrivateSessionBus.h"
#include "RunningCopy.h"
#include "TemporaryHome.h"
#include "UserNotificationCenter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <ctime>
#include <optional>

using namespace Platform;

namespace {

// A one-time request for the local moment `when`, pending as the app keeps it.
NotificationRecord::Pending pendingAt(const QString& identifier, const QDateTime& when)
{
    NotificationRequest request;
    request.identifier = identifier;
    request.content.title = QStringLiteral("Today");
    request.content.subtitle = QStringLiteral("Buy milk - PM 03:05");
    // The identifier doubles as the body, so a test can tell from a shown notification which
    // request it came from.
    request.content.body = identifier;
    // Trigger fields are wall clock values, so a moment given in UTC is first turned into the zone
    // in force at the call.
    const QDateTime local = when.toLocalTime();
    // Unlike a trigger that stops at the minute, this one carries seconds, so a request can be due
    // a second from now. Fractions are lost: 12:00:05.700 becomes 12:00:05 in the trigger.
    request.trigger =
        CalendarNotificationTrigger{DateComponents{local.date().year(), local.date().month(), local.date().day(),
                                                   local.time().hour(), local.time().minute(), local.time().second()},
                                    false};
    // The next date is the given moment and is not worked out from the trigger, so it may lie in
    // the past, as the tests for late requests need.
    return {request, local};
}

// Writes all the requests in one transaction, so that an agent that is already running does not
// meet half of the list. The first add that fails ends the loop and makes the transaction report
// failure.
void keep(const QList<NotificationRecord::Pending>& pending)
{
    NotificationRecord record;
    QVERIFY(record.transaction([&] {
        return std::all_of(pending.cbegin(), pending.cend(),
                           [&record](const NotificationRecord::Pending& each) { return record.add(each); });
    }));
}

// Counts from the real clock, so a test that waits for a delivery really takes these seconds.
QDateTime inSeconds(int seconds)
{
    return QDateTime::currentDateTime().addSecs(seconds);
}

// The agent on a thread of its own, as in its own process: the fake desktop answers on this one.
class RunningAgent
{
public:
    // The agent is made on the calling thread and then moved, so it has no parent and is deleted
    // by hand. After the move it is reached only through the queued calls below, and callbacks
    // that share data with a test use atomics.
    explicit RunningAgent(NotificationAgent::Opener opener = {}, NotificationAgent::BadgeCount badgeCount = {})
        : m_agent(new NotificationAgent(std::move(opener), std::move(badgeCount)))
    {
        // A direct connection sets the flag on the thread that emits the signal, at that moment,
        // without waiting for an event loop.
        QObject::connect(
            m_agent, &NotificationAgent::finished, m_agent, [this] { m_finished = true; }, Qt::DirectConnection);
        m_agent->moveToThread(&m_thread);
        m_thread.start();
    }
    // The agent is deleted on its own thread, where its timers and connections belong. The call
    // blocks until that is done; only then may the thread be told to quit, and it must have ended
    // before the QThread object goes.
    ~RunningAgent()
    {
        QMetaObject::invokeMethod(
            m_agent, [agent = m_agent] { delete agent; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    // Runs on the agent's thread while the caller blocks, so the local result can be captured by
    // reference. Gives false when another agent already serves the home.
    bool start()
    {
        bool started = false;
        QMetaObject::invokeMethod(
            m_agent, [&] { started = m_agent->start(); }, Qt::BlockingQueuedConnection);
        return started;
    }
    // Returns once the agent has done what it had queued.
    void settle()
    {
        QMetaObject::invokeMethod(
            m_agent, [] {}, Qt::BlockingQueuedConnection);
    }
    // Tells the agent that the time or the zone was changed. Because the call blocks, what the
    // agent does within it is over on return, and some tests read the record or a counter right
    // after it.
    void clockChanged()
    {
        QMetaObject::invokeMethod(m_agent, &NotificationAgent::clockChanged, Qt::BlockingQueuedConnection);
    }
    bool hasFinished() const { return m_finished; }

private:
    QThread m_thread;
    NotificationAgent* m_agent;
    // Set on the agent's thread and polled from the test's, hence atomic.
    std::atomic<bool> m_finished = false;
};

} // namespace

class NotificationAgentTests : public QObject
{
    Q_OBJECT

public:
    // The bus has to be running before the fake desktop can join it, so its address is handed in
    // from outside.
    explicit NotificationAgentTests(const QString& busAddress)
        : m_desktop(busAddress)
    {
    }

private slots:
    void initTestCase() { QVERIFY(m_desktop.serveNotifications()); }
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        // The desktop serves all the tests, so notifications from the one before would spoil the
        // counts.
        m_desktop.shown.clear();
    }
    void cleanup() { m_home.reset(); }

    void aRequestDueInASecondIsDeliveredWithoutTheApp()
    {
        keep({pendingAt(QStringLiteral("soon"), inSeconds(1))});
        RunningAgent agent;
        QVERIFY(agent.start());
        QTRY_COMPARE_WITH_TIMEOUT(m_desktop.shown.size(), 1, 10000);
        QCOMPARE(m_desktop.shown.first().summary, QStringLiteral("Today"));
        // The desktop gets one text for two fields: the subtitle, a line break and the body, which
        // is the identifier "soon".
        QCOMPARE(m_desktop.shown.first().body, QStringLiteral("Buy milk - PM 03:05\nsoon"));
        // A one-time request leaves the record once it has been delivered.
        QVERIFY(NotificationRecord().pending().isEmpty());
        // With nothing left to deliver the agent ends.
        QTRY_VERIFY(agent.hasFinished());
    }

    void aRequestRemovedBeforeItsTimeIsNotDelivered()
    {
        // The second request, an hour ahead, gives the agent a reason to stay. Without it the
        // agent would end after the removal, and the last check could not tell that it is still on
        // duty.
        keep({pendingAt(QStringLiteral("removed"), inSeconds(2)), pendingAt(QStringLiteral("later"), inSeconds(3600))});
        RunningAgent agent;
        QVERIFY(agent.start());
        // Taken out of the record behind the agent's back, after it has started and before the
        // request is due.
        QVERIFY(NotificationRecord().remove({QStringLiteral("removed")}));
        QTest::qWait(3000); // past the removed request's time: nothing is shown
        QCOMPARE(m_desktop.shown.size(), 0);
        QVERIFY(!agent.hasFinished());
    }

    void twoRequestsDueAtOnceArriveOnceEach()
    {
        // Computed once, so both requests carry the very same moment; two calls could fall on
        // different ones.
        const QDateTime due = inSeconds(1);
        keep({pendingAt(QStringLiteral("first"), due), pendingAt(QStringLiteral("second"), due)});
        RunningAgent agent;
        QVERIFY(agent.start());
        QTRY_COMPARE_WITH_TIMEOUT(m_desktop.shown.size(), 2, 10000);
        QTRY_VERIFY(agent.hasFinished());
        // Counted again after the agent has ended, because the wait above stops as soon as there
        // are two and would miss a third.
        QCOMPARE(m_desktop.shown.size(), 2);
        // The bodies hold the identifiers, so this rules out one request shown twice and the other
        // not at all.
        QVERIFY(m_desktop.shown.at(0).body != m_desktop.shown.at(1).body);
    }

    // The app tells of it at its next start.
    void anAlarmTheDesktopRefusesIsKeptForTheApp()
    {
        keep({pendingAt(QStringLiteral("refused"), inSeconds(1))});
        // Set before the agent starts and taken back before the checks, since the desktop is
        // shared and a failed check leaves the test at once.
        m_desktop.refuses = true;
        RunningAgent agent;
        QVERIFY(agent.start());
        QTRY_VERIFY_WITH_TIMEOUT(agent.hasFinished(), 10000);
        m_desktop.refuses = false;
        NotificationRecord record;
        // A refused notification does not stay pending, or it would come due again. It moves to
        // the list of unshown ones.
        QVERIFY(record.pending().isEmpty());
        QCOMPARE(record.unshown().size(), 1);
        QCOMPARE(record.unshown().first().request.identifier, QStringLiteral("refused"));
    }

    void theRunningAppDeliversAndTheAgentDoesNot()
    {
        // Claiming the folder is what marks the app as running, and the agent leaves the delivery
        // to it.
        RunningCopy app(RunningCopy::defaultFolder());
        QVERIFY(app.claim());
        UserNotificationCenter center;
        auto delegate = std::make_shared<RecordingDelegate>(PresentationOption::banner);
        center.setDelegate(delegate);
        RunningAgent agent;
        // The app aims a trigger when it is added, and a trigger holds whole seconds: one a second
        // ahead can have passed by then on a loaded machine, and would never fire.
        const QDateTime soon = inSeconds(3);
        // The centre receives the bare request and works out the next date itself, unlike keep,
        // which stores the date given. The request an hour ahead keeps both sides busy after the
        // first delivery.
        for (const auto& pending :
             {pendingAt(QStringLiteral("once"), soon), pendingAt(QStringLiteral("later"), inSeconds(3600))})
            QCOMPARE(waitFor<std::optional<QString>>([&](auto done) { center.add(pending.request, done); }),
                     std::nullopt);
        QVERIFY(agent.start());
        QTRY_COMPARE_WITH_TIMEOUT(m_desktop.shown.size(), 1, 10000);
        QTest::qWait(1500); // no second delivery follows
        QCOMPARE(m_desktop.shown.size(), 1);
        // The delegate belongs to the app's centre, so this shows who made the one delivery the
        // desktop saw.
        QCOMPARE(delegate->presented().size(), 1);
    }

    void lateRequestsAtStart_data()
    {
        QTest::addColumn<qint64>("lateSeconds");
        QTest::addColumn<int>("delivered");
        QTest::newRow("two hours late") << qint64(2 * 3600) << 1;
        QTest::newRow("two days late") << qint64(2 * 24 * 3600) << 0;
    }
    void lateRequestsAtStart()
    {
        QFETCH(qint64, lateSeconds);
        QFETCH(int, delivered);
        keep({pendingAt(QStringLiteral("late"), QDateTime::currentDateTime().addSecs(-lateSeconds))});
        RunningAgent agent;
        QVERIFY(agent.start());
        // Shown or too late, the request is dealt with and nothing else is pending, so the agent
        // ends in both rows. The count below is therefore final.
        QTRY_VERIFY(agent.hasFinished());
        QCOMPARE(m_desktop.shown.size(), delivered);
        QVERIFY(NotificationRecord().pending().isEmpty());
    }

    void aDamagedFileKeepsTheAgentRunning()
    {
        const QString path = NotificationRecord::path();
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"pending\": [1, 2");
        file.close();
        RunningAgent agent;
        // The agent starts although the record cannot be read, and stays even though it finds
        // nothing to deliver.
        QVERIFY(agent.start());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Byte for byte as written: the agent's start has neither replaced nor moved the damaged
        // file.
        QCOMPARE(file.readAll(), QByteArray("{\"pending\": [1, 2"));
        file.close();

        // The next write makes the record usable again. The agent already running has to notice
        // that and deliver from it.
        keep({pendingAt(QStringLiteral("after mending"), inSeconds(1))});
        QTRY_COMPARE_WITH_TIMEOUT(m_desktop.shown.size(), 1, 10000);
    }

    void theDefaultActionReachesTheDelegate()
    {
        auto delegate = std::make_shared<RecordingDelegate>();
        // Declared before the agent, so it is destroyed after it, and the opener never refers to a
        // pointer that is gone. It stays empty until the notification is about to be opened.
        std::unique_ptr<UserNotificationCenter> center;
        RunningAgent agent([&center](const DeliveredNotification& notification) {
            center->receive(NotificationResponse{notification});
        });
        keep({pendingAt(QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301"), inSeconds(1))});
        QVERIFY(agent.start());
        QTRY_COMPARE_WITH_TIMEOUT(m_desktop.shown.size(), 1, 10000);
        // The app starts once the notification is opened.
        center = std::make_unique<UserNotificationCenter>();
        // The delegate has to be in place before the notification is opened, since the opener
        // hands the response straight to this centre.
        center->setDelegate(delegate);

        QVERIFY(m_desktop.open(uint(m_desktop.shown.size())));
        QTRY_COMPARE(delegate->received().size(), 1);
        QCOMPARE(delegate->received().first().notification.request.identifier,
                 QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301"));
        QCOMPARE(delegate->received().first().actionIdentifier, NotificationResponse::defaultActionIdentifier);
    }

    // A trigger is a calendar date: after the zone changes it names another moment.
    void aChangedTimeZoneAimsTheTriggersAgain()
    {
        // Kept to be put back at the end. A null value means that the variable was not set, which
        // is not the same as set but empty.
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        // The C library keeps the zone it has read, so it has to be told after each change of the
        // variable.
        tzset();
        // An instant: a local time would follow the zone.
        const QDateTime berlin = QDateTime::currentDateTime().addDays(2).toUTC();
        // Built while Berlin is in force, so the trigger holds Berlin wall clock fields. In
        // summer, 13:00 UTC is stored as 15:00.
        NotificationRecord::Pending ahead = pendingAt(QStringLiteral("ahead"), berlin);
        qputenv("TZ", "UTC");
        tzset();
        // The same fields read as UTC: 15:00 now means 15:00 UTC, two hours after the moment meant
        // in Berlin, or one hour in winter.
        ahead.nextTriggerDate = ahead.request.trigger->dateComponents.nextDate(QDateTime::currentDateTime());
        // Checks that the two moments really differ, or the test would prove nothing. The distance
        // is -3,600 or -7,200 seconds, so both seasons pass the limit of -3,000.
        QVERIFY(ahead.nextTriggerDate && ahead.nextTriggerDate->secsTo(berlin) < -3000);
        keep({ahead});
        RunningAgent agent;
        QVERIFY(agent.start());

        qputenv("TZ", "Europe/Berlin");
        tzset();
        agent.clockChanged();
        const auto pending = NotificationRecord().pending();
        QCOMPARE(pending.size(), 1);
        // Turned into UTC while Berlin still applies; as a local time it would change its meaning
        // when the old zone is put back.
        const QDateTime rearmed = pending.first().nextTriggerDate.value_or(QDateTime()).toUTC();
        // The zone is restored before the final comparison, which leaves the test if it fails.
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
        // Compared in whole seconds, because the trigger carries no fractions.
        QCOMPARE(rearmed.toSecsSinceEpoch(), berlin.toSecsSinceEpoch());
    }

    // The app is closed: the agent counts the badge as the app would, at its start and when
    // a day begins or the clock is set; a count it cannot make leaves the badge, and one
    // that did not change is not published again.
    void theAgentCountsTheBadgeWhileTheAppIsClosed()
    {
        QVERIFY(m_desktop.listenToLauncher());
        m_desktop.launcherUpdates.clear();
        // Keeps the agent from ending while the badge is changed several times.
        keep({pendingAt(QStringLiteral("later"), inSeconds(3600))});
        // The outlook function reads and changes these on the agent's thread while the test sets
        // them from its own.
        std::atomic<int> open = 4;
        std::atomic<int> counted = 0;
        std::atomic<bool> readable = true;
        // Returns the count and whether a later day will change it. An empty result means that no
        // count could be made.
        RunningAgent agent({}, [&]() -> std::optional<NotificationAgent::BadgeOutlook> {
            ++counted;
            if (!readable)
                return std::nullopt;
            return NotificationAgent::BadgeOutlook{open.load(), true};
        });
        QVERIFY(agent.start());
        QTRY_COMPARE(NotificationRecord().badge(), 4);
        QTRY_COMPARE(m_desktop.launcherUpdates.size(), 1);
        QCOMPARE(m_desktop.launcherUpdates.last().value(QStringLiteral("count")).toLongLong(), 4);

        // The next count gives 4 again. That it is not published shows further down, where the
        // second update is the one with 1.
        const int countsBefore = counted;
        agent.clockChanged();
        QVERIFY(counted > countsBefore);

        open = 1;
        agent.clockChanged();
        QCOMPARE(NotificationRecord().badge(), 1);
        // Two and not three: the update for 4 at the start and the one for 1, with nothing for the
        // repeated 4 in between.
        QTRY_COMPARE(m_desktop.launcherUpdates.size(), 2);
        QCOMPARE(m_desktop.launcherUpdates.last().value(QStringLiteral("count")).toLongLong(), 1);

        readable = false;
        agent.clockChanged();
        // The failed count is no zero: the badge stays at the last value that could be counted.
        QCOMPARE(NotificationRecord().badge(), 1);
        m_desktop.stopListeningToLauncher();
    }

    void theRunningAppSetsItsOwnBadge()
    {
        RunningCopy app(RunningCopy::defaultFolder());
        QVERIFY(app.claim());
        keep({pendingAt(QStringLiteral("later"), inSeconds(3600))});
        std::atomic<int> counted = 0;
        RunningAgent agent({}, [&]() -> std::optional<NotificationAgent::BadgeOutlook> {
            ++counted;
            return NotificationAgent::BadgeOutlook{4, true};
        });
        QVERIFY(agent.start());
        agent.clockChanged();
        // The agent does count while the app runs, so the badge of 0 below shows that it kept its
        // 4 to itself and not that it never looked.
        QVERIFY(counted > 0);
        QCOMPARE(NotificationRecord().badge(), 0);
    }

    // With no request pending the agent stays, and is started at login, while a day to come
    // changes the badge; once none does, it ends and leaves no entry.
    void theAgentStaysForABadgeALaterDayChanges()
    {
        QTemporaryDir config;
        // The autostart entry is written under this folder, so the tests leave the user's real
        // login entries alone.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        // The program the entry will name. The setting is static and would carry over to the next
        // test, so it is cleared at the end together with the folder.
        NotificationAgent::setProgram(QStringLiteral("/bin/true"));
        const QDir autostart(config.filePath(QStringLiteral("autostart")));
        std::atomic<bool> later = true;
        RunningAgent agent({}, [&]() -> std::optional<NotificationAgent::BadgeOutlook> {
            // While the flag is set, the badge is 2 and a later day will change it; afterwards the
            // badge is 0 and nothing is to come.
            return NotificationAgent::BadgeOutlook{later ? 2 : 0, later.load()};
        });
        QVERIFY(agent.start());
        QTRY_COMPARE(NotificationRecord().badge(), 2);
        QTRY_COMPARE(autostart.entryList({QStringLiteral("*.desktop")}, QDir::Files).size(), 1);
        // A request added and delivered meanwhile leaves the agent, and its entry, for the badge:
        // also while the delivery is being shown.
        std::optional<qsizetype> entriesWhileShown;
        m_desktop.whenShown = [&] {
            entriesWhileShown = autostart.entryList({QStringLiteral("*.desktop")}, QDir::Files).size();
        };
        keep({pendingAt(QStringLiteral("soon"), inSeconds(1))});
        QTRY_VERIFY_WITH_TIMEOUT(entriesWhileShown.has_value(), 10000);
        // The function refers to locals of this test while the desktop lives on, so it has to be
        // taken out again.
        m_desktop.whenShown = nullptr;
        QCOMPARE(*entriesWhileShown, 1);
        QTRY_VERIFY(NotificationRecord().pending().isEmpty());
        QCOMPARE(autostart.entryList({QStringLiteral("*.desktop")}, QDir::Files).size(), 1);
        QVERIFY(!agent.hasFinished());

        later = false;
        // The changed outlook alone is not noticed; this call makes the agent count again and find
        // nothing left to stay for.
        agent.clockChanged();
        QTRY_VERIFY(agent.hasFinished());
        QVERIFY(autostart.entryList({QStringLiteral("*.desktop")}, QDir::Files).isEmpty());
        NotificationAgent::setProgram(QString());
        qunsetenv("XDG_CONFIG_HOME");
    }

    // The pending request keeps the first agent alive, so the second meets it still running and
    // start has to answer no.
    void oneAgentPerHome()
    {
        keep({pendingAt(QStringLiteral("later"), inSeconds(3600))});
        RunningAgent first;
        QVERIFY(first.start());
        RunningAgent second;
        QVERIFY(!second.start());
    }

    void theAutostartEntryFollowsThePendingRequests()
    {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        NotificationAgent::setProgram(QStringLiteral("/bin/true"));
        const QDir autostart(config.filePath(QStringLiteral("autostart")));

        // No agent runs in this test: writing the record is enough to bring the entry about.
        keep({pendingAt(QStringLiteral("later"), inSeconds(3600))});
        const QStringList entries = autostart.entryList({QStringLiteral("*.desktop")}, QDir::Files);
        QCOMPARE(entries.size(), 1);
        QFile entry(autostart.filePath(entries.first()));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(entry.readAll());
        // The home is passed along in the command, so an agent started at login serves the home
        // whose requests are pending and not the default one.
        QVERIFY(text.contains(
            QStringLiteral("Exec=env \"ZORIM_HOME=%1\" \"/bin/true\" --deliver-notifications").arg(m_home->path())));
        // Skipped by the desktop once the program is gone.
        QVERIFY(text.contains(QStringLiteral("\nTryExec=/bin/true\n")));

        // With the last request gone, the write to the record removes the entry as well.
        QVERIFY(NotificationRecord().removeAll());
        QVERIFY(autostart.entryList({QStringLiteral("*.desktop")}, QDir::Files).isEmpty());
        NotificationAgent::setProgram(QString());
        qunsetenv("XDG_CONFIG_HOME");
    }

    // Nothing that will fire is left, and no later day changes the badge as counted now: the
    // agent ends within moments and is no longer started at login.
    void theAgentEndsOnceNothingWillFire_data()
    {
        QTest::addColumn<bool>("requestAhead");
        QTest::addColumn<bool>("laterBadgeAtStart");
        QTest::newRow("last request removed") << true << false;
        QTest::newRow("last request removed after the to-dos were deleted") << true << true;
        QTest::newRow("a request whose time had passed when it was added") << false << false;
    }
    void theAgentEndsOnceNothingWillFire()
    {
        QFETCH(bool, requestAhead);
        QFETCH(bool, laterBadgeAtStart);
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        NotificationAgent::setProgram(QStringLiteral("/bin/true"));
        const QDir autostart(config.filePath(QStringLiteral("autostart")));
        NotificationRecord::Pending pending = pendingAt(QStringLiteral("alarm"), inSeconds(3600));
        // A request without a next date is pending but will not fire, which is why the entry is
        // expected only with a request ahead.
        if (!requestAhead)
            pending.nextTriggerDate.reset();
        keep({pending});
        QCOMPARE(autostart.entryList({QStringLiteral("*.desktop")}, QDir::Files).size(), requestAhead ? 1 : 0);
        std::atomic<bool> later = laterBadgeAtStart;
        std::atomic<int> counts = 0;
        RunningAgent agent({}, [&]() -> std::optional<NotificationAgent::BadgeOutlook> {
            ++counts;
            return NotificationAgent::BadgeOutlook{0, later.load()};
        });
        QVERIFY(agent.start());
        // The outlook has to be asked once with its first value; otherwise the row that starts
        // with a later badge would be no different from the one above it.
        QTRY_VERIFY(counts > 0);
        // Every to-do is deleted, in the app: its store changes, the record does not.
        later = false;
        // Where a request is ahead, its removal is the change that makes the agent look again. In
        // the last row nothing changes in the record, and the agent has to end on its own.
        if (requestAhead)
            QVERIFY(NotificationRecord().removeAll());
        QTRY_VERIFY(agent.hasFinished());
        QVERIFY(autostart.entryList({QStringLiteral("*.desktop")}, QDir::Files).isEmpty());
        NotificationAgent::setProgram(QString());
        qunsetenv("XDG_CONFIG_HOME");
    }

    // The agent stays for a badge a later day changes; the app, started after it, deletes
    // every to-do and ends: the agent counts again and ends too.
    void anAppStartedAfterTheAgentIsHeardOfWhenItEnds()
    {
        std::atomic<bool> later = true;
        RunningAgent agent({}, [&]() -> std::optional<NotificationAgent::BadgeOutlook> {
            return NotificationAgent::BadgeOutlook{0, later.load()};
        });
        QVERIFY(agent.start());
        // Lets the agent finish the work queued at its start, so that it is certain to be there
        // before the app.
        agent.settle();
        {
            RunningCopy app(RunningCopy::defaultFolder());
            QVERIFY(app.claim());
            // The agent meets the app as it starts.
            QTRY_VERIFY(!app.findChildren<QLocalSocket*>().isEmpty());
            // Changed while the app still runs, and nothing tells the agent so. It learns of it
            // when the copy is destroyed at the end of this block, which makes it count again.
            later = false;
        }
        QTRY_VERIFY(agent.hasFinished());
    }

    // The open app runs beside an agent kept for a badge a later day changes; the badge is
    // switched off in its settings, which changes no to-do and no request: the agent ends then,
    // not once the window closes.
    void anAgentKeptForTheBadgeEndsWhenTheBadgeIsSwitchedOff()
    {
        RunningCopy app(RunningCopy::defaultFolder());
        QVERIFY(app.claim());
        std::atomic<bool> shown = true;
        RunningAgent agent({}, [&]() -> std::optional<NotificationAgent::BadgeOutlook> {
            return NotificationAgent::BadgeOutlook{0, shown.load()};
        });
        QVERIFY(agent.start());
        agent.settle();
        // The agent's connection appears as a socket below the running copy, so a socket there
        // means that the two have met.
        QTRY_VERIFY(!app.findChildren<QLocalSocket*>().isEmpty());
        QVERIFY(!agent.hasFinished());

        // Changed before the setting is stored, because storing it is what makes the agent ask for
        // the outlook again.
        shown = false;
        QVERIFY(Defaults::standard()->setObject(QStringLiteral("shouldShowCountBadge"), false));
        // The app is still claimed at this point, so the end of the agent cannot come from the end
        // of the app.
        QTRY_VERIFY(agent.hasFinished());
    }

    // A build folder that ran the app may go; the installed program stays.
    void theLoginEntryNamesTheInstalledProgram_data()
    {
        QTest::addColumn<QString>("tryExec");
        QTest::addColumn<QString>("named");
        // An empty path means that no menu entry is written, so the login entry keeps the program
        // that was set.
        QTest::newRow("not installed") << QString() << QStringLiteral("/bin/true");
        QTest::newRow("installed") << QStringLiteral("/bin/sh") << QStringLiteral("/bin/sh");
        // The menu entry exists but names a file that does not, so it is not followed.
        QTest::newRow("installed program gone") << QStringLiteral("/nowhere/bin/zorim") << QStringLiteral("/bin/true");
    }
    void theLoginEntryNamesTheInstalledProgram()
    {
        QFETCH(QString, tryExec);
        QFETCH(QString, named);
        QTemporaryDir config;
        QTemporaryDir data;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        // The menu entry of an installed program is looked for below this folder, so one on the
        // machine itself has no influence.
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        const QDir autostart(config.filePath(QStringLiteral("autostart")));
        // Written first by the program of a build folder, before any install.
        NotificationAgent::setProgram(QStringLiteral("/bin/true"));
        NotificationAgent::followPendingRequests(true);
        if (!tryExec.isEmpty()) {
            QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("applications"))));
            // Closed at the end of this block, so the entry is complete on disk before the login
            // entry is written again.
            QFile menuEntry(
                data.filePath(QStringLiteral("applications/%1.desktop").arg(DesktopNotifications::desktopEntry())));
            QVERIFY(menuEntry.open(QIODevice::WriteOnly));
            menuEntry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Zorim\nTryExec=%1\nExec=\"%1\"\n")
                                .arg(tryExec)
                                .toUtf8());
        }
        // The second call meets an entry that already exists and has to bring it up to date, not
        // leave it because it is there.
        NotificationAgent::followPendingRequests(true);

        const QStringList entries = autostart.entryList({QStringLiteral("*.desktop")}, QDir::Files);
        // Still one file: the entry was rewritten in place and no second one was added for the
        // installed program.
        QCOMPARE(entries.size(), 1);
        QFile entry(autostart.filePath(entries.first()));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(entry.readAll());
        // The blank and the quotes tie the match to the program in the command line, and the
        // message shows the whole entry if it is missing.
        QVERIFY2(text.contains(QStringLiteral(" \"%1\" --deliver-notifications\n").arg(named)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("\nTryExec=%1\n").arg(named)), qPrintable(text));
        NotificationAgent::setProgram(QString());
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }

private:
    // One desktop for the whole run. What a test changes on it has to be put back, apart from the
    // list of shown notifications, which init clears.
    FakeDesktop m_desktop;
    std::unique_ptr<TemporaryHome> m_home;
};

// The tests get a session bus of their own, so the fake desktop can offer the notification service
// without meeting the real one.
int main(int argc, char* argv[])
{
    return runOnPrivateSessionBus<NotificationAgentTests>(argc, argv);
}

#include "NotificationAgentTests.moc"
