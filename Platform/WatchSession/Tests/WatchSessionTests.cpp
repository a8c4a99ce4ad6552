#include "TemporaryHome.h"
#include "WatchPeer.h"
#include "WatchSession.h"
#include "WatchSessionDelegate.h"

#include <QMutex>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using Platform::WatchPeer;
using Platform::WatchSession;
using ActivationState = WatchSession::ActivationState;

namespace {

// Records what the session tells it; the session calls it on its own thread.
class RecordingDelegate : public Platform::WatchSessionDelegate
{
public:
    void sessionActivationDidComplete(WatchSession&, ActivationState state,
                                      const std::optional<QString>& error) override
    {
        record(QStringLiteral("activation %1%2").arg(int(state)).arg(error ? QStringLiteral(" error") : QString()));
    }
    void sessionDidBecomeInactive(WatchSession&) override { record(QStringLiteral("inactive")); }
    void sessionDidDeactivate(WatchSession&) override { record(QStringLiteral("deactivate")); }
    void sessionWatchStateDidChange(WatchSession&) override { record(QStringLiteral("watchState")); }
    void sessionDidReceiveMessage(WatchSession&, const WatchSession::Message& message) override
    {
        record(QStringLiteral("message"), message);
    }
    void sessionDidReceiveMessage(WatchSession&, const WatchSession::Message& message,
                                  WatchSession::ReplyHandler reply) override
    {
        record(QStringLiteral("message with reply"), message);
        std::function<WatchSession::Message()> answer;
        {
            QMutexLocker lock(&m_mutex);
            answer = m_answer;
        }
        reply(answer ? answer() : WatchSession::Message{{"echo", message.value("text")}});
        reply({{"second", true}}); // only the first reply counts
    }
    // What the delegate answers instead of an echo; set before the watch asks.
    void setAnswer(std::function<WatchSession::Message()> answer)
    {
        QMutexLocker lock(&m_mutex);
        m_answer = std::move(answer);
    }
    void sessionDidReceiveUserInfo(WatchSession&, const WatchSession::Message& userInfo) override
    {
        record(QStringLiteral("userInfo"), userInfo);
    }

    QStringList events() const
    {
        QMutexLocker lock(&m_mutex);
        return m_events;
    }
    QList<QVariantMap> payloads() const
    {
        QMutexLocker lock(&m_mutex);
        return m_payloads;
    }
    bool calledOffMainThread() const
    {
        QMutexLocker lock(&m_mutex);
        return m_offMainThread;
    }

private:
    void record(const QString& event, const QVariantMap& payload = {})
    {
        QMutexLocker lock(&m_mutex);
        m_events.append(event);
        if (!payload.isEmpty())
            m_payloads.append(payload);
        m_offMainThread = m_offMainThread && QThread::currentThread() != qApp->thread();
    }

    std::function<WatchSession::Message()> m_answer;
    mutable QMutex m_mutex;
    QStringList m_events;
    QList<QVariantMap> m_payloads;
    bool m_offMainThread = true;
};

// More than a frame may hold once its bytes are written as base64.
const QByteArray longerThanTheLink(13 * 1024 * 1024, 'x');

QByteArray rawFrame(const QByteArray& body)
{
    QByteArray frame(4, 0);
    frame[2] = char(body.size() >> 8);
    frame[3] = char(body.size());
    return frame + body;
}

// Waits until everything posted to the session before has run.
void drain(WatchSession& session)
{
    std::atomic_bool done = false;
    session.sendMessage({}, {}, [&done](const QString&) { done = true; });
    QTRY_VERIFY(done);
}

} // namespace

class WatchSessionTests : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_delegate = std::make_shared<RecordingDelegate>();
        m_session = std::make_unique<WatchSession>(m_home->filePath("group/watch.sock"));
        m_session->setDelegate(m_delegate);
    }
    void cleanup()
    {
        m_session.reset();
        m_delegate.reset();
        m_home.reset();
    }

    void unsupportedSessionNeverActivates()
    {
        WatchSession session(m_home->filePath("other.sock"), false);
        session.setDelegate(m_delegate);
        session.activate();
        drain(session);
        QCOMPARE(session.activationState(), ActivationState::notActivated);
        QVERIFY(m_delegate->events().isEmpty());
    }

    void activationIsReportedOnTheSessionThread()
    {
        QCOMPARE(m_session->activationState(), ActivationState::notActivated);
        m_session->activate();
        QTRY_COMPARE(m_delegate->events(), QStringList{"activation 2"});
        QCOMPARE(m_session->activationState(), ActivationState::activated);
        QVERIFY(!m_session->isPaired());
        QVERIFY(m_delegate->calledOffMainThread());
    }

    void pairedWatchReportsItsState_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("installed, reachable") << true << true;
        QTest::newRow("installed, in background") << true << false;
        QTest::newRow("app not installed") << false << false;
    }
    void pairedWatchReportsItsState()
    {
        QFETCH(bool, installed);
        QFETCH(bool, reachable);
        WatchPeer watch;
        activateWith(watch, installed, reachable);
        QCOMPARE(m_session->isWatchAppInstalled(), installed);
        QCOMPARE(m_session->isReachable(), reachable);
        QTRY_VERIFY(m_delegate->events().contains("watchState"));

        watch.disconnectFromPhone();
        QTRY_VERIFY(!m_session->isPaired());
        QVERIFY(!m_session->isWatchAppInstalled());
        QVERIFY(!m_session->isReachable());
    }

    void messagesCarryPropertyListValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text") << QVariant(QStringLiteral("할 일"));
        QTest::newRow("bool") << QVariant(true);
        QTest::newRow("integer") << QVariant(qint64(-42));
        QTest::newRow("double") << QVariant(2.5);
        QTest::newRow("data") << QVariant(QByteArray("[{\"id\":1}]\x00\xff", 12));
        QTest::newRow("list") << QVariant(QVariantList{QStringLiteral("a"), false});
        QTest::newRow("dictionary") << QVariant(QVariantMap{{"inner", QByteArray("x")}});
    }
    void messagesCarryPropertyListValues()
    {
        QFETCH(QVariant, value);
        WatchPeer watch;
        activateWith(watch, true, true);
        m_session->sendMessage({{"value", value}});
        QTRY_COMPARE(watch.receivedMessages().size(), 1);
        QCOMPARE(watch.receivedMessages().first().value("value"), value);
    }

    void messageToReachableWatchGetsItsReply()
    {
        WatchPeer watch;
        watch.setReplyProvider([](const QVariantMap& message) {
            return QVariantMap{{"updateResult", message.value("command") == "ping"}};
        });
        activateWith(watch, true, true);
        QVariantMap reply;
        bool onSessionThread = false;
        QMutex mutex;
        m_session->sendMessage({{"command", "ping"}}, [&](const QVariantMap& answer) {
            QMutexLocker lock(&mutex);
            onSessionThread = QThread::currentThread() != qApp->thread();
            reply = answer;
        });
        QTRY_VERIFY([&] {
            QMutexLocker lock(&mutex);
            return !reply.isEmpty();
        }());
        QCOMPARE(reply, (QVariantMap{{"updateResult", true}}));
        QVERIFY(onSessionThread);
    }

    void messageFailsWhenTheWatchCannotTakeIt_data()
    {
        QTest::addColumn<bool>("paired");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("no watch") << false << false << QVariant(1);
        QTest::newRow("not reachable") << true << false << QVariant(1);
        QTest::newRow("no property-list value") << true << true << QVariant(QPoint(1, 2));
        QTest::newRow("longer than the link carries") << true << true << QVariant(longerThanTheLink);
    }
    void messageFailsWhenTheWatchCannotTakeIt()
    {
        QFETCH(bool, paired);
        QFETCH(bool, reachable);
        QFETCH(QVariant, value);
        WatchPeer watch;
        if (paired) {
            activateWith(watch, true, reachable);
        } else {
            m_session->activate();
            QTRY_COMPARE(m_session->activationState(), ActivationState::activated);
        }
        std::atomic_bool failed = false;
        m_session->sendMessage({{"value", value}}, {}, [&failed](const QString&) { failed = true; });
        // A guard against a hang only: encoding a value longer than the link carries takes
        // more than five seconds on a loaded machine.
        QTRY_VERIFY_WITH_TIMEOUT(failed, 60000);
        QVERIFY(watch.receivedMessages().isEmpty());
        QCOMPARE(watch.isConnected(), paired);
    }

    void pendingReplyFailsWhenTheWatchGoes()
    {
        WatchPeer watch;
        watch.setReplyProvider([&watch](const QVariantMap&) {
            watch.disconnectFromPhone();
            return QVariantMap();
        });
        activateWith(watch, true, true);
        std::atomic_bool failed = false;
        std::atomic_bool replied = false;
        m_session->sendMessage(
            {{"command", "x"}}, [&replied](const QVariantMap&) { replied = true; },
            [&failed](const QString&) { failed = true; });
        QTRY_VERIFY(failed);
        QVERIFY(!replied);
    }

    void userInfoWaitsForTheWatchAndKeepsItsOrder()
    {
        m_session->activate();
        QVERIFY(m_session->transferUserInfo({{"n", 1}}));
        QVERIFY(m_session->transferUserInfo({{"n", 2}}));
        QVERIFY(!m_session->transferUserInfo({{"n", QVariant::fromValue(QPoint())}}));
        QVERIFY(!m_session->transferUserInfo({{"n", longerThanTheLink}}));
        QTRY_COMPARE(m_session->activationState(), ActivationState::activated);

        WatchPeer watch;
        QVERIFY(watch.connectToPhone(m_session->socketPath(), true, false));
        QTRY_COMPARE(watch.receivedUserInfos().size(), 2);
        QCOMPARE(watch.receivedUserInfos().at(0).value("n"), QVariant(qint64(1)));
        QCOMPARE(watch.receivedUserInfos().at(1).value("n"), QVariant(qint64(2)));
        m_session->transferUserInfo({{"n", 3}});
        QTRY_COMPARE(watch.receivedUserInfos().size(), 3);
    }

    void watchRequestsReachTheDelegate()
    {
        WatchPeer watch;
        activateWith(watch, true, true);
        QVariantMap reply;
        watch.sendMessage({{"text", "hi"}}, [&reply](const QVariantMap& answer) { reply = answer; });
        watch.sendMessage({{"text", "no reply wanted"}});
        watch.transferUserInfo({{"info", QByteArray("b")}});
        QTRY_COMPARE(reply, (QVariantMap{{"echo", "hi"}}));
        QTRY_VERIFY(m_delegate->events().contains("userInfo"));
        const QStringList events = m_delegate->events();
        QCOMPARE(events.count("message with reply"), 1);
        QCOMPARE(events.count("message"), 1);
        QCOMPARE(m_delegate->payloads().last(), (QVariantMap{{"info", QByteArray("b")}}));
    }

    // The watch waits for the answer to a request with an id, so it always gets one.
    void unreadableRequestIsAnsweredWithAFailure_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("payload not an object") << QByteArray(R"({"kind":"message","id":5,"payload":[1]})");
        QTest::newRow("null value") << QByteArray(R"({"kind":"message","id":5,"payload":{"a":null}})");
        QTest::newRow("bad data") << QByteArray(R"({"kind":"message","id":5,"payload":{"a":{"$data":"@@"}}})");
        QTest::newRow("text not UTF-8") << QByteArray(
            "{\"kind\":\"message\",\"id\":5,\"payload\":{\"a\":\"\xff\xfe\"}}");
    }
    void unreadableRequestIsAnsweredWithAFailure()
    {
        QFETCH(QByteArray, body);
        WatchPeer watch;
        QSignalSpy failed(&watch, &WatchPeer::replyFailed);
        activateWith(watch, true, true);
        watch.sendRawBytes(rawFrame(body));
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toLongLong(), 5);
        QVERIFY(!m_delegate->events().contains("message with reply"));
        QVERIFY(watch.isConnected());
    }

    void answerTheLinkCannotCarryBecomesAFailure_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("longer than the link carries") << QVariant(longerThanTheLink);
        QTest::newRow("no property-list value") << QVariant(QPoint(1, 2));
    }
    void answerTheLinkCannotCarryBecomesAFailure()
    {
        QFETCH(QVariant, value);
        m_delegate->setAnswer([value] { return WatchSession::Message{{"answer", value}}; });
        WatchPeer watch;
        QSignalSpy failed(&watch, &WatchPeer::replyFailed);
        activateWith(watch, true, true);
        bool replied = false;
        watch.sendMessage({{"text", "list please"}}, [&replied](const QVariantMap&) { replied = true; });
        // Encoding megabytes to find they do not fit takes seconds on a slow or busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 60000);
        QVERIFY(!replied);
        QVERIFY(watch.isConnected());
        // The link still works.
        m_delegate->setAnswer({});
        QVariantMap reply;
        watch.sendMessage({{"text", "again"}}, [&reply](const QVariantMap& answer) { reply = answer; });
        QTRY_COMPARE(reply, (QVariantMap{{"echo", "again"}}));
    }

    void malformedFramesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not json") << QByteArray("{nope");
        QTest::newRow("array") << QByteArray("[1]");
        QTest::newRow("unknown kind") << QByteArray(R"({"kind":"format disk","payload":{}})");
        QTest::newRow("payload not an object") << QByteArray(R"({"kind":"message","payload":[1]})");
        QTest::newRow("null value") << QByteArray(R"({"kind":"message","payload":{"a":null}})");
        QTest::newRow("bad data") << QByteArray(R"({"kind":"message","payload":{"a":{"$data":"@@"}}})");
        QTest::newRow("negative id") << QByteArray(R"({"kind":"message","id":-1,"payload":{}})");
        QTest::newRow("fractional id") << QByteArray(R"({"kind":"message","id":1.5,"payload":{}})");
        QTest::newRow("state of wrong type") << QByteArray(R"({"kind":"state","appInstalled":"yes","reachable":1})");
        QTest::newRow("unknown reply") << QByteArray(R"({"kind":"reply","id":99,"payload":{}})");
    }
    void malformedFramesAreDropped()
    {
        QFETCH(QByteArray, body);
        WatchPeer watch;
        activateWith(watch, true, true);
        const QStringList before = m_delegate->events();
        QByteArray frame(4, 0);
        frame[3] = char(body.size());
        watch.sendRawBytes(frame + body);
        watch.sendMessage({{"text", "after"}});
        QTRY_COMPARE(m_delegate->events().size(), before.size() + 1);
        QCOMPARE(m_delegate->events().last(), QStringLiteral("message"));
        QVERIFY(m_session->isWatchAppInstalled());
    }

    void oversizedFrameDropsTheWatch()
    {
        WatchPeer watch;
        QSignalSpy gone(&watch, &WatchPeer::disconnected);
        activateWith(watch, true, true);
        watch.sendRawBytes(QByteArray("\x7f\xff\xff\xff{", 5));
        QTRY_COMPARE(gone.size(), 1);
        QTRY_VERIFY(!m_session->isPaired());
    }

    void anotherWatchDeactivatesTheSession()
    {
        WatchPeer first;
        activateWith(first, true, true);
        QSignalSpy firstGone(&first, &WatchPeer::disconnected);

        WatchPeer second;
        QVERIFY(second.connectToPhone(m_session->socketPath(), true, true));
        QTRY_COMPARE(firstGone.size(), 1);
        QTRY_COMPARE(m_session->activationState(), ActivationState::notActivated);
        QStringList events = m_delegate->events();
        QCOMPARE(events.mid(events.size() - 2), (QStringList{"inactive", "deactivate"}));

        m_session->activate();
        QTRY_COMPARE(m_session->activationState(), ActivationState::activated);
        m_session->sendMessage({{"to", "second"}});
        QTRY_COMPARE(second.receivedMessages().size(), 1);
        QVERIFY(first.receivedMessages().isEmpty());
    }

private:
    void activateWith(WatchPeer& watch, bool installed, bool reachable)
    {
        m_session->activate();
        QTRY_COMPARE(m_session->activationState(), ActivationState::activated);
        QVERIFY(watch.connectToPhone(m_session->socketPath(), installed, reachable));
        QTRY_VERIFY(m_session->isPaired());
        QTRY_COMPARE(m_session->isWatchAppInstalled(), installed);
        QTRY_COMPARE(m_session->isReachable(), reachable);
    }

    std::unique_ptr<TemporaryHome> m_home;
    std::shared_ptr<RecordingDelegate> m_delegate;
    std::unique_ptr<WatchSession> m_session;
};

QTEST_MAIN(WatchSessionTests)
#include "WatchSessionTests.moc"
