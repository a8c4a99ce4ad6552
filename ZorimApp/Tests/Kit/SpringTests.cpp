/*
 * Tests the spring in two ways: Spring::stateAt as a pure function of time, held against the
 * mathematics of a damped spring, and a Spring object moving on the event loop, watched through
 * its value and its moving state. For stateAt the displacement is counted from the destination, so
 * -1 is one unit before it, 0 is arrival and a positive value is overshoot.
 */
#include "Kit/Spring.h"

#include <QSignalSpy>
#include <QTest>
#include <QtMath>

class SpringTests : public QObject
{
    Q_OBJECT

private slots:
    void motionStartsWhereItIs_data()
    {
        QTest::addColumn<qreal>("dampingFraction");
        QTest::newRow("presentation") << 0.825;
        QTest::newRow("critical") << 1.0;
    }
    void motionStartsWhereItIs()
    {
        QFETCH(qreal, dampingFraction);
        const auto state = Spring::stateAt(0.3, dampingFraction, -1, 2.5, 0);
        QCOMPARE(state.displacement, -1.0);
        QCOMPARE(state.velocity, 2.5);
    }

    void velocityIsTheRateOfDisplacement()
    {
        const qreal dt = 1e-6;
        for (qreal t : {0.02, 0.1, 0.25}) {
            for (qreal zeta : {0.825, 1.0}) {
                const auto before = Spring::stateAt(0.3, zeta, -1, 0, t);
                const auto after = Spring::stateAt(0.3, zeta, -1, 0, t + dt);
                // A forward difference is off by about half of dt times the acceleration, so the
                // comparison needs a tolerance.
                QVERIFY(qAbs((after.displacement - before.displacement) / dt - before.velocity) < 1e-3);
            }
        }
    }

    void criticalDampingNeverOvershoots()
    {
        for (int ms = 0; ms <= 2000; ms += 5)
            QVERIFY(Spring::stateAt(0.5, 1.0, -1, 0, ms / 1000.0).displacement <= 0);
    }

    void presentationSpringOvershootsByItsDampingFraction()
    {
        qreal most = -1;
        for (int ms = 0; ms <= 1000; ++ms)
            most = qMax(most, Spring::stateAt(0.3, 0.825, -1, 0, ms / 1000.0).displacement);
        // The first peak of an underdamped spring released at rest. For 0.825 it is exp(-4.586),
        // about 0.0102, or one percent past the destination; the response sets only when the peak
        // comes, not its height.
        const qreal expected = qExp(-0.825 * M_PI / qSqrt(1 - 0.825 * 0.825));
        QVERIFY(qAbs(most - expected) < 1e-4);
    }

    void completedSpringMovesToItsDestinationAndStops()
    {
        Spring spring;
        spring.setResponse(0.3);
        spring.setTo(4);
        spring.componentComplete();
        // A destination set before completion becomes the value at once, without motion.
        QCOMPARE(spring.value(), 4.0);
        QVERIFY(!spring.isMoving());

        QSignalSpy moving(&spring, &Spring::movingChanged);
        spring.setTo(0);
        QVERIFY(spring.isMoving());
        QCOMPARE(spring.value(), 4.0);
        QTRY_VERIFY_WITH_TIMEOUT(!spring.isMoving(), 3000);
        QCOMPARE(spring.value(), 0.0);
        // One signal for the start of the motion and one for its end.
        QCOMPARE(moving.count(), 2);
    }

    void jumpEndsTheMotionAtOnce()
    {
        Spring spring;
        spring.componentComplete();
        spring.setTo(10);
        QVERIFY(spring.isMoving());
        spring.jump(-3);
        QVERIFY(!spring.isMoving());
        QCOMPARE(spring.value(), -3.0);
        QCOMPARE(spring.to(), -3.0);
    }

    void newDestinationWhileMovingContinuesFromTheCurrentValue()
    {
        Spring spring;
        spring.setResponse(0.5);
        spring.componentComplete();
        spring.setTo(100);
        // Lets the motion get well away from 0, so that a jump back to the start or on to the
        // destination would show below.
        QTRY_VERIFY(spring.value() > 20);
        const qreal reached = spring.value();
        spring.setTo(0);
        // No event loop runs between the two reads, so the value must be exactly the same.
        QCOMPARE(spring.value(), reached);
        QTRY_VERIFY_WITH_TIMEOUT(!spring.isMoving(), 3000);
        QCOMPARE(spring.value(), 0.0);
    }
};

QTEST_MAIN(SpringTests)
#include "SpringTests.moc"
