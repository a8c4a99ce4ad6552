#include "Installation.h"
#include "PinnedTimeZone.h"

#include "BundleModel.h"
#include "Data/TodoBatch.h"
#include "Data/TodoDay.h"
#include "ManagedObjectContext.h"
#include "PersistenceController.h"
#include "PersistentStoreCoordinator.h"
#include "Data/TodoUseCase.h"
#include "TemporaryHome.h"
#include "TodayTodo.h"
#include "TodoManagedObject.h"

#include <QTest>
#include <QTimeZone>
#include <memory>

// Two installations in different zones on one cloud folder, and one started again in another
// zone: a to-do stays on the day it was planned for, and every list is the same whole list.
class TodoZoneTests : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { pinTimeZone("Europe/Berlin"); }

    void zones_data() { addZonePairs(); }

    void bothSidesKeepTheDaysAndWholeLists_data() { zones_data(); }
    void bothSidesKeepTheDaysAndWholeLists()
    {
        QFETCH(QByteArray, zoneA);
        QFETCH(QByteArray, zoneB);
        QFETCH(QDate, day);
        TemporaryHome home;
        Installation a(home.filePath(QStringLiteral("A")), zoneA);
        Installation b(home.filePath(QStringLiteral("B")), zoneB);
        const QDateTime onA = a.startOf(day);
        a.write([&](TodoBatch& batch) {
            for (const char* text : {"a3", "a2", "a1"})
                TodoUseCase::create(batch, todayTodo(QString::fromLatin1(text), onA));
        });
        // B's own to-dos of the day before and of the day.
        const QDateTime onB = b.startOf(day);
        b.write([&](TodoBatch& batch) {
            TodoUseCase::create(batch, todayTodo(QStringLiteral("b-before"), b.startOf(day.addDays(-1))));
            for (const char* text : {"b2", "b1"})
                TodoUseCase::create(batch, todayTodo(QString::fromLatin1(text), onB));
        });
        a.sync();
        b.sync();
        a.sync();
        const QStringList expected = a.list(day);
        QCOMPARE(expected.size(), 5);
        QCOMPARE(b.list(day), expected);
        const auto titlesOf = [](const QStringList& list) {
            QStringList titles;
            for (const QString& entry : list)
                titles.append(entry.section(QLatin1Char(':'), 0, 0));
            return titles;
        };
        QCOMPARE(expected, numbered(titlesOf(expected)));
        // Each side's order of its own to-dos stays.
        const QStringList titles = titlesOf(expected);
        QVERIFY(titles.indexOf("a1") < titles.indexOf("a2") && titles.indexOf("a2") < titles.indexOf("a3"));
        QVERIFY(titles.indexOf("b1") < titles.indexOf("b2"));
        QCOMPARE(a.list(day.addDays(-1)), numbered({"b-before"}));
        QCOMPARE(b.list(day.addDays(-1)), numbered({"b-before"}));

        // A to-do written at the top after the exchange is on top on both sides.
        a.write([&](TodoBatch& batch) { TodoUseCase::create(batch, todayTodo(QStringLiteral("a0"), onA)); });
        a.sync();
        b.sync();
        QCOMPARE(titlesOf(b.list(day)), QStringList{"a0"} + titles);
        QCOMPARE(b.list(day), a.list(day));

        // At the same time A moves the last to the top, B the third to the end.
        const auto reorder = [&](Installation& side, qsizetype from, qint64 to) {
            side.write([&](TodoBatch& batch) {
                TodoBatch::List& list = batch.todayList(day);
                TodoUseCase::reorder(batch, *list.at(from), to);
            });
        };
        const QString movedByA = titles.last();
        const QString movedByB = titles.at(1);
        reorder(a, 5, 0);
        reorder(b, 2, 5);
        a.sync();
        b.sync();
        a.sync();
        const QStringList after = a.list(day);
        QCOMPARE(b.list(day), after);
        QCOMPARE(after.first().section(QLatin1Char(':'), 0, 0), movedByA);
        QCOMPARE(after.last().section(QLatin1Char(':'), 0, 0), movedByB);
        QCOMPARE(after, numbered(titlesOf(after)));
    }

    // A read of a day finds the to-dos on it and no others: also those of another zone whose
    // moment lies within a day of this zone's, after a change of date saved here and after one
    // taken from the other installation.
    void aDaysReadFindsItsTodosAlone()
    {
        TemporaryHome home;
        Installation seoul(home.filePath(QStringLiteral("A")), "Asia/Seoul");
        Installation losAngeles(home.filePath(QStringLiteral("B")), "America/Los_Angeles");
        const QDate day(2026, 12, 20);
        // 8:00 in Seoul on the 21st is 15:00 on the 20th in Los Angeles; 23:00 there on the
        // 20th is 16:00 on the 21st in Seoul.
        seoul.write([&](TodoBatch& batch) {
            TodoUseCase::create(batch,
                                todayTodo(QStringLiteral("seoul-21"), seoul.startOf(day.addDays(1)).addSecs(8 * 3600)));
            TodoUseCase::create(batch, todayTodo(QStringLiteral("seoul-20"), seoul.startOf(day)));
        });
        losAngeles.write([&](TodoBatch& batch) {
            TodoUseCase::create(batch, todayTodo(QStringLiteral("la-20"), losAngeles.startOf(day).addSecs(23 * 3600)));
        });
        seoul.sync();
        losAngeles.sync();
        seoul.sync();
        const auto titles = [](QStringList list) {
            for (QString& entry : list)
                entry = entry.section(QLatin1Char(':'), 0, 0);
            list.sort();
            return list;
        };
        const auto check = [&](Installation& side, const QStringList& on20, const QStringList& on21,
                               const QStringList& on22) {
            const std::pair<QDate, QStringList> expected[] = {
                {day.addDays(-1), {}}, {day, on20}, {day.addDays(1), on21}, {day.addDays(2), on22}};
            for (const auto& [each, todos] : expected) {
                const QStringList read = side.fetched(each);
                QCOMPARE(titles(read), todos);
                QCOMPARE(read, side.list(each));
            }
        };
        for (Installation* side : {&seoul, &losAngeles})
            check(*side, {"la-20", "seoul-20"}, {"seoul-21"}, {});

        // Seoul puts its 21st's to-do off to the 22nd; the other side takes it from the log.
        seoul.write([&](TodoBatch& batch) {
            const auto place = batch.find(TodoModel::TodoType::today, batch.todayList(day.addDays(1)).at(0)->id);
            TodoUseCase::changeDate(batch, *place, seoul.startOf(day.addDays(2)).addSecs(8 * 3600));
        });
        check(seoul, {"la-20", "seoul-20"}, {}, {"seoul-21"});
        seoul.sync();
        losAngeles.sync();
        check(losAngeles, {"la-20", "seoul-20"}, {}, {"seoul-21"});
    }

    // The same data folder opened again in another zone, as after a flight: the to-dos planned
    // in a zone stay on their days, those stored without one (by earlier versions) are read on
    // the days of the zone of the moment, and every list is numbered 0 to n-1 again.
    void startedInAnotherZoneKeepsTheDaysAndWholeLists()
    {
        TemporaryHome home;
        const QString folder = home.filePath(QStringLiteral("A"));
        const QDate day(2026, 12, 20);
        {
            Installation seoul(folder, "Asia/Seoul");
            seoul.write([&](TodoBatch& batch) {
                for (const char* text : {"p3", "p2", "p1"})
                    TodoUseCase::create(batch, todayTodo(QString::fromLatin1(text), seoul.startOf(day)));
                // 9:00 in Seoul on the 21st is still the 20th in Los Angeles.
                const QDateTime nextMorning = seoul.startOf(day.addDays(1)).addSecs(9 * 3600);
                for (const char* text : {"o2", "o1"})
                    TodoUseCase::create(batch, todayTodo(QString::fromLatin1(text), nextMorning));
            });
        }
        forgetZones(folder, {"o1", "o2"});
        {
            // A store of earlier versions reads as it did.
            Installation seoul(folder, "Asia/Seoul");
            QCOMPARE(seoul.list(day), numbered({"p1", "p2", "p3"}));
            QCOMPARE(seoul.list(day.addDays(1)), numbered({"o1", "o2"}));
        }
        Installation losAngeles(folder, "America/Los_Angeles");
        const QStringList read = losAngeles.list(day);
        QStringList titles;
        for (const QString& entry : read)
            titles.append(entry.section(QLatin1Char(':'), 0, 0));
        QCOMPARE(read, numbered(titles));
        titles.sort();
        QCOMPARE(titles, (QStringList{"o1", "o2", "p1", "p2", "p3"}));
        QCOMPARE(losAngeles.list(day.addDays(-1)), QStringList());
        QCOMPARE(losAngeles.list(day.addDays(1)), QStringList());
    }

    // A to-do put off by days keeps its clock time on the calendar of the zone it was planned
    // in, whichever zone the machine is in and across a change of summer time in either.
    void aDayLaterIsTheNextDayOfTheTodosZone_data()
    {
        QTest::addColumn<QByteArray>("machine");
        QTest::addColumn<QString>("planned");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("expected");
        const QTimeZone berlin("Europe/Berlin");
        const QTimeZone seoul("Asia/Seoul");
        QTest::newRow("Berlin's summer time starts, machine in UTC")
            << QByteArray("UTC") << QStringLiteral("Europe/Berlin")
            << QDateTime(QDate(2026, 3, 28), QTime(0, 0), berlin) << QDateTime(QDate(2026, 3, 29), QTime(0, 0), berlin);
        QTest::newRow("the machine's summer time starts, planned in Seoul")
            << QByteArray("Europe/Berlin") << QStringLiteral("Asia/Seoul")
            << QDateTime(QDate(2026, 3, 29), QTime(7, 30), seoul) << QDateTime(QDate(2026, 3, 30), QTime(7, 30), seoul);
        QTest::newRow("the machine's summer time ends, planned in UTC")
            << QByteArray("Europe/Berlin") << QStringLiteral("UTC")
            << QDateTime(QDate(2026, 10, 24), QTime(23, 30), QTimeZone::utc())
            << QDateTime(QDate(2026, 10, 25), QTime(23, 30), QTimeZone::utc());
        QTest::newRow("stored without a zone: the machine's")
            << QByteArray("Europe/Berlin") << QString() << QDateTime(QDate(2026, 3, 28), QTime(9, 0), berlin)
            << QDateTime(QDate(2026, 3, 29), QTime(9, 0), berlin);
    }
    void aDayLaterIsTheNextDayOfTheTodosZone()
    {
        QFETCH(QByteArray, machine);
        QFETCH(QString, planned);
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, expected);
        pinTimeZone(machine);
        const std::optional<QString> zone = planned.isEmpty() ? std::nullopt : std::optional(planned);
        const QDateTime later = TodoDay::daysLater(date, zone, 1);
        QCOMPARE(later.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
        QCOMPARE(TodoDay::of(later, zone), TodoDay::of(date, zone).addDays(1));
    }

private:
    // The to-dos lose the zone they were planned in, as rows of earlier versions have none.
    static void forgetZones(const QString& folder, const QStringList& titles)
    {
        PersistenceController controller(QStringLiteral("Zorim"), folder, false, true,
                                         bundleModel(QStringLiteral("Zorim")));
        controller.configure();
        controller.container()->loadPersistentStores(
            [](const Platform::PersistentStoreDescription&, const std::optional<Platform::ObjectStoreError>& error) {
                QVERIFY(!error);
            });
        const auto context = controller.container()->newBackgroundContext();
        context->performAndWait([&] {
            for (const auto& object :
                 context->fetch<TodoManagedObject>(Platform::FetchRequest(TodayTodo::entityName))) {
                if (titles.contains(object->todo().value_or(QString())))
                    object->setTimeZone(std::nullopt);
            }
            context->save();
        });
    }
};

QTEST_GUILESS_MAIN(TodoZoneTests)
#include "TodoZoneTests.moc"
