/*
 * Drives a KeyboardHelper by calling its show and hide handlers directly and compares the heights
 * it emits, caught by a QSignalSpy, with the expected list. The rows fix the rule that a show is
 * announced while the stored height is zero, and that hide sends 0 and so makes the next show
 * count again.
 */
#include "Common/KeyboardHelper.h"

#include <QRectF>
#include <QSignalSpy>
#include <QTest>

class KeyboardHelperTests : public QObject
{
    Q_OBJECT

private slots:
    // Each step is "show <height>", "hide" or "show without frame".
    void heightsSent_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<qreal>>("expected");
        QTest::newRow("show, repeated shows, hide, show")
            << QStringList{"show 336", "show 336", "show 380", "hide", "show 380"} << QList<qreal>{336, 0, 380};
        QTest::newRow("hide without show") << QStringList{"hide"} << QList<qreal>{0};
        QTest::newRow("zero-high show stores nothing") << QStringList{"show 0", "show 336"} << QList<qreal>{0, 336};
        // The frame arrives as text here instead of a rectangle. Nothing is sent or stored for it,
        // so the following show of 300 is still announced.
        QTest::newRow("show without a readable frame")
            << QStringList{"show without frame", "show 300"} << QList<qreal>{300};
    }
    void heightsSent()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<qreal>, expected);
        KeyboardHelper helper;
        QSignalSpy spy(&helper, &KeyboardHelper::keyboardHeight);
        // The height is the text after "show ": "show 336" gives a frame with its top at 844 - 336
        // = 508, so its bottom edge stays at 844.
        for (const QString& step : steps) {
            if (step == "hide")
                helper.keyboardWillHide();
            else if (step == "show without frame")
                helper.keyboardWillShow(QStringLiteral("336"));
            else
                helper.keyboardWillShow(QRectF(0, 844 - step.mid(5).toDouble(), 390, step.mid(5).toDouble()));
        }
        QList<qreal> sent;
        for (const auto& arguments : spy)
            sent.append(arguments.first().toReal());
        QCOMPARE(sent, expected);
    }

    void lateSubscriberWaitsForTheNextChange()
    {
        KeyboardHelper helper;
        // This show is emitted before the spy exists. The next one, 380, is silent because a
        // height is already stored, so the hide is the first signal the spy sees.
        helper.keyboardWillShow(QRectF(0, 508, 390, 336));
        QSignalSpy spy(&helper, &KeyboardHelper::keyboardHeight);
        helper.keyboardWillShow(QRectF(0, 464, 390, 380));
        QCOMPARE(spy.count(), 0);
        helper.keyboardWillHide();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toReal(), 0.0);
    }
};

QTEST_MAIN(KeyboardHelperTests)
#include "KeyboardHelperTests.moc"
