/*
 * Checks the bundle registry, the folders under the home and the handing over of arguments between
 * two starts. The registry lasts for the whole process, so what one case sets there is visible to
 * those after it. Both starts are played by objects in this one process, each on the same folder.
 */
#include "Bundle.h"
#include "Containers.h"
#include "RunningCopy.h"
#include "TemporaryHome.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using Platform::Bundle;
using Platform::Containers;

class BundleTests : public QObject
{
    Q_OBJECT

private slots:
    void mainBundleHasNoIdentifierUntilSet()
    {
        QCOMPARE(Bundle::main().identifier(), std::nullopt);
        Bundle::setMain(Bundle("com.example.app", {{"CFBundleShortVersionString", "1.2.3"}}));
        QCOMPARE(Bundle::main().identifier(), QStringLiteral("com.example.app"));
        QCOMPARE(Bundle::main().shortVersion(), QStringLiteral("1.2.3"));
        // Puts the unset state back for the cases that follow.
        Bundle::setMain(Bundle());
    }

    void frameworkResources()
    {
        // Holds only while nothing has registered this identifier, so the lookup comes before the
        // registration.
        QCOMPARE(Bundle::withIdentifier("com.example.framework"), std::nullopt);
        Bundle::registerBundle(Bundle("com.example.framework"));
        const auto framework = Bundle::withIdentifier("com.example.framework");
        QVERIFY(framework);
        QVERIFY(framework->resourcePath("fixture", "txt"));
        QCOMPARE(framework->resourcePath("missing", "txt"), std::nullopt);
    }

    void containersLieUnderTheHome()
    {
        TemporaryHome home;
        QCOMPARE(Containers::home(), home.path());
        const auto group = Containers::appGroup("group.com.example");
        QVERIFY(group);
        QVERIFY(group->startsWith(home.path()));
        QVERIFY(QFileInfo(*group).isDir());
        QVERIFY(Containers::temporaryDirectory().startsWith(home.path()));
        // Names with a slash are refused whole, not cut down to a part that would be valid.
        QCOMPARE(Containers::appGroup("../outside"), std::nullopt);
        QCOMPARE(Containers::appGroup(""), std::nullopt);
    }

    void aLaterStartHandsItsArgumentsToTheRunningCopy()
    {
        TemporaryHome home;
        Platform::RunningCopy first(home.path());
        QVERIFY(first.claim());
        QSignalSpy received(&first, &Platform::RunningCopy::argumentsReceived);
        Platform::RunningCopy later(home.path());
        QVERIFY(!later.claim());
        // The connection and the data wait at the listening socket until the loop below runs the
        // first copy's events. The second argument has quotes of its own, which must survive the
        // JSON around it.
        QVERIFY(later.sendToRunningCopy({"--open", "{\"a\": 1}"}));
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.first().first().toStringList(), QStringList({"--open", "{\"a\": 1}"}));
    }

    void aFolderWithoutARunningCopyTakesNoArguments()
    {
        TemporaryHome home;
        // Nothing listens here, so this goes through all the attempts and their pauses before it
        // fails.
        QVERIFY(!Platform::RunningCopy(home.path()).sendToRunningCopy({}));
    }
};

QTEST_GUILESS_MAIN(BundleTests)
#include "BundleTests.moc"
