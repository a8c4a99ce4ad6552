#include "PinnedTimeZone.h"
#include "StateTestSupport.h"
#include "Common/Clock.h"
#include "Screens/Setting/SettingBriefSchedule.h"
#include "State/ZRNotification.h"
#include "ZorimUserDefaults.h"

#include <QTest>

using Platform::DateComponents;
using Platform::UserNotificationCenter;
using Setting = ZorimUserDefaults::Setting;

namespace {

QDateTime local(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime);
}

// Every read the briefs started is over: each provider answers in turn, and a brief reads
// the day's to-dos before the someday list.
void settleBriefs()
{
    QCoro::waitFor(TodayTodoProvider::shared().readAll());
    QCoro::waitFor(SomedayTodoProvider::shared().readTodo());
}

QStringList pendingIds()
{
    QStringList ids;
    for (const auto& request : pendingOf(UserNotificationCenter::current()))
        ids << request.identifier;
    ids.sort();
    return ids;
}

QStringList briefIdsFrom(const QDate& first, int count)
{
    QStringList ids;
    for (int day = 0; day < count; ++day) {
        const QDate date = first.addDays(day);
        ids << QStringLiteral("Breif_%1.%2.%3").arg(date.year()).arg(date.month()).arg(date.day());
    }
    ids.sort();
    return ids;
}

} // namespace

class SettingBriefScheduleTests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The centre keeps the file of the home it first meets, this one.
        UserNotificationCenter::current().setClock([] { return local(2000, 1, 1); });
        m_state = std::make_unique<ZorimState>(nullptr);
    }

    void init()
    {
        pinTimeZone("Europe/Berlin");
        m_store = std::make_unique<LoadedStore>();
        m_store->add(TodoModel::TodoType::someday, "open someday", std::nullopt);
        storeBriefTime();
        Setting::needsBriefAlarm().setWrappedValue(false);
        Clock::pin(local(2024, 3, 20, 10, 0));
    }

    void cleanup()
    {
        settleBriefs();
        UserNotificationCenter::current().removeAllPendingNotificationRequests();
        m_schedule.reset();
        m_viewModel.reset();
        m_store.reset();
        Clock::unpin();
    }

    void switchingOnAsksForTodayAndTheNext29Days_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now");
        // Summer time starts within the 30 days; in Santiago the day starts at 01:00 then.
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin") << local(2024, 3, 20, 10, 0);
        QTest::newRow("Santiago") << QByteArray("America/Santiago") << local(2024, 8, 25, 23, 30);
        QTest::newRow("Auckland") << QByteArray("Pacific/Auckland") << local(2024, 9, 10, 0, 0);
    }

    void switchingOnAsksForTodayAndTheNext29Days()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        pinTimeZone(zone);
        storeBriefTime();
        Clock::pin(QDateTime(now.date(), now.time(), Qt::LocalTime));
        appear();
        QVERIFY(pendingIds().isEmpty());

        m_viewModel->setNeedsBriefAlarm(true);
        settleBriefs();
        const QStringList expected = briefIdsFrom(now.date(), SettingBriefSchedule::dayCount);
        QTRY_COMPARE_WITH_TIMEOUT(pendingIds(), expected, 60000);
        for (const auto& brief : pendingOf(UserNotificationCenter::current())) {
            const QDate day = QDate::fromString(brief.identifier.mid(6), "yyyy.M.d");
            QCOMPARE(brief.trigger->dateComponents, (DateComponents{day.year(), day.month(), day.day(), 9, 0, {}}));
        }
    }

    void eachAppearanceRenewsOrRemovesTheBriefs()
    {
        Setting::needsBriefAlarm().setWrappedValue(true);
        appear();
        settleBriefs();
        QTRY_COMPARE_WITH_TIMEOUT(pendingIds(), briefIdsFrom(QDate(2024, 3, 20), 30), 60000);

        Clock::pin(local(2024, 3, 22, 8, 0));
        appear();
        settleBriefs();
        // The centre takes the requests on its own thread, after the reads settle.
        QTRY_COMPARE_WITH_TIMEOUT(pendingIds(), QStringList(briefIdsFrom(QDate(2024, 3, 20), 32)), 60000);

        Setting::needsBriefAlarm().setWrappedValue(false);
        appear();
        settleBriefs();
        // The re-timing rewrites each of the 32 briefs before the removal, one synced write each.
        QTRY_COMPARE_WITH_TIMEOUT(pendingIds(), QStringList(), 60000);
    }

    void switchingOnThenOffLeavesNothingPending()
    {
        appear();
        m_viewModel->setNeedsBriefAlarm(true);
        m_viewModel->setNeedsBriefAlarm(false);
        settleBriefs();
        QCOMPARE(pendingIds(), QStringList());
    }

    void aNewTimeMovesThePendingBriefsAndAddsNoDay()
    {
        Setting::needsBriefAlarm().setWrappedValue(true);
        appear();
        settleBriefs();
        UserNotificationCenter::current().removePendingNotificationRequests({"Breif_2024.3.25"});
        QStringList expected = briefIdsFrom(QDate(2024, 3, 20), 30);
        expected.removeOne("Breif_2024.3.25");

        m_schedule->chooseBriefTime(local(2024, 3, 20, 21, 5));
        QCOMPARE(m_schedule->briefDate(), local(2024, 3, 20, 21, 5));
        QCOMPARE(Setting::briefDate().wrappedValue(), local(2024, 3, 20, 21, 5));
        QTRY_COMPARE(pendingOf(UserNotificationCenter::current()).constFirst().trigger->dateComponents.hour,
                     std::optional<int>(21));
        QTRY_COMPARE_WITH_TIMEOUT(pendingIds(), expected, 60000);
        for (const auto& brief : pendingOf(UserNotificationCenter::current()))
            QCOMPARE(brief.trigger->dateComponents.minute, std::optional<int>(5));
    }

    void switchingOnWithNoStoredTimeStoresTheTimeShown()
    {
        Setting::briefDate().container()->removeObject(Setting::briefDate().key());
        appear();
        const QDateTime shown = m_schedule->briefDate();
        QVERIFY(!Setting::briefDate().container()->value<QDateTime>(Setting::briefDate().key()));
        m_viewModel->setNeedsBriefAlarm(true);
        QCOMPARE(Setting::briefDate().container()->value<QDateTime>(Setting::briefDate().key()), shown);
    }

private:
    // 09:00 in the zone of the moment.
    void storeBriefTime()
    {
        m_state->userDefaults()->changeUserDefaults(ZorimUserDefaultState::Type::briefDate(local(2000, 1, 1, 9, 0)));
    }

    void appear()
    {
        m_viewModel = std::make_unique<SettingViewModel>(m_state->control(), nullptr, m_state->userDefaults());
        m_schedule = std::make_unique<SettingBriefSchedule>();
        m_schedule->setViewModel(m_viewModel.get());
        m_schedule->setZorimState(m_state.get());
        m_schedule->appear();
    }

    TemporaryHome m_home;
    std::unique_ptr<ZorimState> m_state;
    std::unique_ptr<LoadedStore> m_store;
    std::unique_ptr<SettingViewModel> m_viewModel;
    std::unique_ptr<SettingBriefSchedule> m_schedule;
};

QTEST_MAIN(SettingBriefScheduleTests)
#include "SettingBriefScheduleTests.moc"
