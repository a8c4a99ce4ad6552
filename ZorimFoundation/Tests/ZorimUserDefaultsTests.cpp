/*
 * Checks the settings table: defaults, stored key texts, lookup from text, and changes made
 * through the accessors. Those accessors return objects that live as long as the process, while
 * init makes a new TemporaryHome for each test, so the same object is used under several homes.
 * Tests that expect a default need its key to be unwritten at that point.
 */
#include "TemporaryHome.h"
#include "ZorimUserDefaults.h"

#include <QTest>

using Settings = ZorimUserDefaults;

class ZorimUserDefaultsTests : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup() { m_home.reset(); }

    // briefDate is not compared here, as its default is a moment of the clock and has no fixed
    // value to expect; unsetBriefTimeIsFixedForTheProcess covers it.
    void freshInstallationReadsDefaults()
    {
        QCOMPARE(Settings::Setting::needsStartWithMonday().wrappedValue(), true);
        QCOMPARE(Settings::Setting::needsReorderCompleteTodoToLast().wrappedValue(), true);
        QCOMPARE(Settings::Setting::needsFillRedColorLastTodo().wrappedValue(), true);
        QCOMPARE(Settings::Setting::needsPinSomedayTodoToTopSide().wrappedValue(), true);
        QCOMPARE(Settings::Setting::needsUseICloudSync().wrappedValue(), true);
        QCOMPARE(Settings::Setting::needsShowBanner().wrappedValue(), true);
        QCOMPARE(Settings::Setting::needsShowCountBadge().wrappedValue(), true);
        QCOMPARE(Settings::Setting::needsBriefAlarm().wrappedValue(), false);
        QCOMPARE(Settings::AppReview::createdTodoCount().wrappedValue(), 0);
        QCOMPARE(Settings::AppReview::createdCompletedTodoCount().wrappedValue(), 0);
        QCOMPARE(Settings::AppReview::needsShowReviewPopup().wrappedValue(), false);
        QCOMPARE(Settings::Guide::isShowSettingGuide().wrappedValue(), true);
    }

    void keysAndSuite()
    {
        QCOMPARE(Settings::appGroupIdentifier(), QStringLiteral("group.") + Settings::serviceIdentifier());
        // Depends on the ZORIM_APP_ID the library was built with: an identifier without this
        // suffix fails here.
        QVERIFY(Settings::serviceIdentifier().endsWith(".beta"));
        // The texts are written out rather than taken from rawValue, which would follow a change
        // to the table and hide that stored values are no longer found.
        QCOMPARE(Settings::Setting::briefDate().key(), QStringLiteral("breifTime"));
        QCOMPARE(Settings::AppReview::createdTodoCount().key(), QStringLiteral("todoCount"));
        QCOMPARE(Settings::AppReview::createdCompletedTodoCount().key(), QStringLiteral("complteCount"));
        QCOMPARE(Settings::AppReview::needsShowReviewPopup().key(), QStringLiteral("shouldShowAppReviewPopup"));
        QCOMPARE(Settings::Guide::isShowSettingGuide().key(), QStringLiteral("shouldShowSetting"));
        // A refused suite falls back to the standard container, so the name shows that the group
        // suite was opened.
        QCOMPARE(Settings::Setting::needsShowCountBadge().container()->name(), Settings::appGroupIdentifier());
    }

    void settingKeyFromRawValue_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("known");
        QTest::newRow("brief time as spelled") << "breifTime" << true;
        // This is the enumerator's own name but not its stored text, and lookup goes by the text.
        QTest::newRow("brief time spelled correctly") << "briefTime" << false;
        QTest::newRow("flag") << "shouldShowCountBadge" << true;
        // Each table is searched alone; this key belongs to AppReview.
        QTest::newRow("counter of another table") << "todoCount" << false;
        QTest::newRow("empty") << "" << false;
    }
    void settingKeyFromRawValue()
    {
        QFETCH(QString, raw);
        QFETCH(bool, known);
        const auto key = Settings::Setting::fromRawValue(raw);
        QCOMPARE(key.has_value(), known);
        // Turning the key back into text proves that both directions use the same table position.
        // Unknown texts have no key to turn back.
        if (key)
            QCOMPARE(Settings::Setting::rawValue(*key), raw);
    }

    void unsetBriefTimeIsFixedForTheProcess()
    {
        const QDateTime first = Settings::Setting::briefDate().wrappedValue();
        // QDateTime compares to the millisecond, so a default computed anew at each read would
        // differ after this wait.
        QTest::qWait(5); // the clock moves on; the unset time does not
        QCOMPARE(Settings::Setting::briefDate().wrappedValue(), first);
    }

    void countersChangeInPlace()
    {
        // Starts from the default 0, so this test relies on neither counter having been written in
        // the current home.
        Settings::AppReview::createdTodoCount().modify([](qint64& count) { ++count; });
        QCOMPARE(Settings::AppReview::createdTodoCount().wrappedValue(), 1);
        // Counters are signed and not held at zero: 0 less 1 is kept as -1.
        Settings::AppReview::createdCompletedTodoCount().modify([](qint64& count) { --count; });
        QCOMPARE(Settings::AppReview::createdCompletedTodoCount().wrappedValue(), -1);
    }

    void mistypedValueReadsDefault()
    {
        // The text "no" is not converted to false. A value of the wrong type counts as absent, so
        // the default true is read.
        Settings::Setting::needsShowBanner().container()->setObject("shouldShowBanner", QStringLiteral("no"));
        QCOMPARE(Settings::Setting::needsShowBanner().wrappedValue(), true);
    }

private:
    std::unique_ptr<TemporaryHome> m_home;
};

QTEST_GUILESS_MAIN(ZorimUserDefaultsTests)
#include "ZorimUserDefaultsTests.moc"
