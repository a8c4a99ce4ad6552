#include "Common/Clock.h"
#include "Data/UuidText.h"
#include "State/AppDelegate.h"
#include "State/CalendarControl.h"
#include "StateTestSupport.h"

#include <QTest>

using Platform::PresentationOption;
using Platform::PresentationOptions;
using Platform::UserNotificationCenter;
using Kind = TodoModel::TodoType;

namespace {
QDateTime local(int year, int month, int day, int hour = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::LocalTime);
}

Platform::NotificationResponse responseTo(const QString& identifier)
{
    Platform::NotificationResponse response;
    response.notification.request.identifier = identifier;
    return response;
}
} // namespace

class PushControlTests : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Clock::pin(local(2024, 3, 1, 12));
        m_store = std::make_unique<LoadedStore>();
        m_center = std::make_unique<UserNotificationCenter>();
        m_delegate = std::make_shared<AppDelegate>();
        m_calendar = std::make_unique<CalendarControl>();
    }
    void cleanup()
    {
        m_calendar.reset();
        m_delegate.reset();
        m_center.reset();
        m_store.reset();
        Clock::unpin();
    }

    void notificationsShowAsBannersWithSound()
    {
        PresentationOptions answer;
        m_delegate->willPresent(*m_center, {}, [&](PresentationOptions options) { answer = options; });
        QCOMPARE(answer, PresentationOption::banner | PresentationOption::sound);
    }

    void openedAlarmSelectsTheDayOfItsTodo()
    {
        const TodoModel todo = m_store->add(Kind::today, "Buy milk", local(2024, 3, 5, 9));
        bool completed = false;
        m_delegate->didReceive(*m_center, responseTo("earlier"), [] {});
        m_delegate->didReceive(*m_center, responseTo(uuidText(todo.id)), [&] { completed = true; });
        QVERIFY(completed);

        m_delegate->pushControl().updateDateIfNeeded(m_calendar.get());
        QTRY_COMPARE(m_calendar->currentSelectedDate(), local(2024, 3, 5, 9));
        QCOMPARE(m_delegate->pushControl().receiveTodoId(), std::nullopt);
    }

    void openedBriefStaysAndSelectsNothing()
    {
        m_delegate->pushControl().setReceiveTodoId(QStringLiteral("Breif_2024.3.5"));
        for (int activation = 0; activation < 2; ++activation)
            m_delegate->pushControl().updateDateIfNeeded(m_calendar.get());
        QCOMPARE(m_delegate->pushControl().receiveTodoId(), QStringLiteral("Breif_2024.3.5"));
        QCOMPARE(m_calendar->currentSelectedDate(), local(2024, 3, 1, 12));
    }

    void unknownIdentifierIsClearedAndSelectsNothing_data()
    {
        QTest::addColumn<bool>("someday");
        QTest::newRow("someday to-do") << true;
        QTest::newRow("Breif inside, not in front") << false;
    }
    void unknownIdentifierIsClearedAndSelectsNothing()
    {
        QFETCH(bool, someday);
        const QString identifier = someday ? uuidText(m_store->add(Kind::someday, "Later", std::nullopt).id)
                                           : QStringLiteral("XBreif_2024.3.5");
        m_delegate->pushControl().setReceiveTodoId(identifier);
        int selections = 0;
        connect(m_calendar.get(), &CalendarControl::selectedDate, this, [&] { ++selections; });
        m_delegate->pushControl().updateDateIfNeeded(m_calendar.get());
        QCOMPARE(m_delegate->pushControl().receiveTodoId(), std::nullopt);
        // A later follow-up that does select shows the first one has finished without selecting.
        const TodoModel dated = m_store->add(Kind::today, "Dated", local(2024, 3, 8));
        m_delegate->pushControl().setReceiveTodoId(uuidText(dated.id));
        m_delegate->pushControl().updateDateIfNeeded(m_calendar.get());
        QTRY_COMPARE(selections, 1);
        QCOMPARE(m_calendar->currentSelectedDate(), local(2024, 3, 8));
    }

    void unreadableStoreIsLoggedAndSelectsNothing()
    {
        const TodoModel todo = m_store->add(Kind::today, "Buy milk", local(2024, 3, 5, 9));
        const UnreadableStore unreadable;
        m_delegate->pushControl().setReceiveTodoId(uuidText(todo.id));
        LogCapture log;
        m_delegate->pushControl().updateDateIfNeeded(m_calendar.get());
        QTRY_COMPARE(notificationErrors(log).size(), 1);
        QCOMPARE(m_calendar->currentSelectedDate(), local(2024, 3, 1, 12));
    }

private:
    std::unique_ptr<LoadedStore> m_store;
    std::unique_ptr<UserNotificationCenter> m_center;
    std::shared_ptr<AppDelegate> m_delegate;
    std::unique_ptr<CalendarControl> m_calendar;
};

QTEST_GUILESS_MAIN(PushControlTests)
#include "PushControlTests.moc"
