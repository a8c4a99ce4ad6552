/*
 * Runs a ZorimWatchConnection over a WatchSession whose socket lies in a temporary home, with a
 * WatchPeer at the other end playing the watch. Commands given to the connection reach the peer as
 * messages or user infos, and requests sent by the peer come back as replies built from a fake
 * repository. That repository is handed over through setWatchDependency, so tests vary the order
 * of pairing, sending and setting it. Delivery is asynchronous: arrivals are awaited with the QTRY
 * macros, and some tests send something later to show that nothing came before it.
 */
#include "LogCapture.h"
#include "Data/ZorimWatchConnection.h"
#include "Data/ZorimWatchDependencyProtocol.h"
#include "TemporaryHome.h"
#include "WatchPeer.h"

#include <QJsonDocument>
#include <QMutex>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>

using Platform::WatchPeer;
using Platform::WatchSession;
using Command = ZorimWatchConnection::Command;
using Message = QVariantMap;

namespace {

// The ids are made once per run, so expected messages encoded from these two compare equal to what
// the connection encodes from the fake's lists.
const WatchTodoModel milk{QUuid::createUuid(), false, WatchTodoModel::TodoType::today, QStringLiteral("milk")};
const WatchTodoModel book{QUuid::createUuid(), true, WatchTodoModel::TodoType::someday, QStringLiteral("book")};

// Stands in for the phone's storage. A null list means it could not be read, which the connection
// has to treat differently from an empty one. One test sends commands from worker threads, so the
// lists are read under the mutex and shows is atomic.
class FakeRepository : public ZorimWatchDependencyRepositoryProtocol
{
public:
    bool showsSomedayTodoUpside() const override { return shows; }
    std::optional<QList<WatchTodoModel>> todayTodoList() override
    {
        QMutexLocker lock(&mutex);
        return today;
    }
    std::optional<QList<WatchTodoModel>> somedayTodoList() override
    {
        QMutexLocker lock(&mutex);
        return someday;
    }
    // Records the to-do before answering, so updates also holds one that is then reported as not
    // stored. There is no co_await while the lock is held, so it is released on the thread that
    // took it.
    QCoro::Task<bool> updateTodo(WatchTodoModel todoModel) override
    {
        QMutexLocker lock(&mutex);
        updates.append(todoModel);
        co_return storesUpdates;
    }

    std::atomic_bool shows = false;
    QMutex mutex;
    std::optional<QList<WatchTodoModel>> today = QList<WatchTodoModel>{milk};
    std::optional<QList<WatchTodoModel>> someday = QList<WatchTodoModel>{book};
    QList<WatchTodoModel> updates;
    bool storesUpdates = true;
};

class FakeDependency : public ZorimWatchDependencyProtocol
{
public:
    // Hands out the same object each time, so a test can change fake's lists after
    // setWatchDependency and the connection reads the changed ones.
    std::shared_ptr<ZorimWatchDependencyRepositoryProtocol> repository() const override { return fake; }
    std::shared_ptr<FakeRepository> fake = std::make_shared<FakeRepository>();
};

Message listMessage(Command command, const QString& key, const QList<WatchTodoModel>& list)
{
    return {{"command", ZorimWatchConnection::rawValue(command)}, {key, WatchTodoModel::encodeList(list)}};
}

} // namespace

// The data-driven tests keep a Command in a QTest column and fetch it back, which needs its
// metatype.
Q_DECLARE_METATYPE(Command)

class ZorimWatchConnectionTests : public QObject
{
    Q_OBJECT

private slots:
    // Gives each test a fresh socket, session, connection, fake and peer. The final wait means a
    // test body starts on an activated session, though with no watch connected yet; pairWatch does
    // that.
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_session = std::make_shared<WatchSession>(m_home->filePath("watch.sock"));
        m_connection = ZorimWatchConnection::create(m_session);
        m_dependency = std::make_shared<FakeDependency>();
        m_watch = std::make_unique<WatchPeer>();
        QTRY_COMPARE(m_session->activationState(), WatchSession::ActivationState::activated);
    }
    // The peer goes before the session it is connected to, and the temporary home goes last
    // because the session's socket path lies inside it. The dependency is left for the next init
    // to replace.
    void cleanup()
    {
        m_watch.reset();
        m_connection.reset();
        m_session.reset();
        m_home.reset();
    }

    void unsupportedDeviceNeverActivates()
    {
        auto session = std::make_shared<WatchSession>(m_home->filePath("other.sock"), false);
        auto connection = ZorimWatchConnection::create(session);
        QVERIFY(!connection->isActivated());
        QCOMPARE(session->activationState(), WatchSession::ActivationState::notActivated);
    }

    // In the first row no peer is connected at all; in the second it is connected but reports the
    // watch app as missing.
    void commandsAreDroppedUnlessTheWatchCanTakeThem_data()
    {
        QTest::addColumn<bool>("paired");
        QTest::newRow("no paired watch") << false;
        QTest::newRow("watch app not installed") << true;
    }
    void commandsAreDroppedUnlessTheWatchCanTakeThem()
    {
        QFETCH(bool, paired);
        if (paired)
            pairWatch(false, true);
        // Sent before there is a dependency. Unlike in commandsWaitForTheDependency the session
        // cannot send at this moment, so the command must be lost and not kept for later.
        m_connection->sendCommand(Command::updateTodayTodoList); // not queued either
        m_connection->setWatchDependency(m_dependency);
        m_connection->sendCommand(Command::updateSomedayTodoList);
        QVERIFY(!m_connection->isActivated());

        if (paired)
            m_watch->setState(true, true);
        else
            pairWatch(true, true);
        QTRY_VERIFY(m_connection->isActivated());
        // Setting the dependency sends what is queued, so a command wrongly kept would go out
        // here, ahead of the marker. Once the marker has arrived, an empty message list shows that
        // nothing was kept.
        m_connection->setWatchDependency(m_dependency);
        m_session->transferUserInfo({{"marker", true}});
        QTRY_COMPARE(m_watch->receivedUserInfos().size(), 1);
        QVERIFY(m_watch->receivedMessages().isEmpty());
    }

    void commandsWaitForTheDependency()
    {
        pairWatch(true, true);
        // Four commands give three messages: updateTodo has nothing to push, the repeated today
        // command is not merged with the first, and the order of sending is kept.
        for (Command command : {Command::updateTodayTodoList, Command::updateTodo, Command::updateTodayTodoList,
                                Command::updateSomedayTodoList})
            m_connection->sendCommand(command);
        m_connection->setWatchDependency(m_dependency);
        const QList<Message> expected{
            listMessage(Command::updateTodayTodoList, "todayTodoList", {milk}),
            listMessage(Command::updateTodayTodoList, "todayTodoList", {milk}),
            listMessage(Command::updateSomedayTodoList, "somedayTodoList", {book}),
        };
        QTRY_COMPARE(m_watch->receivedMessages(), expected);
    }

    void queueStaysWhileTheSessionCannotSend()
    {
        pairWatch(true, true);
        m_connection->sendCommand(Command::updateTodayTodoList);
        m_watch->setState(false, true);
        QTRY_VERIFY(!m_connection->isActivated());
        // Setting the dependency while the watch app is missing must neither send the queued
        // command nor throw it away. It is expected once, after the dependency is set again on a
        // session that can send.
        m_connection->setWatchDependency(m_dependency);

        m_watch->setState(true, true);
        QTRY_VERIFY(m_connection->isActivated());
        QVERIFY(m_watch->receivedMessages().isEmpty());
        m_connection->setWatchDependency(m_dependency);
        QTRY_COMPARE(m_watch->receivedMessages().size(), 1);
    }

    void pushesByCommand_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<Command>("command");
        QTest::addColumn<Message>("expected");
        // Each command is tried both ways: a reachable watch gets a message, an unreachable one
        // gets the same content as user info. Four commands times two gives eight rows.
        for (bool reachable : {true, false}) {
            const char* how = reachable ? "message" : "user info";
            QTest::addRow("today, %s", how) << reachable << Command::updateTodayTodoList
                                            << listMessage(Command::updateTodayTodoList, "todayTodoList", {milk});
            QTest::addRow("someday, %s", how) << reachable << Command::updateSomedayTodoList
                                              << listMessage(Command::updateSomedayTodoList, "somedayTodoList", {book});
            QTest::addRow("all, %s", how) << reachable << Command::fetchTodoList << fullListMessage();
            QTest::addRow("pin, %s", how)
                << reachable << Command::updateShowsSomedayTodoUpside
                << Message{{"command", "updateShowsSomedayTodoUpside"}, {"showsSomedayTodoUpside", false}};
        }
    }
    void pushesByCommand()
    {
        QFETCH(bool, reachable);
        QFETCH(Command, command);
        QFETCH(Message, expected);
        pairWatch(true, reachable);
        m_connection->setWatchDependency(m_dependency);
        m_connection->sendCommand(command);
        if (reachable) {
            QTRY_COMPARE(m_watch->receivedMessages(), QList<Message>{expected});
        } else {
            QTRY_COMPARE(m_watch->receivedUserInfos(), QList<Message>{expected});
            QVERIFY(m_watch->receivedMessages().isEmpty());
        }
    }

    void listsThatCannotBeReadAreNotPushed()
    {
        pairWatch(true, true);
        // Today cannot be read, so its own command sends nothing and the full list leaves its key
        // out. Someday is merely empty and is sent as \"[]\". Three commands therefore give two
        // messages.
        m_dependency->fake->today = std::nullopt;
        m_dependency->fake->someday = QList<WatchTodoModel>();
        m_connection->setWatchDependency(m_dependency);
        m_connection->sendCommand(Command::updateTodayTodoList);
        m_connection->sendCommand(Command::updateSomedayTodoList);
        m_connection->sendCommand(Command::fetchTodoList);
        const QList<Message> expected{
            listMessage(Command::updateSomedayTodoList, "somedayTodoList", {}),
            {{"command", "fetchTodoList"}, {"showsSomedayTodoUpside", false}, {"somedayTodoList", QByteArray("[]")}},
        };
        QTRY_COMPARE(m_watch->receivedMessages(), expected);
    }

    // The setting is sent only when it differs from the last one pushed by its own command. Here
    // five commands give three messages: the full list, then true, then false, with both repeats
    // dropped. Had the full list counted as a push of true, the first setting command would have
    // been dropped as well.
    void pinSettingIsPushedWhenItChanges()
    {
        pairWatch(true, true);
        m_connection->setWatchDependency(m_dependency);
        m_dependency->fake->shows = true;
        m_connection->sendCommand(Command::fetchTodoList); // carries the setting, does not count
        m_connection->sendCommand(Command::updateShowsSomedayTodoUpside);
        m_connection->sendCommand(Command::updateShowsSomedayTodoUpside);
        m_dependency->fake->shows = false;
        m_connection->sendCommand(Command::updateShowsSomedayTodoUpside);
        m_connection->sendCommand(Command::updateShowsSomedayTodoUpside);
        QTRY_COMPARE(m_watch->receivedMessages().size(), 3);
        const auto messages = m_watch->receivedMessages();
        QCOMPARE(messages.at(1).value("showsSomedayTodoUpside"), QVariant(true));
        QCOMPARE(messages.at(2).value("showsSomedayTodoUpside"), QVariant(false));
    }

    void watchRequests_data()
    {
        QTest::addColumn<bool>("withDependency");
        QTest::addColumn<Message>("request");
        QTest::addColumn<Message>("reply");
        const Message accepted{{"updateResult", true}};
        const Message refused{{"updateResult", false}};
        const auto update = [](const QVariant& record) {
            return Message{{"command", "updateTodo"}, {"todoForUpdate", record}};
        };
        // toJson gives a QByteArray, and the record has to arrive as one: the row \"update as
        // text\" sends the same JSON as a QString and is refused.
        const QVariant done = QJsonDocument(WatchTodoModel{milk.id, true, milk.type, milk.todo}.toJson()).toJson();
        QTest::newRow("lists") << true << Message{{"command", "fetchTodoList"}} << fullListMessage();
        // Without a dependency a request for lists gets an empty reply, while an update gets an
        // explicit false.
        QTest::newRow("lists, no dependency") << false << Message{{"command", "fetchTodoList"}} << Message();
        QTest::newRow("update") << true << update(done) << accepted;
        QTest::newRow("update, no dependency") << false << update(done) << refused;
        QByteArray later = done.toByteArray();
        // Changes the encoded list type to a value that is not a known one. The to-do's text is
        // \"milk\", so only the type matches the quoted word.
        later.replace("\"today\"", "\"later\"");
        QTest::newRow("update of unknown list") << true << update(later) << refused;
        QTest::newRow("update as text") << true << update(done.toString()) << refused;
        QTest::newRow("update without record") << true << Message{{"command", "updateTodo"}} << refused;
        QTest::newRow("push command") << true << Message{{"command", "updateTodayTodoList"}} << Message();
    }
    void watchRequests()
    {
        QFETCH(bool, withDependency);
        QFETCH(Message, request);
        QFETCH(Message, reply);
        pairWatch(true, true);
        if (withDependency)
            m_connection->setWatchDependency(m_dependency);
        QCOMPARE(ask(request), reply);
        // An empty reply has no updateResult, and an invalid QVariant converts to false, so those
        // rows also expect that nothing reached the repository.
        const bool stored = reply.value("updateResult").toBool();
        QCOMPARE(m_dependency->fake->updates.size(), stored ? 1 : 0);
        if (stored)
            QVERIFY(m_dependency->fake->updates.first().completed);
    }

    // A request that is no command is not answered. The link answers in order, so once the
    // request sent after it has its reply, the first would have had its own.
    void requestsThatAreNoCommandGetNoReply_data()
    {
        QTest::addColumn<Message>("request");
        const QVariant done = QJsonDocument(WatchTodoModel{milk.id, true, milk.type, milk.todo}.toJson()).toJson();
        QTest::newRow("unknown command") << Message{{"command", "formatDisk"}};
        QTest::newRow("command not text") << Message{{"command", true}};
        QTest::newRow("no command") << Message{{"todoForUpdate", done}};
    }
    void requestsThatAreNoCommandGetNoReply()
    {
        QFETCH(Message, request);
        pairWatch(true, true);
        m_connection->setWatchDependency(m_dependency);
        // Being left unanswered must not show up as a failed reply either, so both the callback
        // and this signal have to stay silent.
        QSignalSpy failed(m_watch.get(), &WatchPeer::replyFailed);
        bool replied = false;
        m_watch->sendMessage(request, [&replied](const Message&) { replied = true; });
        QCOMPARE(ask({{"command", "updateTodayTodoList"}}), Message());
        QVERIFY(!replied);
        QCOMPARE(failed.count(), 0);
        QVERIFY(m_dependency->fake->updates.isEmpty());
    }

    // A to-do of 13 MB makes a list longer than a frame may be once it is encoded.
    void listLongerThanTheLinkCarriesIsRefusedNotSent_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("pushed as a message") << true;
        QTest::newRow("pushed as user info") << false;
    }
    void listLongerThanTheLinkCarriesIsRefusedNotSent()
    {
        QFETCH(bool, reachable);
        makeTodayLongerThanTheLink();
        pairWatch(true, reachable);
        m_connection->setWatchDependency(m_dependency);
        // Has to exist before the command is sent, or the critical line could be missed.
        LogCapture log;
        m_connection->sendCommand(Command::updateTodayTodoList);
        QTRY_VERIFY(std::any_of(log.lines().cbegin(), log.lines().cend(), [](const LogCapture::Line& line) {
            return line.type == QtCriticalMsg && line.category == QLatin1String("ZORIM_default");
        }));
        // A short list sent after the refusal shows that the link still works. The count of one
        // also shows that the long list never arrived.
        m_connection->sendCommand(Command::updateSomedayTodoList);
        if (reachable)
            QTRY_COMPARE(m_watch->receivedMessages().size(), 1);
        else
            QTRY_COMPARE(m_watch->receivedUserInfos().size(), 1);
        QVERIFY(m_watch->isConnected());
    }

    // When the watch asks for the lists itself, a reply that is too long has to reach it as
    // replyFailed and not as an empty reply, which would look like a phone without a dependency.
    // The link must stay up.
    void requestForListsLongerThanTheLinkCarriesFails()
    {
        makeTodayLongerThanTheLink();
        pairWatch(true, true);
        m_connection->setWatchDependency(m_dependency);
        QSignalSpy failed(m_watch.get(), &WatchPeer::replyFailed);
        bool replied = false;
        m_watch->sendMessage({{"command", "fetchTodoList"}}, [&replied](const Message&) { replied = true; });
        // Encoding megabytes to find they do not fit takes seconds on a slow or busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 60000);
        QVERIFY(!replied);
        QVERIFY(m_watch->isConnected());
    }

    void updateThatWasNotStoredIsRefused()
    {
        pairWatch(true, true);
        m_connection->setWatchDependency(m_dependency);
        // The record is valid and reaches the repository, so the false in the reply can only come
        // from updateTodo's own result.
        m_dependency->fake->storesUpdates = false;
        const Message request{{"command", "updateTodo"}, {"todoForUpdate", QJsonDocument(milk.toJson()).toJson()}};
        QCOMPARE(ask(request), (Message{{"updateResult", false}}));
    }

    void requestBeforeTheDependencyIsAnsweredLater()
    {
        pairWatch(true, true);
        // The empty reply is not the end of this request: the full lists follow as a message once
        // the dependency is set. The refused update leaves nothing behind, so that message is the
        // only one expected.
        QCOMPARE(ask({{"command", "fetchTodoList"}}), Message());
        QCOMPARE(ask({{"command", "updateTodo"}}), (Message{{"updateResult", false}}));
        m_connection->setWatchDependency(m_dependency);
        QTRY_COMPARE(m_watch->receivedMessages(), QList<Message>{fullListMessage()});
    }

    // Sends from eight threads while the dependency is being set, so some commands may be queued
    // and others sent directly. None may be lost or doubled on the way: 8 times 50 gives 400 list
    // messages. The setting stays false throughout, so its 400 commands give one message.
    void commandsFromManyThreadsAreEachSentOnce()
    {
        pairWatch(true, true);
        constexpr int threads = 8;
        constexpr int commandsPerThread = 50;
        std::atomic_int started = 0;
        QList<QThread*> workers;
        for (int i = 0; i < threads; ++i) {
            workers.append(QThread::create([this, &started] {
                ++started;
                for (int n = 0; n < commandsPerThread; ++n) {
                    m_connection->sendCommand(Command::updateTodayTodoList);
                    m_connection->sendCommand(Command::updateShowsSomedayTodoUpside);
                }
            }));
            workers.last()->start();
        }
        // Holds back until at least five of the eight workers run, so that setting the dependency
        // can overlap with their commands.
        QTRY_VERIFY(started > threads / 2);
        m_connection->setWatchDependency(m_dependency);
        for (QThread* worker : workers) {
            // Blocks the test thread without running its event loop, so sendCommand must be able
            // to return without that thread's help, or the wait times out.
            QVERIFY(worker->wait(60000));
            delete worker;
        }
        // Sends whatever may still be queued now that no worker can add more.
        m_connection->setWatchDependency(m_dependency);
        const auto countOf = [this](const QString& command) {
            int count = 0;
            for (const Message& message : m_watch->receivedMessages())
                count += message.value("command") == command;
            return count;
        };
        QTRY_COMPARE(countOf("updateTodayTodoList"), threads * commandsPerThread);
        QTRY_COMPARE(countOf("updateShowsSomedayTodoUpside"), 1);
    }

private:
    // The text is 13 * 1024 * 1024 = 13631488 characters. Call it before the command or request
    // that reads the list; someday keeps its short list, so it can still be sent afterwards.
    void makeTodayLongerThanTheLink()
    {
        QMutexLocker lock(&m_dependency->fake->mutex);
        m_dependency->fake->today = QList<WatchTodoModel>{
            {QUuid::createUuid(), false, WatchTodoModel::TodoType::today, QString(13 * 1024 * 1024, QLatin1Char('x'))}};
    }

    // What fetchTodoList yields while the fake has its default lists and setting. A QVariantMap is
    // ordered by key, so the order written here does not matter when comparing.
    static Message fullListMessage()
    {
        return {{"command", "fetchTodoList"},
                {"showsSomedayTodoUpside", false},
                {"somedayTodoList", WatchTodoModel::encodeList({book})},
                {"todayTodoList", WatchTodoModel::encodeList({milk})}};
    }

    // Connects the peer and waits until the session has taken in all three states. Without the
    // waits a command could be judged by the old state and be dropped or take the other route.
    void pairWatch(bool installed, bool reachable)
    {
        QVERIFY(m_watch->connectToPhone(m_session->socketPath(), installed, reachable));
        QTRY_VERIFY(m_session->isPaired());
        QTRY_COMPARE(m_session->isWatchAppInstalled(), installed);
        QTRY_COMPARE(m_session->isReachable(), reachable);
    }

    // Sends a request as the watch and runs the event loop until its reply is there. Use it only
    // where a reply is due; requests left unanswered are sent directly in the tests.
    Message ask(const Message& request)
    {
        std::optional<Message> reply;
        m_watch->sendMessage(request, [&reply](const Message& answer) { reply = answer; });
        // On failure QTRY_VERIFY returns without a value, which a function returning Message does
        // not allow, so it sits in a lambda of its own.
        [&] { QTRY_VERIFY(reply.has_value()); }();
        // An empty Message is a proper reply in several tests, so a missing one is turned into
        // something that cannot equal it.
        return reply.value_or(Message{{"no", "reply"}});
    }

    std::unique_ptr<TemporaryHome> m_home;
    std::shared_ptr<WatchSession> m_session;
    std::shared_ptr<ZorimWatchConnection> m_connection;
    std::shared_ptr<FakeDependency> m_dependency;
    std::unique_ptr<WatchPeer> m_watch;
};

QTEST_MAIN(ZorimWatchConnectionTests)
#include "ZorimWatchConnectionTests.moc"
