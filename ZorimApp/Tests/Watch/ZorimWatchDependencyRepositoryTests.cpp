#include "PinnedTimeZone.h"
#include "TodoStoreFixture.h"
#include "TemporaryHome.h"

#include "Common/Clock.h"
#include "Common/ZorimUserDefaultState.h"
#include "Data/TodoEntity.h"
#include "SomedayTodo.h"
#include "TodayTodo.h"
#include "State/Watch/ZorimWatchDependency.h"
#include "State/Watch/ZorimWatchDependencyRepository.h"

#include <QScopeGuard>
#include <QTimeZone>
#include <qcoro/qcorotask.h>

using WatchType = WatchTodoModel::TodoType;

namespace {

QDateTime berlin(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

QStringList texts(const std::optional<QList<WatchTodoModel>>& list)
{
    QStringList result;
    for (const WatchTodoModel& record : list.value())
        result.append(record.todo);
    return result;
}

// Settings that tell how many listeners follow the someday-on-top flag.
class ListenedSettings : public ZorimUserDefaultState
{
public:
    int somedayOnTopListeners() const { return receivers(SIGNAL(pinSomedayTodoChanged(bool))); }
};

} // namespace

Q_DECLARE_METATYPE(WatchType)

class ZorimWatchDependencyRepositoryTests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { pinTimeZone("Europe/Berlin"); }

    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_store = std::make_unique<TodoStoreFixture>(m_home->path());
        m_settings = std::make_unique<ZorimUserDefaultState>();
        m_repository = std::make_shared<ZorimWatchDependencyRepository>();
    }
    void cleanup()
    {
        Clock::unpin();
        m_repository.reset();
        m_settings.reset();
        m_store.reset();
        m_home.reset();
    }

    void nothingBeforeConfiguration()
    {
        QCOMPARE(m_repository->todayTodoList(), std::nullopt);
        QCOMPARE(m_repository->somedayTodoList(), std::nullopt);
        QVERIFY(!m_repository->showsSomedayTodoUpside());
        const WatchTodoModel record{QUuid::createUuid(), true, WatchType::today, "a"};
        QVERIFY(!QCoro::waitFor(m_repository->updateTodo(record)));
    }

    void followsTheSomedayOnTopSetting()
    {
        m_settings->changeUserDefaults(ZorimUserDefaultState::Type::pinSomeday(true));
        m_repository->configure(m_store->newContext(), *m_settings);
        QVERIFY(m_repository->showsSomedayTodoUpside());
        m_settings->changeUserDefaults(ZorimUserDefaultState::Type::pinSomeday(false));
        QVERIFY(!m_repository->showsSomedayTodoUpside());
        m_repository.reset(); // a change after the repository is gone reaches nobody
        m_settings->changeUserDefaults(ZorimUserDefaultState::Type::pinSomeday(true));
    }

    // The home screen configures the watch's dependency at each appearance.
    void manyAppearancesLeaveOneListener()
    {
        ListenedSettings settings;
        auto dependency = std::make_unique<ZorimWatchDependency>();
        for (int appearance = 0; appearance < 20; ++appearance)
            dependency->configure(m_store->newContext(), settings);
        QCOMPARE(settings.somedayOnTopListeners(), 1);
        settings.changeUserDefaults(ZorimUserDefaultState::Type::pinSomeday(true));
        QVERIFY(dependency->repository()->showsSomedayTodoUpside());
        dependency.reset();
        QCOMPARE(settings.somedayOnTopListeners(), 0);
    }

    void todayRunsToTheStartOfTomorrow_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("ordinary day") << berlin(2024, 3, 30, 12) << QStringList{"30 start", "30 end"};
        QTest::newRow("last hour before a 23-hour day")
            << berlin(2024, 3, 30, 23, 30) << QStringList{"30 start", "30 end"};
        QTest::newRow("23-hour day") << berlin(2024, 3, 31, 12) << QStringList{"31 start", "31 end"};
        QTest::newRow("first hour of a 25-hour day")
            << berlin(2024, 10, 27, 0, 30) << QStringList{"27 start", "27 end"};
    }
    void todayRunsToTheStartOfTomorrow()
    {
        QFETCH(QDateTime, now);
        QFETCH(QStringList, expected);
        const QList<std::pair<QString, QDateTime>> stored{
            {"30 end", berlin(2024, 3, 30, 23, 59)}, {"30 start", berlin(2024, 3, 30)},
            {"31 start", berlin(2024, 3, 31)},       {"31 end", berlin(2024, 3, 31, 23, 59)},
            {"27 start", berlin(2024, 10, 27)},      {"27 end", berlin(2024, 10, 27, 23, 59)},
            {"28 start", berlin(2024, 10, 28)},
        };
        for (const auto& [text, date] : stored) {
            const qint64 index = text.endsWith("start") ? 0 : 1;
            m_store->insert(TodayTodo::entityName,
                            {{"id", QUuid::createUuid()}, {"todo", text}, {"date", date.toUTC()}, {"index", index}});
        }
        Clock::pin(now);
        m_repository->configure(m_store->newContext(), *m_settings);
        QCOMPARE(texts(m_repository->todayTodoList()), expected);
    }

    // The watch's today is the app's: each to-do on the day of its own zone, one stored without
    // a zone on the local day.
    void todayIsTheDayOfEachTodosZone()
    {
        pinTimeZone("America/Los_Angeles");
        const auto repin = qScopeGuard([] { pinTimeZone("Europe/Berlin"); });
        const QTimeZone seoul("Asia/Seoul");
        const QList<std::tuple<QString, QDateTime, QString>> stored{
            // Seoul's 20th begins on the 19th here, its 21st on the 20th.
            {"Seoul's 20th", QDateTime(QDate(2026, 12, 20), QTime(0, 0), seoul), "Asia/Seoul"},
            {"Seoul's 21st", QDateTime(QDate(2026, 12, 21), QTime(0, 0), seoul), "Asia/Seoul"},
            {"the 20th here", QDateTime(QDate(2026, 12, 20), QTime(9, 0)), QString()},
        };
        qint64 index = 0;
        for (const auto& [text, date, zone] : stored) {
            QHash<QString, QVariant> values{
                {"id", QUuid::createUuid()}, {"todo", text}, {"date", date.toUTC()}, {"index", index++}};
            if (!zone.isEmpty())
                values.insert("timeZone", zone);
            m_store->insert(TodayTodo::entityName, values);
        }
        Clock::pin(QDateTime(QDate(2026, 12, 20), QTime(12, 0)));
        m_repository->configure(m_store->newContext(), *m_settings);
        QCOMPARE(texts(m_repository->todayTodoList()), (QStringList{"Seoul's 20th", "the 20th here"}));
    }

    void somedayListSkipsIncompleteObjects()
    {
        m_store->insert(SomedayTodo::entityName,
                        {{"id", QUuid::createUuid()}, {"todo", "second"}, {"index", qint64(2)}});
        m_store->insert(SomedayTodo::entityName, {{"todo", "no id"}, {"index", qint64(0)}});
        m_store->insert(SomedayTodo::entityName, {{"id", QUuid::createUuid()}, {"index", qint64(1)}});
        m_store->insert(SomedayTodo::entityName,
                        {{"id", QUuid::createUuid()}, {"todo", "first"}, {"index", qint64(1)}, {"completed", true}});
        m_repository->configure(m_store->newContext(), *m_settings);
        const auto list = m_repository->somedayTodoList();
        QCOMPARE(texts(list), (QStringList{"first", "second"}));
        QVERIFY(list->first().completed);
        QCOMPARE(list->first().type, WatchType::someday);
    }

    void completionFromTheWatch_data()
    {
        QTest::addColumn<QString>("entity");
        QTest::addColumn<WatchType>("sentType");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<bool>("stored");
        QTest::newRow("today") << TodayTodo::entityName << WatchType::today << true << true;
        QTest::newRow("someday") << SomedayTodo::entityName << WatchType::someday << true << true;
        QTest::newRow("flag it already has") << TodayTodo::entityName << WatchType::today << false << true;
        QTest::newRow("id of the other list") << SomedayTodo::entityName << WatchType::today << true << false;
    }
    void completionFromTheWatch()
    {
        QFETCH(QString, entity);
        QFETCH(WatchType, sentType);
        QFETCH(bool, completed);
        QFETCH(bool, stored);
        const QUuid id = QUuid::createUuid();
        m_store->insert(entity, {{"id", id}, {"todo", "a"}, {"completed", false}});
        m_repository->configure(m_store->newContext(), *m_settings);
        const WatchTodoModel record{id, completed, sentType, "text not used"};
        QCOMPARE(QCoro::waitFor(m_repository->updateTodo(record)), stored);

        const auto reader = m_store->newContext();
        reader->performAndWait([&] {
            Platform::FetchRequest request(entity);
            const auto object = reader->fetch(request).first();
            QCOMPARE(object->value("completed").toBool(), completed && stored);
            QCOMPARE(object->value("todo").toString(), QStringLiteral("a"));
        });
    }

private:
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<TodoStoreFixture> m_store;
    std::unique_ptr<ZorimUserDefaultState> m_settings;
    std::shared_ptr<ZorimWatchDependencyRepository> m_repository;
};

QTEST_MAIN(ZorimWatchDependencyRepositoryTests)
#include "ZorimWatchDependencyRepositoryTests.moc"
