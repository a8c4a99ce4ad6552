#include "State/IdleHeapTrim.h"

#include <QTest>

using namespace std::chrono_literals;

class IdleHeapTrimTests : public QObject
{
    Q_OBJECT

private slots:
    // Frames while launching do not count: the launch screen's quiet is not the app's.
    void waitsForTheLaunchToEnd()
    {
        int trims = 0;
        IdleHeapTrim trim(10ms, [&] { ++trims; });
        trim.frameDrawn();
        QTest::qWait(100); // ten quiet times pass without a trim
        QCOMPARE(trims, 0);
        trim.launchEnded();
        QTRY_COMPARE(trims, 1);
    }

    // A launch that ends without another frame still trims.
    void trimsOnceAfterTheLastFrame()
    {
        int trims = 0;
        IdleHeapTrim trim(10ms, [&] { ++trims; });
        trim.launchEnded();
        trim.frameDrawn();
        QTRY_COMPARE(trims, 1);
        trim.frameDrawn();
        trim.launchEnded();
        QTest::qWait(100); // no second trim follows
        QCOMPARE(trims, 1);
    }

    // Frames keep coming faster than the quiet time: nothing is trimmed while drawing.
    void framesPutTheTrimOff()
    {
        int trims = 0;
        IdleHeapTrim trim(1s, [&] { ++trims; });
        trim.launchEnded();
        for (int frame = 0; frame < 5; ++frame) {
            QTest::qWait(20); // frames come at their own pace, faster than the quiet time
            trim.frameDrawn();
            QCOMPARE(trims, 0);
        }
        QTRY_COMPARE(trims, 1);
    }
};

QTEST_GUILESS_MAIN(IdleHeapTrimTests)
#include "IdleHeapTrimTests.moc"
