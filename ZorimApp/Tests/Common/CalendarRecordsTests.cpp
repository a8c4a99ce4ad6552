#include "Common/CalendarMonthModel.h"
#include "Common/Clock.h"
#include "Common/Month.h"
#include "Common/WeekDay.h"
#include "PinnedTimeZone.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSet>
#include <QTest>

class CalendarRecordsTests : public QObject
{
    Q_OBJECT

    static CalendarDayModel cell(MonthState state, qint64 day = 1)
    {
        return CalendarDayModel(2024, Month::march, WeekDay::friday, day, state);
    }

private slots:
    // QML reads a page down to its cells, the enumerations as their raw values.
    void qmlReadsThePageDownToItsCells()
    {
        const CalendarDayModel cell(2026, Month::march, WeekDay::thursday, 5, MonthState::next);
        const CalendarMonthModel page(2, {CalendarWeekModel({cell})});
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(
            "import QtQml\n"
            "QtObject {\n"
            "    property var page\n"
            "    readonly property var cell: page.weekModels[0].dayModels[0]\n"
            "    readonly property var read: [page.index, cell.year, cell.month, cell.weekDay, cell.day,\n"
            "                                 cell.monthState]\n"
            "}",
            QUrl());
        std::unique_ptr<QObject> reader(component.createWithInitialProperties({{"page", QVariant::fromValue(page)}}));
        QVERIFY2(reader, qPrintable(component.errorString()));
        QCOMPARE(reader->property("read").toList(), QVariantList({2, 2026, 3, 4, 5, 2}));
    }

    void initTestCase() { pinTimeZone("Europe/Berlin"); }
    void cleanup() { Clock::unpin(); }

    void monthFromRawValue_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<std::optional<Month>>("expected");
        QTest::newRow("0") << qint64(0) << std::optional<Month>();
        QTest::newRow("1") << qint64(1) << std::optional<Month>(Month::january);
        QTest::newRow("12") << qint64(12) << std::optional<Month>(Month::december);
        QTest::newRow("13") << qint64(13) << std::optional<Month>();
        QTest::newRow("negative") << qint64(-3) << std::optional<Month>();
    }
    void monthFromRawValue()
    {
        QFETCH(qint64, raw);
        QFETCH(std::optional<Month>, expected);
        QCOMPARE(::monthFromRawValue(raw), expected);
    }

    void weekDayFromRawValue_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<std::optional<WeekDay>>("expected");
        QTest::newRow("-1") << qint64(-1) << std::optional<WeekDay>();
        QTest::newRow("0") << qint64(0) << std::optional<WeekDay>(WeekDay::sunday);
        QTest::newRow("6") << qint64(6) << std::optional<WeekDay>(WeekDay::saturday);
        QTest::newRow("7") << qint64(7) << std::optional<WeekDay>();
    }
    void weekDayFromRawValue()
    {
        QFETCH(qint64, raw);
        QFETCH(std::optional<WeekDay>, expected);
        QCOMPARE(::weekDayFromRawValue(raw), expected);
    }

    void allCasesInDeclarationOrder()
    {
        QCOMPARE(allWeekDays().size(), 7);
        QCOMPARE(allWeekDays().first(), WeekDay::sunday);
        QCOMPARE(allWeekDays().last(), WeekDay::saturday);
        for (int i = 0; i < allWeekDays().size(); ++i)
            QCOMPARE(rawValue(allWeekDays().at(i)), i);
        QCOMPARE(allMonths().size(), 12);
        QCOMPARE(allMonths().first(), Month::january);
        for (int i = 0; i < allMonths().size(); ++i)
            QCOMPARE(rawValue(allMonths().at(i)), i + 1);
    }

    void weekDayCodesAsBareInteger()
    {
        const QJsonArray coded{toJson(WeekDay::friday), toJson(WeekDay::sunday)};
        QCOMPARE(QJsonDocument(coded).toJson(QJsonDocument::Compact), QByteArray("[5,0]"));
    }

    void weekDayDecoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<WeekDay>>("expected");
        QTest::newRow("5") << QByteArray("[5]") << std::optional<WeekDay>(WeekDay::friday);
        QTest::newRow("0") << QByteArray("[0]") << std::optional<WeekDay>(WeekDay::sunday);
        QTest::newRow("7") << QByteArray("[7]") << std::optional<WeekDay>();
        QTest::newRow("-1") << QByteArray("[-1]") << std::optional<WeekDay>();
        QTest::newRow("fraction") << QByteArray("[2.5]") << std::optional<WeekDay>();
        QTest::newRow("huge") << QByteArray("[1e300]") << std::optional<WeekDay>();
        QTest::newRow("text") << QByteArray("[\"5\"]") << std::optional<WeekDay>();
        QTest::newRow("bool") << QByteArray("[true]") << std::optional<WeekDay>();
        QTest::newRow("null") << QByteArray("[null]") << std::optional<WeekDay>();
    }
    void weekDayDecoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<WeekDay>, expected);
        QCOMPARE(weekDayFromJson(QJsonDocument::fromJson(json).array().first()), expected);
    }

    void recordsCreatedSeparatelyAreUnequal()
    {
        const CalendarDayModel first = cell(MonthState::current);
        const CalendarDayModel second = cell(MonthState::current);
        QVERIFY(first != second);
        CalendarDayModel copy = first;
        QCOMPARE(copy, first);
        QCOMPARE(qHash(copy), qHash(first));

        const CalendarWeekModel week({first});
        CalendarWeekModel weekCopy = week;
        QCOMPARE(weekCopy, week);
        QVERIFY(CalendarWeekModel({first}) != week);
        weekCopy.setDayModels({second});
        QVERIFY(weekCopy != week);

        const CalendarMonthModel page(0, {week});
        CalendarMonthModel pageCopy = page;
        QCOMPARE(pageCopy, page);
        QCOMPARE(qHash(pageCopy), qHash(page));
        pageCopy.setIndex(1);
        QVERIFY(pageCopy != page);
        QCOMPARE(QSet<CalendarMonthModel>({page, page}).size(), 1);
    }

    void hasCurrentMonth()
    {
        QList<CalendarDayModel> previous;
        for (int day = 1; day <= 7; ++day)
            previous.append(cell(MonthState::prev, day));
        QVERIFY(!CalendarWeekModel(previous).hasCurrentMonth());
        QVERIFY(!CalendarWeekModel(QList<CalendarDayModel>()).hasCurrentMonth());
        QVERIFY(CalendarWeekModel({cell(MonthState::next), cell(MonthState::current), cell(MonthState::next)})
                    .hasCurrentMonth());
    }

    void isToday_data()
    {
        QTest::addColumn<CalendarDayModel>("model");
        QTest::addColumn<bool>("expected");
        QTest::newRow("today, other weekday and state")
            << CalendarDayModel(2024, Month::march, WeekDay::monday, 31, MonthState::next) << true;
        QTest::newRow("same day number, other month")
            << CalendarDayModel(2024, Month::april, WeekDay::sunday, 31, MonthState::current) << false;
        QTest::newRow("other year") << CalendarDayModel(2023, Month::march, WeekDay::sunday, 31, MonthState::current)
                                    << false;
    }
    void isToday()
    {
        QFETCH(CalendarDayModel, model);
        QFETCH(bool, expected);
        Clock::pin(QDateTime(QDate(2024, 3, 31), QTime(23, 30)));
        QCOMPARE(model.isToday(), expected);
    }

    void asDateIsMidnightOfTheCell()
    {
        Clock::pin(QDateTime(QDate(2024, 5, 5), QTime(17, 45)));
        const CalendarDayModel leapDay(2024, Month::february, WeekDay::thursday, 29, MonthState::current);
        QCOMPARE(leapDay.asDate(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
        Clock::pin(QDateTime(QDate(2024, 5, 5), QTime(3, 10)));
        QCOMPARE(leapDay.asDate(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    }

    void asDateWithoutSuchDayIsNow()
    {
        const QDateTime now(QDate(2024, 5, 5), QTime(17, 45));
        Clock::pin(now);
        QCOMPARE(CalendarDayModel(2024, Month::april, WeekDay::monday, 31, MonthState::current).asDate(), now);
        QCOMPARE(CalendarDayModel(2024, Month::april, WeekDay::monday, 0, MonthState::current).asDate(), now);
    }
};

QTEST_GUILESS_MAIN(CalendarRecordsTests)
#include "CalendarRecordsTests.moc"
