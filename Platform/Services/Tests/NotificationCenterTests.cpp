#include "NotificationCenter.h"

#include <QTest>
#include <QThread>

using Platform::Notification;
using Platform::NotificationCenter;

class NotificationCenterTests : public QObject
{
    Q_OBJECT

private slots:
    void deliversByNameAndSender_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fromObservedSender");
        QTest::addColumn<int>("anySenderCalls");
        QTest::addColumn<int>("oneSenderCalls");
        QTest::newRow("observed sender") << "Changed" << true << 1 << 1;
        QTest::newRow("other sender") << "Changed" << false << 1 << 0;
        QTest::newRow("other name") << "Other" << true << 0 << 0;
    }
    void deliversByNameAndSender()
    {
        QFETCH(QString, name);
        QFETCH(bool, fromObservedSender);
        QFETCH(int, anySenderCalls);
        QFETCH(int, oneSenderCalls);
        NotificationCenter center;
        int observed = 0;
        int other = 0;
        int anySender = 0;
        int oneSender = 0;
        center.addObserver(QStringLiteral("Changed"), nullptr, [&](const Notification&) { ++anySender; });
        center.addObserver(QStringLiteral("Changed"), &observed, [&](const Notification&) { ++oneSender; });
        center.post({name, fromObservedSender ? &observed : &other, {}});
        QCOMPARE(anySender, anySenderCalls);
        QCOMPARE(oneSender, oneSenderCalls);
    }

    void removedObserversHearNothing()
    {
        NotificationCenter center;
        int owner = 0;
        int calls = 0;
        const auto id = center.addObserver(QStringLiteral("N"), nullptr, [&](const Notification&) { ++calls; });
        center.addObserver(
            QStringLiteral("N"), nullptr, [&](const Notification&) { ++calls; }, &owner);
        center.addObserver(
            QStringLiteral("M"), nullptr, [&](const Notification&) { ++calls; }, &owner);
        center.removeObserver(id);
        center.removeObservers(&owner);
        center.post({QStringLiteral("N"), nullptr, {}});
        center.post({QStringLiteral("M"), nullptr, {}});
        QCOMPARE(calls, 0);
    }

    void postsFromAnotherThreadReachTheHandlerThere()
    {
        NotificationCenter center;
        QThread* handledOn = nullptr;
        QVariant carried;
        center.addObserver(QStringLiteral("N"), nullptr, [&](const Notification& n) {
            handledOn = QThread::currentThread();
            carried = n.userInfo.value(QStringLiteral("key"));
        });
        QThread* poster = QThread::create([&] {
            center.post({QStringLiteral("N"), nullptr, {{QStringLiteral("key"), 7}}});
        });
        poster->start();
        QVERIFY(poster->wait());
        QCOMPARE(handledOn, poster);
        QCOMPARE(carried.toInt(), 7);
        delete poster;
    }
};

QTEST_MAIN(NotificationCenterTests)
#include "NotificationCenterTests.moc"
