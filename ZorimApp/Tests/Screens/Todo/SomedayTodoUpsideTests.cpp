#include "WatchLinkFixture.h"
#include "Screens/Todo/SomedayTodoUpside.h"
#include "TemporaryHome.h"

#include <QSignalSpy>
#include <QTest>

// The someday-on-top setting as the watch saw it, one entry per message that carried it.
namespace {

QList<bool> upsideSent(const Platform::WatchPeer& watch)
{
    QList<bool> sent;
    for (const QVariantMap& message : watch.receivedMessages()) {
        if (message.contains(QStringLiteral("showsSomedayTodoUpside")))
            sent << message.value(QStringLiteral("showsSomedayTodoUpside")).toBool();
    }
    return sent;
}

} // namespace

class SomedayTodoUpsideTests : public QObject
{
    Q_OBJECT

private slots:
    // The page applies the setting once it is built and on every change, and tells the
    // watch each time.
    void followsTheSettingAndTellsTheWatch()
    {
        TemporaryHome home;
        TodoStoreFixture store(home.path());
        WatchLinkFixture link(home.path(), store);
        WatchCommandSender sender(link.connection, nullptr);
        link.settings.changeUserDefaults(ZorimUserDefaultState::Type::pinSomeday(true));

        SomedayTodoUpside upside;
        upside.classBegin();
        upside.setUserDefaults(&link.settings);
        upside.setWatchConnection(&sender);
        QVERIFY(!upside.showsSomedayTodoUpside());
        upside.componentComplete();
        QVERIFY(upside.showsSomedayTodoUpside());
        QTRY_COMPARE(upsideSent(link.watch), QList<bool>({true}));

        QSignalSpy changes(&upside, &SomedayTodoUpside::showsSomedayTodoUpsideChanged);
        link.settings.changeUserDefaults(ZorimUserDefaultState::Type::pinSomeday(false));
        QVERIFY(!upside.showsSomedayTodoUpside());
        QCOMPARE(changes.count(), 1);
        QTRY_COMPARE(upsideSent(link.watch), QList<bool>({true, false}));
    }
};

QTEST_GUILESS_MAIN(SomedayTodoUpsideTests)
#include "SomedayTodoUpsideTests.moc"
