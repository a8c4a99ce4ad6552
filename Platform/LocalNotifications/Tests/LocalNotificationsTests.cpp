/*
 * Exercises the app-side notification centre against a record kept in a throwaway home, which init
 * makes before a test and cleanup drops after it. Most tests send requests through the centre's
 * asynchronous calls, block on the completion with waitFor and read the outcome back with
 * pendingOf. Where a change has to reach the disk, a second centre opened on the same home reads
 * it again. Delivery tests either move the centre's clock or put an entry that is already due into
 * the record, then poll a recording delegate, because the centre delivers on a thread of its own.
 * Bursts are asked from inside a completion handler, so that they are queued as a whole before the
 * centre turns to them.
 */
#include "UserNotificationCenter.h"
#include "NotificationCenter.h"
#include "NotificationRecord.h"
#include "NotificationTestSupport.h"
#include "LogCapture.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSemaphore>
#include <QTest>

using namespace Platform;

namespace {

// The fixed present of the calendar cases. At noon the daily 8:30 has passed and rolls over to
// March 2, while half past the hour is still ahead on March 1.
const QDateTime march1(QDate(2024, 3, 1), QTime(12, 0), Qt::LocalTime);

// Equal arguments give equal requests, so a test can compare what comes back with a request it
// builds or keeps itself. The title is derived from the identifier, and the trigger repeats unless
// the caller says otherwise.
NotificationRequest request(const QString& identifier, DateComponents when, bool repeats = true)
{
    NotificationRequest made;
    made.identifier = identifier;
    made.content.title = QStringLiteral("Title ") + identifier;
    // Text outside ASCII, so that it too makes the way through the record and back.
    made.content.subtitle = QStringLiteral("할 일 - PM 03:05");
    made.content.playsDefaultSound = true;
    made.content.userInfo = {{QStringLiteral("kind"), QStringLiteral("alarm")}};
    made.trigger = CalendarNotificationTrigger{when, repeats};
    return made;
}

// A whole date names a single minute: once it has passed there is no later match, even with a
// repeating trigger. The seconds stay unset and resolve to zero, as the row "whole date ahead"
// expects 8:30 sharp.
DateComponents at(int year, int month, int day, int hour, int minute)
{
    return DateComponents{year, month, day, hour, minute, std::nullopt};
}

// The path is spelled out here and not asked of the code under test, so a record that lands
// elsewhere makes a test fail.
QString recordFile(const TemporaryHome& home)
{
    return home.filePath(QStringLiteral("Library/Notifications/default.sqlite"));
}

// Where earlier versions kept the record.
QString earlierRecordFile(const TemporaryHome& home)
{
    return home.filePath(QStringLiteral("Library/Notifications/default.json"));
}

// Blocks until the add is answered. An empty optional means the request was kept, a text is the
// error. Callers that ignore the result still rely on the wait, since it keeps their adds one
// after another.
std::optional<QString> added(UserNotificationCenter& center, const NotificationRequest& made)
{
    return waitFor<std::optional<QString>>([&](auto done) { center.add(made, done); });
}

// Passes on the answer and drops the error text. The handler holds its own copy of done, because
// it may run after the outer lambda has returned.
bool authorize(UserNotificationCenter& center)
{
    return waitFor<bool>([&](auto done) {
        center.requestAuthorization(AuthorizationOption::alert | AuthorizationOption::sound,
                                    [done](bool granted, std::optional<QString>) { done(granted); });
    });
}

// What this process has written and read through system calls so far, in bytes; none where the
// system does not count them.
struct IoCounts
{
    qint64 written = 0;
    qint64 read = 0;

    // The counters cover the whole process and never go down, so a cost is the difference of two
    // readings. Reading them adds a few bytes of its own to the read side.
    static std::optional<IoCounts> ofThisProcess()
    {
        QFile io(QStringLiteral("/proc/self/io"));
        if (!io.open(QIODevice::ReadOnly))
            return std::nullopt;
        IoCounts counts;
        for (const QByteArray& line : io.readAll().split('\n')) {
            // Each prefix is seven characters long with its blank, so "wchar: 4096" leaves "4096"
            // after mid(7). Lines with other names are passed over.
            if (line.startsWith("wchar: "))
                counts.written = line.mid(7).toLongLong();
            else if (line.startsWith("rchar: "))
                counts.read = line.mid(7).toLongLong();
        }
        return counts;
    }
};

// Keeps the order of the list, so comparing the result checks the order of the requests as well as
// their presence.
QStringList identifiers(const QList<NotificationRequest>& requests)
{
    QStringList ids;
    for (const auto& each : requests)
        ids << each.identifier;
    return ids;
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared. A slot whose name ends
// in _data supplies rows to the slot of the same name, and init and cleanup run around every row,
// so rows share no home.
class LocalNotificationsTests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The dates below are local times, so the zone is pinned. Berlin is one with summer time,
        // which the row "summer time day" needs: its clocks go forward on March 31, 2024.
        qputenv("TZ", "Europe/Berlin");
        // A value inherited from the shell would turn down each authorization the tests expect to
        // be granted.
        qunsetenv("ZORIM_NOTIFICATIONS_DENY");
    }
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    // The old home ends here and not when init assigns the next one, which would make the new home
    // before the old one is gone.
    void cleanup() { m_home.reset(); }

    // An invalid QDateTime as the expected value means that there is no next date, since the test
    // maps an empty result to it.
    void nextDate_data()
    {
        QTest::addColumn<DateComponents>("components");
        QTest::addColumn<QDateTime>("after");
        QTest::addColumn<QDateTime>("expected");
        const auto local = [](int y, int mo, int d, int h, int mi) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime);
        };
        QTest::newRow("whole date ahead") << at(2024, 3, 5, 8, 30) << march1 << local(2024, 3, 5, 8, 30);
        QTest::newRow("whole date passed") << at(2024, 2, 5, 8, 30) << march1 << QDateTime();
        // The match has to lie strictly after the given moment. As the year is fixed there is no
        // later one to move on to, so the result is empty.
        QTest::newRow("exactly now is not after") << at(2024, 3, 1, 12, 0) << march1 << QDateTime();
        // With only hour and minute set, any day matches. At noon 8:30 is over, so the first match
        // is on the next day.
        QTest::newRow("daily") << DateComponents{{}, {}, {}, 8, 30, {}} << march1 << local(2024, 3, 2, 8, 30);
        // Only the minute is set, so there is a match in every hour and the next one is thirty
        // minutes away.
        QTest::newRow("hourly") << DateComponents{{}, {}, {}, {}, 30, {}} << march1 << local(2024, 3, 1, 12, 30);
        // February 29, 2024 is the day before the starting point, and 2025 to 2027 have no such
        // day, so the search has to reach 2028. The unset hour and minute become 0:00.
        QTest::newRow("leap day") << DateComponents{{}, 2, 29, {}, {}, {}} << march1 << local(2028, 2, 29, 0, 0);
        // On this day the clock jumps from 2:00 to 3:00. The trigger means 8:30 on the wall clock;
        // adding eight and a half hours to midnight would give 9:30.
        QTest::newRow("summer time day") << at(2024, 3, 31, 8, 30) << march1 << local(2024, 3, 31, 8, 30);
        // Hours run from 0 to 23. The value 24 is not rolled over to midnight of the next day but
        // matches nothing.
        QTest::newRow("hour out of range") << DateComponents{{}, {}, {}, 24, 0, {}} << march1 << QDateTime();
        // Without any field there is nothing to aim at, and the result is empty rather than the
        // very next moment.
        QTest::newRow("no field") << DateComponents{} << march1 << QDateTime();
    }
    void nextDate()
    {
        QFETCH(DateComponents, components);
        QFETCH(QDateTime, after);
        QFETCH(QDateTime, expected);
        QCOMPARE(components.nextDate(after).value_or(QDateTime()), expected);
    }

    // The first centre is destroyed before the second is made, so the second can know the requests
    // from the record alone. Both the content and the order of adding have to come back.
    void pendingRequestsSurviveTheCentre()
    {
        const auto first = request("A", at(2024, 3, 5, 8, 30));
        // Differs from the first request in what is set: no date fields, no repetition and, below,
        // a badge. Between them the two take optional fields through the record both filled and
        // empty.
        auto second = request("B", DateComponents{{}, {}, {}, 9, 0, {}}, false);
        second.content.badge = 3;
        {
            UserNotificationCenter center;
            QCOMPARE(added(center, first), std::nullopt);
            QCOMPARE(added(center, second), std::nullopt);
        }
        UserNotificationCenter reopened;
        const auto pending = pendingOf(reopened);
        QCOMPARE(pending.size(), 2);
        QCOMPARE(pending.at(0), first);
        QCOMPARE(pending.at(1), second);
    }

    // The path of the record is settled when the centre is made and not looked up at each write:
    // an add after the change of homes still lands in the first home, and the second gets no file.
    void aCentreKeepsTheRecordOfTheHomeItWasMadeIn()
    {
        UserNotificationCenter center;
        const TemporaryHome later; // the environment names another home from here on
        QCOMPARE(added(center, request("A", at(2024, 3, 5, 8, 30))), std::nullopt);
        QCOMPARE(identifiers(pendingOf(center)), QStringList{"A"});
        QVERIFY(QFile::exists(recordFile(*m_home)));
        QVERIFY(!QFile::exists(recordFile(later)));
    }

    // In the replaced one's place, so a request added again as it stands changes no byte of
    // the record, which is then not written.
    void addReplacesByIdentifier()
    {
        UserNotificationCenter center;
        added(center, request("A", at(2024, 3, 5, 8, 30)));
        added(center, request("B", at(2024, 3, 7, 8, 30)));
        // Changes the date and the title but keeps the identifier. A alone is added, with no
        // removal before it, so it stays in first place; removed and added again it would come
        // after B.
        auto replacement = request("A", at(2024, 3, 6, 9, 0));
        replacement.content.title = QStringLiteral("replaced");
        added(center, replacement);
        const auto pending = pendingOf(center);
        QCOMPARE(identifiers(pending), QStringList({"A", "B"}));
        QCOMPARE(pending.first(), replacement);
    }

    // A removal asked with a pending list's answer, as the brief switch's removal of all
    // briefs asks it, takes what the list held, not a request added after it was asked.
    void aRemovalAskedFromAPendingListComesBeforeLaterRequests()
    {
        UserNotificationCenter center;
        // Starts at zero, so the first acquire blocks until the release below. The handler refers
        // to this local, which is why the test waits for the centre before it returns.
        QSemaphore go;
        // Holds the centre's thread inside this answer, so that the calls below pile up behind it
        // in a known order.
        center.getPendingNotificationRequests([&go](const QList<NotificationRequest>&) { go.acquire(); });
        center.add(request("A", at(2024, 3, 5, 8, 30)));
        // When this answer runs, the list holds A for March 5 and the renewed A is already waiting
        // in the queue. A removal that simply went to the end of the queue would take the renewed
        // one, since both go by the identifier A.
        center.getPendingNotificationRequests([&center](const QList<NotificationRequest>& pending) {
            center.removePendingNotificationRequests(identifiers(pending));
        });
        auto renewed = request("A", at(2024, 3, 6, 8, 30));
        center.add(renewed);
        go.release();
        pendingOf(center); // after anything the answers asked for
        QCOMPARE(pendingOf(center), QList<NotificationRequest>{renewed});
    }

    // The alarms of a whole store brought in line are a burst of removals and adds. The record
    // holds every pending request, so a write of it for each would take time that grows with
    // the square of their number; the burst is kept with one write.
    void aBurstOfRequestsIsKeptInOneWrite()
    {
        UserNotificationCenter center;
        // On the record before the burst, so that the burst also has an older request to remove.
        // Its own write happens before the capture starts and is not counted.
        QCOMPARE(added(center, request("kept", at(2024, 3, 5, 8, 30))), std::nullopt);
        QList<NotificationRequest> burst;
        QStringList expected;
        for (int i = 0; i < 200; ++i) {
            // The remainder keeps the minute between 0 and 59: request 61 is set for 8:01.
            burst << request(QString::number(i), at(2024, 3, 6, 8, i % 60));
            expected << QString::number(i);
        }
        // The burst ends by removing request 0 and adding it again, which puts it behind the
        // others: the order becomes 1, 2 and so on to 199, then 0.
        expected.move(0, expected.size() - 1);
        // Writes are counted by the debug lines the centre logs for them, so the category has to
        // be enabled before the burst is asked.
        QLoggingCategory::setFilterRules(QStringLiteral("zorim.platform.notifications.debug=true"));
        const LogCapture capture;
        // Asked from the centre's own thread, as a completion handler asks, the burst is all
        // asked before the centre's thread turns to it.
        const bool kept = waitFor<bool>([&](auto done) {
            center.getPendingNotificationRequests([&center, &burst, done](const QList<NotificationRequest>&) {
                for (const NotificationRequest& each : std::as_const(burst)) {
                    // Nothing is pending under this identifier yet. The pair has the form of a
                    // renewal, and the removal must not take the add that follows it.
                    center.removePendingNotificationRequests({each.identifier});
                    center.add(each);
                }
                center.removePendingNotificationRequests({"kept", "0"});
                // The last request of the burst and the only one with a completion. As the burst
                // is kept with one write, an answer to this add means that the others are kept
                // too.
                center.add(burst.first(), [done](std::optional<QString> error) { done(!error); });
            });
        });
        QLoggingCategory::setFilterRules({});
        QVERIFY(kept);
        const auto lines = capture.lines();
        // Other lines of the same category may be captured as well, so the start of the message
        // decides.
        const auto writes = std::count_if(lines.cbegin(), lines.cend(), [](const LogCapture::Line& line) {
            return line.category == QLatin1String("zorim.platform.notifications") && line.message.startsWith("wrote");
        });
        QCOMPARE(writes, 1);
        QCOMPARE(identifiers(pendingOf(center)), expected);
        // A second centre takes the list from the record, so this checks that the order was
        // written and not just held in memory by the first.
        UserNotificationCenter reopened;
        QCOMPARE(identifiers(pendingOf(reopened)), expected);
    }

    // Every add of a burst that could not be written hears so, and none is pending.
    void aBurstThatCannotBeWrittenTellsEachAdd()
    {
        // Makes a folder where the record file belongs. It cannot be opened as a database, so
        // every write fails.
        QVERIFY(QDir().mkpath(recordFile(*m_home)));
        UserNotificationCenter center;
        const auto errors = waitFor<QList<std::optional<QString>>>([&](auto done) {
            center.getPendingNotificationRequests([&center, done](const QList<NotificationRequest>&) {
                // Shared by both completions, which run after the answer that creates them has
                // returned. A local list would be gone by then.
                auto heard = std::make_shared<QList<std::optional<QString>>>();
                center.add(request("A", at(2024, 3, 5, 8, 30)),
                           [heard](std::optional<QString> error) { heard->append(error); });
                // Only the second completion ends the wait. Answers come in the order of the adds,
                // so the list holds both errors when it is handed over.
                center.add(request("B", at(2024, 3, 5, 9, 30)), [heard, done](std::optional<QString> error) {
                    heard->append(error);
                    done(*heard);
                });
            });
        });
        QCOMPARE(errors.size(), 2);
        QVERIFY(errors.at(0).has_value());
        QVERIFY(errors.at(1).has_value());
        QVERIFY(pendingOf(center).isEmpty());
    }

    // Asked just before the centre ends, as an app that quits asks, and kept all the same.
    void requestsAskedAsTheCentreEndsAreKept()
    {
        {
            UserNotificationCenter center;
            QCOMPARE(added(center, request("gone", at(2024, 3, 5, 8, 30))), std::nullopt);
            // Neither this call nor the add after it is waited for: the block ends at once, and
            // the centre has to bring both to the record while it is being destroyed. A lost
            // removal would leave "gone" in the list, a lost add would leave out "A".
            center.removePendingNotificationRequests({"gone"});
            center.add(request("A", at(2024, 3, 5, 8, 30)));
        }
        UserNotificationCenter reopened;
        QCOMPARE(identifiers(pendingOf(reopened)), QStringList{"A"});
    }

    // Replacing and removing go by the identifier, so a request without one could not be addressed
    // later. The refusal comes through the completion, and nothing is kept.
    void requestWithoutIdentifierIsRefused()
    {
        UserNotificationCenter center;
        QVERIFY(added(center, request("", at(2024, 3, 5, 8, 30))).has_value());
        QVERIFY(pendingOf(center).isEmpty());
    }

    void removeByIdentifiersAndAll()
    {
        UserNotificationCenter center;
        for (const char* id : {"A", "Breif_2024.3.5", "B", "Breif_2024.3.6"})
            added(center, request(id, at(2024, 3, 5, 8, 30)));
        // An identifier that is not pending is passed over and does not stop the others from being
        // removed. What remains keeps its order.
        center.removePendingNotificationRequests({"Breif_2024.3.5", "Breif_2024.3.6", "unknown"});
        QCOMPARE(identifiers(pendingOf(center)), QStringList({"A", "B"}));
        center.removeAllPendingNotificationRequests();
        QVERIFY(pendingOf(center).isEmpty());
        // The check above has waited for the removal, so an empty list here means that the record
        // was emptied too.
        UserNotificationCenter reopened;
        QVERIFY(pendingOf(reopened).isEmpty());
    }

    // In one burst: what a remove-all took is gone, and a request added after it is kept.
    void aRequestAddedAgainAfterARemoveAllInOneBurstIsKept()
    {
        UserNotificationCenter center;
        QCOMPARE(added(center, request("kept", at(2024, 3, 5, 8, 30))), std::nullopt);
        const bool written = waitFor<bool>([&](auto done) {
            center.getPendingNotificationRequests([&center, done](const QList<NotificationRequest>&) {
                // Both adds use the identifier A, with the removal between them. Merging the burst
                // by identifier alone could drop the second add with the first; the order of the
                // three calls has to count.
                center.add(request("A", at(2024, 3, 5, 9, 30)));
                center.removeAllPendingNotificationRequests();
                center.add(request("A", at(2024, 3, 5, 10, 30)),
                           [done](std::optional<QString> error) { done(!error); });
            });
        });
        QVERIFY(written);
        UserNotificationCenter reopened;
        // The same checks run on the list of the running centre and on the record as a newly
        // opened centre reads it.
        for (const auto& pending : {pendingOf(center), pendingOf(reopened)}) {
            QCOMPARE(identifiers(pending), QStringList{"A"});
            // The identifier alone would not tell which add survived; 10:30 is the time of the one
            // made after the removal.
            QVERIFY(pending.first().trigger->dateComponents == at(2024, 3, 5, 10, 30));
        }
    }

    // The record of an earlier version is read as untrusted: what is sound of it is carried over.
    void damagedRecordKeepsWhatIsSound()
    {
        QDir().mkpath(QFileInfo(earlierRecordFile(*m_home)).path());
        QFile file(earlierRecordFile(*m_home));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One sound entry among broken ones: an answer that is text, a negative badge, an hour of
        // 99, a number as identifier, a number as title and a bare string in the list. The last
        // entry repeats the identifier "good".
        file.write(R"({"authorized": "yes", "badge": -4, "pending": [
            {"identifier": "good", "content": {"title": "T"}, "trigger": {"repeats": true,
             "dateComponents": {"year": 2024, "month": 3, "day": 5, "hour": 8, "minute": 30}}},
            {"identifier": "bad hour", "content": {}, "trigger": {"dateComponents": {"hour": 99}}},
            {"identifier": 7, "content": {}},
            {"identifier": "title not text", "content": {"title": 3}},
            "not an object",
            {"identifier": "good", "content": {"title": "duplicate"}}
        ]})");
        file.close();
        {
            UserNotificationCenter center;
            const auto pending = pendingOf(center);
            QCOMPARE(identifiers(pending), QStringList({"good"}));
            // Of two entries with one identifier the first is kept: its title is "T", not
            // "duplicate".
            QCOMPARE(pending.first().content.title, QStringLiteral("T"));
            // The stored -4 is not a possible badge and is read as none.
            QCOMPARE(center.badgeCount(), 0);
        }

        // A record that is no record at all holds nothing, and the next change makes a new one.
        QFile record(recordFile(*m_home));
        // The centre above has ended, so its record can be overwritten. The text is neither a
        // database nor complete JSON.
        QVERIFY(record.open(QIODevice::WriteOnly | QIODevice::Truncate));
        record.write("[1, 2");
        record.close();
        UserNotificationCenter unreadable;
        QVERIFY(pendingOf(unreadable).isEmpty());
        // The answer and the request added next are both changes to be kept, and both have to
        // succeed although the file found at the start was unusable.
        QVERIFY(authorize(unreadable));
        QCOMPARE(added(unreadable, request("A", at(2024, 3, 5, 8, 30))), std::nullopt);
        QCOMPARE(identifiers(pendingOf(unreadable)), QStringList{"A"});
        // Set aside as it was, for its user to hand on.
        const QStringList setAside = QFileInfo(record).dir().entryList({QStringLiteral("default.sqlite.damaged-*")});
        // One file, although several changes followed: the damaged record is moved away once and
        // not again at the next write.
        QCOMPARE(setAside.size(), 1);
        QFile damaged(QFileInfo(record).dir().filePath(setAside.first()));
        QVERIFY(damaged.open(QIODevice::ReadOnly));
        QCOMPARE(damaged.readAll(), QByteArray("[1, 2"));
    }

    // Earlier versions kept the record as one JSON file: it is read once, carried over whole,
    // order, dates, answer, badge and unshown notifications, and removed.
    void theRecordOfAnEarlierVersionIsCarriedOverOnce()
    {
        // Ahead of any clock that runs the test.
        const auto first = request("A", at(2099, 3, 5, 8, 30));
        // Repeats every day at 9:00, so its next date is not fixed by the trigger alone.
        const auto second = request("B", DateComponents{{}, {}, {}, 9, 0, {}});
        const QDateTime firstNext(QDate(2099, 3, 5), QTime(8, 30), Qt::LocalTime);
        // Worked out afresh, a daily trigger would be aimed at today or tomorrow. Finding this day
        // of 2099 afterwards proves that the stored date was carried over and not computed again.
        const QDateTime secondNext(QDate(2099, 3, 2), QTime(9, 0), Qt::LocalTime);
        const DeliveredNotification unshown{march1, request("C", at(2024, 3, 1, 11, 0), false)};
        const auto pendingJson = [](const NotificationRequest& made, const QDateTime& next) {
            QJsonObject json = made.toJson();
            // The earlier file holds the next date beside the request's own fields, as
            // milliseconds since the epoch written as text.
            json.insert(QStringLiteral("nextTriggerDate"), QString::number(next.toMSecsSinceEpoch()));
            return json;
        };
        const auto writeEarlier = [&](const QJsonArray& pending) {
            QDir().mkpath(QFileInfo(earlierRecordFile(*m_home)).path());
            // Local to the lambda, so the file is flushed and closed when it returns and a centre
            // made next reads it whole.
            QFile file(earlierRecordFile(*m_home));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QJsonDocument(QJsonObject{{QStringLiteral("authorized"), true},
                                                 {QStringLiteral("badge"), 3},
                                                 {QStringLiteral("pending"), pending},
                                                 {QStringLiteral("unshown"), QJsonArray{unshown.toJson()}}})
                           .toJson());
        };
        // B goes in before A, so a list sorted by identifier on the way would be noticed.
        writeEarlier({pendingJson(second, secondNext), pendingJson(first, firstNext)});
        {
            UserNotificationCenter center;
            auto delegate = std::make_shared<RecordingDelegate>();
            center.setDelegate(delegate);
            QCOMPARE(pendingOf(center), (QList<NotificationRequest>{second, first}));
            QCOMPARE(center.badgeCount(), 3);
            // The answer kept stands, whatever the switch says.
            qputenv("ZORIM_NOTIFICATIONS_DENY", "1");
            // The result is held in a variable so that the switch is cleared before a failed check
            // can leave the test with it set.
            const bool granted = authorize(center);
            qunsetenv("ZORIM_NOTIFICATIONS_DENY");
            QVERIFY(granted);
            // The notification left unshown goes to the delegate on the centre's thread, hence the
            // polling.
            QTRY_COMPARE(delegate->unshown().size(), 1);
            QCOMPARE(delegate->unshown().first(), QList<DeliveredNotification>{unshown});
        }
        // Opened directly, because the requests the centre hands out do not tell their next
        // trigger date.
        NotificationRecord record;
        const auto pending = record.pending();
        QCOMPARE(pending.size(), 2);
        QCOMPARE(pending.at(0).nextTriggerDate, std::optional(secondNext));
        QCOMPARE(pending.at(1).nextTriggerDate, std::optional(firstNext));
        QVERIFY(!QFile::exists(earlierRecordFile(*m_home)));

        // One written again by an earlier version run meanwhile is not read again.
        writeEarlier({pendingJson(request("D", at(2099, 3, 6, 8, 30)), firstNext)});
        // D is in the new file but must not show up: the list is still the one carried over the
        // first time.
        UserNotificationCenter reopened;
        QCOMPARE(pendingOf(reopened), (QList<NotificationRequest>{second, first}));
    }

    // The record holds every pending request: a change writes and reads about what it changes,
    // not the requests it leaves as they are.
    void aChangeCostsTheSameHoweverManyArePending_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("add") << QStringLiteral("add");
        QTest::newRow("replace") << QStringLiteral("replace");
        QTest::newRow("remove") << QStringLiteral("remove");
        QTest::newRow("badge") << QStringLiteral("badge");
    }
    // Fills the record with 2,002 requests, makes one change and compares the bytes the process
    // moved before and after. Rewriting or rereading the whole record would exceed the limit many
    // times over.
    void aChangeCostsTheSameHoweverManyArePending()
    {
        QFETCH(QString, change);
        UserNotificationCenter center;
        QCOMPARE(added(center, request("first", at(2024, 3, 5, 8, 30))), std::nullopt);
        const bool kept = waitFor<bool>([&](auto done) {
            center.getPendingNotificationRequests([&center, done](const QList<NotificationRequest>&) {
                // Spreads the requests over 20 days from March 6 to 25. Request 1000, which is
                // replaced or removed below, falls on March 6 at 8:40.
                for (int i = 0; i < 2000; ++i)
                    center.add(request(QString::number(i), at(2024, 3, 6 + i % 20, 8, i % 60)));
                center.add(request("last", at(2024, 3, 5, 8, 30)),
                           [done](std::optional<QString> error) { done(!error); });
            });
        });
        QVERIFY(kept);
        QTest::qWait(100); // what follows the burst's write is over
        // Taken only after the pause, because the counters include the centre's thread and late
        // work of the burst would be charged to the change.
        const auto before = IoCounts::ofThisProcess();
        if (!before)
            QSKIP("The system does not count a process's reads and writes.");
        if (change == QLatin1String("add"))
            QCOMPARE(added(center, request("new", at(2024, 3, 7, 9, 0))), std::nullopt);
        else if (change == QLatin1String("replace"))
            QCOMPARE(added(center, request("1000", at(2024, 3, 7, 9, 0))), std::nullopt);
        // A removal has no completion to wait for, so the badge call after it, which has one,
        // marks its end.
        if (change == QLatin1String("remove"))
            center.removePendingNotificationRequests({QStringLiteral("1000")});
        // After the removal, and the same badge changes nothing.
        waitFor<bool>(
            [&](auto done) { center.setBadgeCount(change == QLatin1String("badge") ? 5 : 0, [done] { done(true); }); });
        QTest::qWait(100); // and what follows the write, the look of the centre's watch
        // Unwrapped without a check, since a system without these counters has left the test
        // above.
        const auto after = IoCounts::ofThisProcess().value();
        // 2,000 requests take more than 1 MB.
        constexpr qint64 bound = 64 * 1024;
        // The limit of 64 KB leaves room for what a single change needs, yet is a small part of
        // the megabyte a full rewrite would take.
        QVERIFY2(after.written - before->written < bound, qPrintable(QString::number(after.written - before->written)));
        QVERIFY2(after.read - before->read < bound, qPrintable(QString::number(after.read - before->read)));
        // Starting from 2,002, an add gives 2,003 and a removal 2,001. Replacing keeps the number,
        // and so does the badge.
        QCOMPARE(pendingOf(center).size(),
                 change == QLatin1String("add")          ? 2003
                     : change == QLatin1String("remove") ? 2001
                                                         : 2002);
    }

    void authorizationIsAskedOnceAndKept_data()
    {
        QTest::addColumn<bool>("deny");
        QTest::newRow("granted") << false;
        QTest::newRow("denied") << true;
    }
    // The switch is turned the other way between the two centres. In the row "granted" the first
    // question is asked without it and the second with it set, and the second must still be
    // answered yes.
    void authorizationIsAskedOnceAndKept()
    {
        QFETCH(bool, deny);
        if (deny)
            qputenv("ZORIM_NOTIFICATIONS_DENY", "1");
        {
            UserNotificationCenter center;
            QCOMPARE(authorize(center), !deny);
        }
        // The answer stays, whatever the switch says at the next question.
        deny ? qunsetenv("ZORIM_NOTIFICATIONS_DENY") : qputenv("ZORIM_NOTIFICATIONS_DENY", "1");
        UserNotificationCenter reopened;
        QCOMPARE(authorize(reopened), !deny);
        // The row "granted" leaves the switch set, which would deny authorization in the tests
        // that follow.
        qunsetenv("ZORIM_NOTIFICATIONS_DENY");
    }

    void badgeIsKept()
    {
        {
            UserNotificationCenter center;
            // The completion takes no argument, so it is wrapped to give waitFor a value. Waiting
            // matters here, as the count is read on the next line.
            waitFor<bool>([&](auto done) { center.setBadgeCount(4, [done] { done(true); }); });
            QCOMPARE(center.badgeCount(), 4);
        }
        UserNotificationCenter reopened;
        QCOMPARE(reopened.badgeCount(), 4);
    }

    void dueRequestsReachTheDelegateOnTheCentreThread()
    {
        UserNotificationCenter center;
        auto delegate = std::make_shared<RecordingDelegate>(PresentationOption::banner | PresentationOption::sound);
        center.setDelegate(delegate);
        // Set before the adds, because a trigger is aimed when it is added. By the real clock
        // these days of 2024 are long past and would get no next date.
        center.setClock([] { return march1; });
        added(center, request("once", at(2024, 3, 2, 8, 30)));
        added(center, request("daily", DateComponents{{}, {}, {}, 9, 0, {}}, true));
        added(center, request("later", at(2024, 3, 9, 8, 30)));

        // Less than a day after both were due.
        const QDateTime due(QDate(2024, 3, 2), QTime(10, 0), Qt::LocalTime);
        // At 10:00 on March 2 the request for 8:30 is an hour and a half late and the daily one
        // for 9:00 an hour, so both are delivered. The one for March 9 stays.
        center.setClock([due] { return due; });
        QTRY_COMPARE(delegate->presented().size(), 2);
        QCOMPARE(delegate->presented().at(0).request.identifier, QStringLiteral("once"));
        // The date of a delivery is what the centre's clock shows at that moment, 10:00, and not
        // the 8:30 the request was set for.
        QCOMPARE(delegate->presented().at(0).date, due);
        // The delegate is called on the centre's named thread and never on the caller's, so a
        // delegate has to be ready for calls from there.
        for (QThread* thread : delegate->threads()) {
            QVERIFY(thread != QThread::currentThread());
            QCOMPARE(thread->objectName(), QStringLiteral("UserNotificationCenter"));
        }
        // A fixed date fires once; a daily one stays for its next day.
        QCOMPARE(identifiers(pendingOf(center)), QStringList({"daily", "later"}));
    }

    // The app holds posted notifications and delivered ones in one program: each is its own type.
    void aDeliveredNotificationCanBePostedOn()
    {
        UserNotificationCenter center;
        auto delegate = std::make_shared<RecordingDelegate>();
        center.setDelegate(delegate);
        center.setClock([] { return march1; });
        added(center, request("once", at(2024, 3, 1, 12, 1)));
        // Noon plus 120 seconds is 12:02, one minute after the request is due.
        const QDateTime due = march1.addSecs(120);
        center.setClock([due] { return due; });
        QTRY_COMPARE(delegate->presented().size(), 1);

        QList<Notification> posted;
        auto& notificationCenter = NotificationCenter::defaultCenter();
        // The observer writes to a local list while the default centre outlives this test, so it
        // is registered under this object and removed again before the test returns.
        notificationCenter.addObserver(
            QStringLiteral("Delivered"), nullptr, [&](const Notification& each) { posted << each; }, this);
        for (const DeliveredNotification& delivered : delegate->presented())
            notificationCenter.post({QStringLiteral("Delivered"),
                                     &center,
                                     {{QStringLiteral("identifier"), delivered.request.identifier},
                                      {QStringLiteral("date"), delivered.date}}});
        notificationCenter.removeObservers(this);

        // Read without waiting: the observer has already been called when post returns.
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.at(0).userInfo.value(QStringLiteral("identifier")).toString(), QStringLiteral("once"));
        QCOMPARE(posted.at(0).userInfo.value(QStringLiteral("date")).toDateTime(), due);
    }

    void aRequestThatMatchesNoLaterDateStaysWithoutFiring()
    {
        UserNotificationCenter center;
        auto delegate = std::make_shared<RecordingDelegate>();
        center.setDelegate(delegate);
        center.setClock([] { return march1; });
        // February 1 lies before the clock's March 1, so there is no next date. The request is
        // accepted all the same and remains on the list.
        added(center, request("past", at(2024, 2, 1, 8, 0)));
        // Its delivery proves that the centre has looked through the due requests, so "past" was
        // not merely waiting for its turn.
        added(center, request("soon", at(2024, 3, 1, 12, 1)));
        center.setClock([] { return march1.addSecs(120); });
        QTRY_COMPARE(delegate->presented().size(), 1);
        QCOMPARE(identifiers(pendingOf(center)), QStringList({"past"}));
    }

    // The delivery agent or another start of the program may add to the record.
    void aRequestKeptByAnotherProgramIsDelivered()
    {
        UserNotificationCenter center;
        auto delegate = std::make_shared<RecordingDelegate>();
        center.setDelegate(delegate);
        // Makes sure the centre is up and has found an empty record before the entry appears, so
        // that it has to notice the change by itself.
        QVERIFY(pendingOf(center).isEmpty());
        const QDateTime now = QDateTime::currentDateTime();
        // Written past the centre, with the present as its stored next date. That date decides the
        // delivery, not the March 2024 of the trigger, which is long over.
        QVERIFY(NotificationRecord().add({request("elsewhere", at(2024, 3, 5, 8, 30), false), now}));
        QTRY_COMPARE(delegate->presented().size(), 1);
        QCOMPARE(delegate->presented().first().request.identifier, QStringLiteral("elsewhere"));
    }

    // The machine was off or asleep: the app follows the rule the agent follows.
    void lateRequestsAreDeliveredWithinADay_data()
    {
        QTest::addColumn<qint64>("lateSeconds");
        QTest::addColumn<int>("delivered");
        QTest::newRow("two hours late") << qint64(2 * 3600) << 1;
        // The limit lies between the rows: 7,200 seconds are less than the 86,400 of a day,
        // 172,800 are more.
        QTest::newRow("two days late") << qint64(2 * 24 * 3600) << 0;
    }
    void lateRequestsAreDeliveredWithinADay()
    {
        QFETCH(qint64, lateSeconds);
        QFETCH(int, delivered);
        UserNotificationCenter center;
        auto delegate = std::make_shared<RecordingDelegate>();
        center.setDelegate(delegate);
        QVERIFY(pendingOf(center).isEmpty());
        const QDateTime due = QDateTime::currentDateTime().addSecs(-lateSeconds);
        // The lateness is counted from the stored date. The trigger's own day in February 2024 is
        // the same for both rows and plays no part.
        QVERIFY(NotificationRecord().add({request("late", at(2024, 2, 1, 8, 0), false), due}));
        // Asked on the centre's thread, so the delivery has ended once it is empty.
        QTRY_VERIFY(pendingOf(center).isEmpty());
        // A request that is too late leaves the record as well, but the delegate never hears of
        // it.
        QCOMPARE(delegate->presented().size(), delivered);
    }

private:
    std::unique_ptr<TemporaryHome> m_home;
};

// Runs the tests with an application object that has an event loop but no windows, so no display
// is needed.
QTEST_GUILESS_MAIN(LocalNotificationsTests)
#include "LocalNotificationsTests.moc"
