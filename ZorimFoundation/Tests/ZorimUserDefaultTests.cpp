/*
 * Checks how a typed accessor treats one key: absent and mistyped values, writes, a refused suite
 * and dates. Qt Test calls init before and cleanup after each test, so each gets its own
 * TemporaryHome although the suite and key names repeat.
 */
#include "TemporaryHome.h"
#include "ZorimUserDefault.h"

#include <QTest>

class ZorimUserDefaultTests : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup() { m_home.reset(); }

    void unwrittenKeyReadsDefaultAndStoresNothing()
    {
        ZorimUserDefault<bool> flag("group.test", "flag", true);
        QCOMPARE(flag.wrappedValue(), true);
        QCOMPARE(flag.wrappedValue(), true);
        // Checked after two reads, to show that reading does not write the default back.
        QVERIFY(!flag.container()->object("flag").isValid());
    }

    void valueOfAnotherTypeReadsDefaultUntilReplaced()
    {
        ZorimUserDefault<bool> flag("group.test", "flag", true);
        // Going through the container bypasses the accessor's bool type and leaves a string under
        // the key.
        flag.container()->setObject("flag", QStringLiteral("text"));
        QCOMPARE(flag.wrappedValue(), true);
        flag.setWrappedValue(false);
        QCOMPARE(flag.wrappedValue(), false);
    }

    void writingTheDefaultStoresIt()
    {
        ZorimUserDefault<qint64> count("group.test", "count", 7);
        count.setWrappedValue(7);
        QCOMPARE(count.container()->value<qint64>("count"), qint64(7));
        // A different default tells a stored 7 from a defaulted one: with nothing stored, this
        // accessor would read 0.
        ZorimUserDefault<qint64> otherDefault("group.test", "count", 0);
        QCOMPARE(otherDefault.wrappedValue(), qint64(7));
    }

    void modifyWritesThroughTheReadRule()
    {
        ZorimUserDefault<qint64> count("group.test", "count", 0);
        // With nothing stored, the change starts from the default 0, and the resulting 1 must
        // reach the container.
        count.modify([](qint64& value) { value += 1; });
        QCOMPARE(count.container()->value<qint64>("count"), qint64(1));
    }

    void refusedSuiteFallsBackToStandard()
    {
        ZorimUserDefault<bool> refused("NSGlobalDomain", "flag", false);
        QCOMPARE(refused.container(), Platform::Defaults::standard());
        refused.setWrappedValue(true);
        // Names no suite and defaults to false, so true can only come from the value written
        // through the refused accessor.
        QCOMPARE(ZorimUserDefault<bool>("flag", false).wrappedValue(), true);
    }

    void datesRoundTrip()
    {
        // The odd 123 milliseconds make a store that keeps only whole seconds fail.
        const QDateTime moment = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123);
        ZorimUserDefault<QDateTime> date("group.test", "date", QDateTime());
        date.setWrappedValue(moment);
        QCOMPARE(date.wrappedValue(), moment);
    }

private:
    std::unique_ptr<TemporaryHome> m_home;
};

QTEST_GUILESS_MAIN(ZorimUserDefaultTests)
#include "ZorimUserDefaultTests.moc"
