/*
 * Checks in tables when the two review counters ask for the popup, and how dates turn into the
 * D-day text and the header title. The counter tests write the stored settings first, then call
 * the counter and compare both the stored number and the signals sent. The text tests pin the
 * clock to 22:00 on 5 March 2026 and compare strings. Settings outlive a row, so a row writes the
 * values it depends on before it acts.
 */
#include "AppReviewCounter.h"
#include "Common/Clock.h"
#include "Common/ContentLanguage.h"
#include "TemporaryHome.h"
#include "Common/TodoDateTexts.h"
#include "ZorimUserDefaults.h"

#include <QSignalSpy>
#include <QTest>

using AppReview = ZorimUserDefaults::AppReview;

// The review counters behind the writer and the check button, and the texts that depend on
// the current day.
class TodoViewsSupportTests : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row, also when a check has failed, so a pinned day does not leak into
    // the next test.
    void cleanup() { Clock::unpin(); }

    // The limit is 10. Going from 9 to 10 asks at once; a stored 10 asks on the next to-do if the
    // flag is still false, and moves to 11 either way. At 11 the count stops, so nothing is asked
    // again. Below the limit it just counts up, as 3 to 4 shows.
    void countCreatedTodo_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<qint64>("countAfter");
        QTest::addColumn<int>("requests");
        QTest::newRow("9 reaches the limit") << qint64(9) << false << qint64(10) << 1;
        QTest::newRow("10 asked before") << qint64(10) << true << qint64(11) << 0;
        QTest::newRow("10 not asked yet") << qint64(10) << false << qint64(11) << 1;
        QTest::newRow("11 stays") << qint64(11) << false << qint64(11) << 0;
        QTest::newRow("below, asked by another counter") << qint64(3) << true << qint64(4) << 0;
    }

    void countCreatedTodo()
    {
        QFETCH(qint64, count);
        QFETCH(bool, flag);
        QFETCH(qint64, countAfter);
        QFETCH(int, requests);
        // Both values are overwritten because the previous row leaves its own behind.
        AppReview::createdTodoCount().setWrappedValue(count);
        AppReview::needsShowReviewPopup().setWrappedValue(flag);
        ZorimUserDefaultState userDefaults;
        AppReviewCounter counter;
        counter.setUserDefaults(&userDefaults);
        // The spy has to be connected before the call, since it records just the signals sent
        // after it is created.
        QSignalSpy asked(&userDefaults, &ZorimUserDefaultState::needsShowAppReviewPopup);
        counter.countCreatedTodo();
        QCOMPARE(AppReview::createdTodoCount().wrappedValue(), countAfter);
        QCOMPARE(asked.count(), requests);
    }

    // Here the limit is 3 and the request comes on reaching it, from 2 to 3. Once at 3 the count
    // is frozen in both directions, so reopening a to-do and completing it again cannot ask twice.
    // Below the limit reopening subtracts without a floor, so 0 becomes -1.
    void countCompletion_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("isCompleted");
        QTest::addColumn<qint64>("countAfter");
        QTest::addColumn<int>("requests");
        QTest::newRow("2 completes to 3") << qint64(2) << true << qint64(3) << 1;
        QTest::newRow("3 stays on completion") << qint64(3) << true << qint64(3) << 0;
        QTest::newRow("3 stays on reopening") << qint64(3) << false << qint64(3) << 0;
        QTest::newRow("0 reopened goes below 0") << qint64(0) << false << qint64(-1) << 0;
    }

    void countCompletion()
    {
        QFETCH(qint64, count);
        QFETCH(bool, isCompleted);
        QFETCH(qint64, countAfter);
        QFETCH(int, requests);
        AppReview::createdCompletedTodoCount().setWrappedValue(count);
        AppReview::needsShowReviewPopup().setWrappedValue(false);
        ZorimUserDefaultState userDefaults;
        AppReviewCounter counter;
        counter.setUserDefaults(&userDefaults);
        QSignalSpy asked(&userDefaults, &ZorimUserDefaultState::needsShowAppReviewPopup);
        counter.countCompletion(isCompleted);
        QCOMPARE(AppReview::createdCompletedTodoCount().wrappedValue(), countAfter);
        QCOMPARE(asked.count(), requests);
        // The flag started as false, so it must have turned true exactly in the rows that asked.
        QCOMPARE(AppReview::needsShowReviewPopup().wrappedValue(), requests > 0);
    }

    // Calendar days are compared, not hours. With the clock at 22:00 on 5 March, midnight of 6
    // March is two hours away but gives D-1, while 23:30 the same evening gives D+0. Days ahead
    // carry a minus, past days and today a plus, and an invalid date gives an empty text.
    void ddayCount_data()
    {
        QTest::addColumn<QDateTime>("dday");
        QTest::addColumn<QString>("text");
        QTest::newRow("tomorrow") << QDateTime(QDate(2026, 3, 6), QTime(0, 0)) << QStringLiteral("D-1");
        QTest::newRow("today, later that day") << QDateTime(QDate(2026, 3, 5), QTime(23, 30)) << QStringLiteral("D+0");
        QTest::newRow("three days ago") << QDateTime(QDate(2026, 3, 2), QTime(9, 0)) << QStringLiteral("D+3");
        QTest::newRow("none") << QDateTime() << QString();
    }

    void ddayCount()
    {
        QFETCH(QDateTime, dday);
        QFETCH(QString, text);
        Clock::pin(QDateTime(QDate(2026, 3, 5), QTime(22, 0)));
        QCOMPARE(TodoDateTexts().ddayCount(dday), text);
    }

    // The first word depends on whether the day is the current date, whatever the time: 8:00 still
    // counts as today at 22:00. The month has no leading zero but the day has two digits, as in
    // 3.05. An empty QTime with a valid date means midnight.
    void headerTitle_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QDateTime>("day");
        QTest::addColumn<QString>("title");
        QTest::newRow("today") << QStringLiteral("en") << QDateTime(QDate(2026, 3, 5), QTime(8, 0))
                               << QStringLiteral("Today 3.05");
        QTest::newRow("another day") << QStringLiteral("en") << QDateTime(QDate(2026, 12, 25), QTime())
                                     << QStringLiteral("To-do 12.25");
        QTest::newRow("korean") << QStringLiteral("ko") << QDateTime(QDate(2026, 3, 5), QTime())
                                << QStringLiteral("오늘 3.05");
    }

    void headerTitle()
    {
        QFETCH(QString, language);
        QFETCH(QDateTime, day);
        QFETCH(QString, title);
        Clock::pin(QDateTime(QDate(2026, 3, 5), QTime(22, 0)));
        PreferredLanguages::override(QStringList{language});
        QCOMPARE(TodoDateTexts().headerTitle(day), title);
        PreferredLanguages::override(std::nullopt);
    }

private:
    // Before anything opens the settings suite.
    TemporaryHome m_home;
};

QTEST_MAIN(TodoViewsSupportTests)
#include "TodoViewsSupportTests.moc"
