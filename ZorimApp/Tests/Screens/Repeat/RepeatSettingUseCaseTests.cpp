#include "PinnedTimeZone.h"
#include "TodoTestRun.h"
#include "TodoWriteFixture.h"

#include "Common/Clock.h"
#include "Common/Date.h"
#include "Data/AppError.h"
#include "Data/TodoOptionList.h"
#include "Data/UuidText.h"
#include "Data/RepeatSettingUseCase.h"
#include "Data/TodoDay.h"

#include <QJsonDocument>
#include <QMap>
#include <QSet>
#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>
#include <algorithm>

using Type = TodoModel::TodoType;

namespace {

// The two zones change their clocks in opposite seasons. A series through April 2024 keeps one
// offset in Berlin after 31 March but crosses the end of summer time in Auckland on 7 April, so
// 09:00 has to hold as wall-clock time rather than as a step of 24 hours.
const QByteArrayList zones{"Europe/Berlin", "Pacific/Auckland"};

// The text is read as wall-clock time in the local zone, so the same text is another instant in
// another row. Call it after open(), or the date belongs to whatever zone was pinned before.
QDateTime at(const char* day, const char* time = "09:00")
{
    return Platform::LocalTimeZone::at(QDate::fromString(QString::fromLatin1(day), Qt::ISODate),
                                       QTime::fromString(QString::fromLatin1(time)), false);
}

// The fixed width matters to callers: left(5) is the day and mid(6) the time. The year is dropped,
// which is enough because the seeded dates all lie in 2024.
QString shown(const QDateTime& date)
{
    return Platform::LocalTimeZone::of(date).toString(QStringLiteral("MM-dd hh:mm"));
}

// Turns "1 5" into Monday and Friday, and an empty text into an empty list. The result of
// weekDayFromRawValue is dereferenced unchecked, so a table may hold just numbers that name a
// weekday.
QList<WeekDay> weekdaysFrom(const QString& rawValues)
{
    QList<WeekDay> weekdays;
    for (const QString& raw : rawValues.split(' ', Qt::SkipEmptyParts))
        weekdays.append(*weekDayFromRawValue(raw.toInt()));
    return weekdays;
}

} // namespace

// The data tables hold plain texts, such as dates, operation names and weekday numbers, and the
// helpers turn them into model values inside the test, after the zone is pinned. Building a
// QDateTime in a _data function would read it in the wrong zone.
class RepeatSettingUseCaseTests : public QObject
{
    Q_OBJECT

    std::unique_ptr<TodoWriteFixture> m_store;
    // Built on the use case that m_store hands out, so it is declared after the store and goes
    // before it, both here on destruction and in cleanup().
    std::unique_ptr<RepeatSettingUseCase> m_useCase;

    void open(const QByteArray& zone)
    {
        // The zone comes first because at() on the next line reads it. The clock then stands at
        // noon on 1 March 2024 before the fixture and the use case are made, so the tests do not
        // depend on the day they run.
        pinTimeZone(zone);
        Clock::pin(at("2024-03-01", "12:00"));
        m_store = std::make_unique<TodoWriteFixture>();
        m_useCase = std::make_unique<RepeatSettingUseCase>(m_store->useCase());
    }

    // Two other to-dos on every day from `first` through `last`; the origin "R" between them
    // on its own day.
    TodoModel seedDays(const QDateTime& origin, const char* first, const char* last)
    {
        // Stays default-constructed when the origin's day lies outside first to last, so callers
        // pick a range that includes it. Days are compared in the local zone, as at() made them.
        TodoModel seeded;
        for (QDate day = QDate::fromString(first, Qt::ISODate); day <= QDate::fromString(last, Qt::ISODate);
             day = day.addDays(1)) {
            const QDateTime noon = Platform::LocalTimeZone::at(day, QTime(12, 0), false);
            m_store->seed(Type::today, "X", 0, noon);
            if (day == Platform::LocalTimeZone::of(origin).date())
                seeded = m_store->seed(Type::today, "R", 1, origin);
            // On the origin's day "Y" moves to index 2 because "R" holds 1, giving X R Y. On other
            // days it is 1, giving X Y, so the indexes start out without a gap.
            m_store->seed(Type::today, "Y", day == Platform::LocalTimeZone::of(origin).date() ? 2 : 1, noon);
        }
        return seeded;
    }

    // The rule, stored on the origin and on occurrences of an earlier write on those days.
    void seedSeries(const TodoModel& origin, const RepeatModel& rule, const QList<QDateTime>& occurrences)
    {
        // The options are encoded once and shared, so the old occurrences carry the same rule, and
        // with it the same id, as the origin. They are seeded as completed, which lets
        // regeneration() tell a kept occurrence from a new, open one.
        const QByteArray options = TodoOptionList::encode({TodoOption::repeat(rule)});
        TodoModel withRule = origin;
        withRule.options = {TodoOption::repeat(rule)};
        QVERIFY(succeeds(m_store->useCase()->update(withRule, TodoField::options)));
        for (const QDateTime& date : occurrences)
            m_store->seed(Type::today, "R", 0, date, true, options);
    }

    // In Berlin: the origin "R" on 1 April at 09:00 among other to-dos through 5 April, with an
    // every-day series through 3 April written earlier.
    TodoModel seedWrittenSeries()
    {
        // The returned to-do is the value seedDays() gave, before the rule was stored on it. A
        // test that needs the current record asks stored() for it.
        open("Europe/Berlin");
        const QDateTime originDate = at("2024-04-01");
        const TodoModel todo = seedDays(originDate, "2024-04-01", "2024-04-05");
        seedSeries(todo, RepeatModel(todo.id, RepeatModel::RepeatType::everyday(), originDate, at("2024-04-03")),
                   {at("2024-04-02"), at("2024-04-03")});
        return todo;
    }

    // "MM-dd hh:mm" of every stored to-do of the series but the origin, by date.
    QStringList occurrences(const QUuid& ruleId) const
    {
        QList<QDateTime> dates;
        for (const TodoModel& todo : m_store->allToday()) {
            const auto rule = todo.repeatModel();
            // The rule's id is the id of its origin, which is how the origin is told apart from
            // its series. Once that to-do is deleted, no id matches, so the one that takes over is
            // listed here as well. QUuid compares by value, so the letter case of the stored id
            // plays no part.
            if (rule && rule->id == ruleId && todo.id != ruleId)
                dates.append(*todo.date);
        }
        // Sorted as instants before formatting, so the order follows time and not the order in
        // which the store returns its rows.
        std::sort(dates.begin(), dates.end());
        QStringList result;
        for (const QDateTime& date : dates)
            result.append(shown(date));
        return result;
    }

    // Each day's texts, checked to be numbered 0..n-1; "R" first on a day with an occurrence.
    QStringList days() const
    {
        // Inserting again under the same day replaces the date, leaving one date per day. Which of
        // them stays does not matter, since it just names the day to savedContiguous(). The map
        // also puts the days in order, and a day without to-dos gives no entry.
        QMap<QDate, QDateTime> byDay;
        for (const TodoModel& todo : m_store->allToday())
            byDay.insert(Platform::LocalTimeZone::of(*todo.date).date(), *todo.date);
        QStringList result;
        for (const QDateTime& day : std::as_const(byDay))
            result.append(Platform::LocalTimeZone::of(day).toString("MM-dd ")
                          + m_store->savedContiguous(Type::today, day).join(' '));
        return result;
    }

    // Everything stored, in a comparable form.
    QStringList snapshot() const
    {
        // Id, text, date, index and encoded options go into a row, so a shifted neighbour or a
        // changed rule shows up as well as an added or removed to-do. Sorting makes two snapshots
        // comparable whatever order the store returns.
        QStringList rows;
        for (const TodoModel& todo : m_store->allToday()) {
            rows.append(QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(todo.id.toString(), todo.todo, shown(*todo.date))
                            .arg(todo.index)
                            .arg(QString::fromUtf8(TodoOptionList::encode(todo.options))));
        }
        rows.sort();
        return rows;
    }

    // Ends the whole test run when the id is missing, so a caller never goes on with an empty
    // to-do. Use it just for to-dos that must exist.
    TodoModel stored(const QUuid& id) const
    {
        for (const TodoModel& todo : m_store->allToday()) {
            if (todo.id == id)
                return todo;
        }
        qFatal("no stored to-do with that id");
    }

    // The parameters are taken by value because a coroutine can suspend: references could outlive
    // the caller's objects. The operation is chosen apart from the rule's kind, so a row can send
    // an every-day rule through the custom operation. A name other than the first two runs the
    // none operation.
    QCoro::Task<bool> run(QString operation, RepeatModel rule)
    {
        if (operation == "everyday")
            co_return co_await m_useCase->createEverydayTodo(rule);
        if (operation == "custom")
            co_return co_await m_useCase->createCustomRepeatTodo(rule);
        co_return co_await m_useCase->createNoneRepeatTodo(rule);
    }

    // Whether the operation ran without error, and wrote.
    QCoro::Task<std::optional<bool>> attempt(QString operation, RepeatModel rule)
    {
        // Gives three outcomes: true when something was written, false when the operation ran but
        // had nothing to write, and an empty optional for an AppError. Other exceptions pass
        // through and fail the test.
        try {
            co_return co_await run(operation, rule);
        } catch (const AppError&) {
            // The one failure a screen catches.
            co_return std::nullopt;
        }
    }

    // Blocks until the coroutine has finished while events are still handled, so a test can check
    // the store on its next statement.
    std::optional<bool> write(const QString& operation, const RepeatModel& rule)
    {
        return QCoro::waitFor(attempt(operation, rule));
    }

    // Uses the same names as run(), so a table can give one word for both the operation and the
    // kind. The weekdays count for "custom" alone.
    static RepeatModel::RepeatType kind(const QString& name, const QString& weekdays)
    {
        if (name == "everyday")
            return RepeatModel::RepeatType::everyday();
        if (name == "custom")
            return RepeatModel::RepeatType::custom(weekdaysFrom(weekdays));
        return RepeatModel::RepeatType::none();
    }

private slots:
    // QtTest calls this after each test function and each data row, also after a failed check. The
    // use case is dropped before the store it was built on.
    void cleanup()
    {
        m_useCase.reset();
        m_store.reset();
        Clock::unpin();
    }

    // A new rule on a to-do: its series from the day after it through the end date.
    void series_data()
    {
        // The expected column is a comma-separated list of shown() texts, and an empty text means
        // no occurrence at all. The end may carry a time; without one, series() adds 09:00.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("weekdays");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("expected");

        // The range crosses two month ends and a leap day: 31 January, the 29 days of February and
        // 1 March make 31 occurrences. The origin on 30 January is not among them.
        QStringList winter;
        for (QDate day(2024, 1, 31); day <= QDate(2024, 3, 1); day = day.addDays(1))
            winter.append(day.toString("MM-dd") + " 10:00");
        for (const QByteArray& zone : zones) {
            // The zone is part of the row name, so the same case stays distinguishable in the
            // output for both zones.
            const auto row = [&zone](const char* name) { return &QTest::addRow("%s: %s", zone.constData(), name); };
            *row("Monday origin, Wednesday end") << zone << "2024-04-01 09:00"
                                                 << "everyday"
                                                 << "everyday"
                                                 << ""
                                                 << "2024-04-03"
                                                 << "04-02 09:00,04-03 09:00";
            *row("Monday and Friday over two weeks") << zone << "2024-04-01 09:00"
                                                     << "custom"
                                                     << "custom"
                                                     << "1 5"
                                                     << "2024-04-14"
                                                     << "04-05 09:00,04-08 09:00,04-12 09:00";
            *row("end on the origin's day") << zone << "2024-04-01 09:00"
                                            << "everyday"
                                            << "everyday"
                                            << ""
                                            << "2024-04-01"
                                            << "";
            *row("end on the day after") << zone << "2024-04-01 09:00"
                                         << "everyday"
                                         << "everyday"
                                         << ""
                                         << "2024-04-02"
                                         << "04-02 09:00";
            *row("end before the origin") << zone << "2024-04-01 09:00"
                                          << "everyday"
                                          << "everyday"
                                          << ""
                                          << "2024-03-25"
                                          << "";
            *row("custom without weekdays") << zone << "2024-04-01 09:00"
                                            << "custom"
                                            << "custom"
                                            << ""
                                            << "2024-04-07"
                                            << "";
            *row("every day through the custom operation") << zone << "2024-04-01 09:00"
                                                           << "custom"
                                                           << "everyday"
                                                           << ""
                                                           << "2024-04-03"
                                                           << "04-02 09:00,04-03 09:00";
            *row("31 Jan to 1 Mar") << zone << "2024-01-30 10:00"
                                    << "everyday"
                                    << "everyday"
                                    << ""
                                    << "2024-03-01" << winter.join(',');
            *row("an end date late on its day") << zone << "2024-04-01 09:00"
                                                << "everyday"
                                                << "everyday"
                                                << ""
                                                << "2024-04-02 23:59"
                                                << "04-02 09:00";
        }
        // 02:30 does not exist on the day the clocks go forward.
        QTest::newRow("Europe/Berlin: 02:30 across the spring-forward day")
            << QByteArray("Europe/Berlin") << "2024-03-30 02:30"
            << "everyday"
            << "everyday"
            << ""
            << "2024-04-01"
            << "03-31 03:30,04-01 02:30";
        // The southern spring has the same gap on 29 September. The day after is back at 02:30, so
        // a time pushed to 03:30 must not be handed on: each occurrence takes its time from the
        // origin, not from the one before it.
        QTest::newRow("Pacific/Auckland: 02:30 across the spring-forward day")
            << QByteArray("Pacific/Auckland") << "2024-09-28 02:30"
            << "everyday"
            << "everyday"
            << ""
            << "2024-09-30"
            << "09-29 03:30,09-30 02:30";
    }
    void series()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, origin);
        QFETCH(QString, operation);
        QFETCH(QString, kind);
        QFETCH(QString, weekdays);
        QFETCH(QString, end);
        QFETCH(QString, expected);
        open(zone);
        const QStringList originParts = origin.split(' ');
        const QDateTime originDate = at(qPrintable(originParts[0]), qPrintable(originParts[1]));
        // The default time is appended and the second part taken. "2024-04-03" becomes "2024-04-03
        // 09:00" and gives 09:00, while "2024-04-02 23:59" becomes three parts, of which the added
        // 09:00 is ignored.
        const QStringList endParts = (end + " 09:00").split(' ');
        const QDateTime endDate = at(qPrintable(endParts[0]), qPrintable(endParts[1]));
        // Days without an occurrence are seeded on both sides, so one written too early or too
        // late would show in days(). With the end on 25 March, before the origin of 1 April, the
        // maximum falls back to 31 March and the range still reaches 2 April, past the origin.
        const QDate first = originDate.date().addDays(-1);
        const QDate last = std::max(first, endDate.date()).addDays(2);
        const TodoModel todo =
            seedDays(originDate, qPrintable(first.toString(Qt::ISODate)), qPrintable(last.toString(Qt::ISODate)));
        // The class name is needed because the fetched column kind hides the function of the same
        // name.
        const RepeatModel rule(todo.id, RepeatSettingUseCaseTests::kind(kind, weekdays), originDate, endDate);
        // Counted after the seeding, so the difference below belongs to the write alone. A
        // difference of 1 means the rule, the occurrences and the index shifts go into one
        // transaction.
        const int before = m_store->transactions();

        // True is expected even in rows without occurrences, because the rule is still stored on
        // the origin.
        QCOMPARE(write(operation, rule), std::optional(true));

        QCOMPARE(m_store->transactions() - before, 1);
        QCOMPARE(occurrences(todo.id), expected.split(',', Qt::SkipEmptyParts));
        // Cuts the time off, so "04-05 09:00" becomes "04-05" and can be matched with the day at
        // the start of each entry of days().
        const QStringList occurrenceDays =
            expected.split(',', Qt::SkipEmptyParts).replaceInStrings(QRegularExpression(" .*"), "");
        // An entry looks like "04-02 R X Y". The origin keeps its place between its neighbours, a
        // new occurrence goes to the top and pushes X and Y down, and a day outside the series is
        // left as seeded.
        for (const QString& day : days()) {
            const QString date = day.left(5);
            const QString texts = day.mid(6);
            if (date == shown(originDate).left(5))
                QCOMPARE(texts, QStringLiteral("X R Y"));
            else if (occurrenceDays.contains(date))
                QCOMPARE(texts, QStringLiteral("R X Y"));
            else
                QCOMPARE(texts, QStringLiteral("X Y"));
        }
        const TodoModel written = stored(todo.id);
        QVERIFY(written.repeatModel());
        QCOMPARE(written.repeatModel()->endDate, std::optional(endDate));
    }

    // A rule set on a machine in another zone than its to-do's: the weekdays and the end are
    // those of the to-do's own calendar, as the app shows its days, not the machine's.
    void seriesFollowsTheTodosZone_data()
    {
        QTest::addColumn<QByteArray>("planned");
        QTest::addColumn<QByteArray>("machine");
        // 09:00 on Monday 1 April in Seoul is 17:00 on Sunday 31 March in Los Angeles. Taking
        // weekdays from the machine's calendar would miss the Mondays.
        QTest::newRow("Seoul to-do, set in Los Angeles")
            << QByteArray("Asia/Seoul") << QByteArray("America/Los_Angeles");
        // The opposite direction: 09:00 on Monday in Los Angeles is already 01:00 on Tuesday 2
        // April in Seoul.
        QTest::newRow("Los Angeles to-do, set in Seoul")
            << QByteArray("America/Los_Angeles") << QByteArray("Asia/Seoul");
    }
    void seriesFollowsTheTodosZone()
    {
        QFETCH(QByteArray, planned);
        QFETCH(QByteArray, machine);
        open(machine);
        const QTimeZone zone(planned);
        // Monday 1 April at 09:00 where it was planned.
        const QDateTime originDate = QDateTime(QDate(2024, 4, 1), QTime(9, 0), zone);
        const TodoModel origin{.id = QUuid::createUuid(),
                               .type = Type::today,
                               .todo = QStringLiteral("R"),
                               .date = originDate,
                               .timeZone = QString::fromLatin1(planned)};
        // Created through the use case from a full model, so that the stored to-do carries the
        // planned zone's name.
        QVERIFY(succeeds(m_store->useCase()->create(origin)));
        // 15 April, written as its start where the to-do was planned.
        const QDateTime endDate = TodoDay::startOf(QDate(2024, 4, 15), QString::fromLatin1(planned));
        // The end is a day, not an instant: 15 April counts although its start comes before the
        // 09:00 occurrence. For the Seoul to-do that start is 08:00 on 14 April in Los Angeles, so
        // reading the end by the machine's calendar would lose the last Monday.
        const RepeatModel rule(origin.id, RepeatModel::RepeatType::custom({WeekDay::monday}), originDate, endDate);

        QCOMPARE(write("custom", rule), std::optional(true));

        QStringList written;
        for (const TodoModel& todo : m_store->allToday()) {
            if (todo.id == origin.id || !todo.repeatModel() || todo.repeatModel()->id != origin.id)
                continue;
            QCOMPARE(todo.timeZone, origin.timeZone);
            QCOMPARE(TodoDay::of(todo), todo.date->toTimeZone(zone).date());
            written.append(todo.date->toTimeZone(zone).toString(QStringLiteral("MM-dd hh:mm")));
        }
        written.sort();
        // The Mondays after the origin up to the end, written in the planned zone. The origin's
        // own Monday is left out by the filter above.
        QCOMPARE(written, (QStringList{"04-08 09:00", "04-15 09:00"}));
    }

    // Occurrences another writer stored with the rule's id in lower case belong to the series
    // as well: written again, the series holds each of its days once.
    void seriesFoundWhateverTheIdsLetterCase()
    {
        open("Europe/Berlin");
        const QDateTime originDate = at("2024-04-01");
        const TodoModel todo = seedDays(originDate, "2024-04-01", "2024-04-05");
        const RepeatModel rule(todo.id, RepeatModel::RepeatType::everyday(), originDate, at("2024-04-03"));
        // The empty list stores the rule on the origin alone; the occurrences follow below with
        // their own spelling of the id.
        seedSeries(todo, rule, {});
        QByteArray lowerCase = TodoOptionList::encode({TodoOption::repeat(rule)});
        lowerCase.replace(uuidText(rule.id).toLatin1(), uuidText(rule.id).toLower().toLatin1());
        // Confirms that the replacement took hold. If the encoding spelled the id in another way,
        // the occurrences would be ordinary ones and the test would prove nothing.
        QVERIFY(lowerCase.contains(uuidText(rule.id).toLower().toLatin1()));
        for (const char* day : {"2024-04-02", "2024-04-03"})
            m_store->seed(Type::today, "R", 0, at(day), false, lowerCase);
        // The occurrences must already count as part of the series before the write. If the write
        // then failed to find them, 2 and 3 April would appear twice in the list below.
        QCOMPARE(occurrences(todo.id), (QStringList{"04-02 09:00", "04-03 09:00"}));

        const RepeatModel longer(todo.id, RepeatModel::RepeatType::everyday(), originDate, at("2024-04-05"));
        QCOMPARE(write("everyday", longer), std::optional(true));

        QCOMPARE(occurrences(todo.id), (QStringList{"04-02 09:00", "04-03 09:00", "04-04 09:00", "04-05 09:00"}));
    }

    // A series written again after the origin or the rule changed: the origin stays, the
    // old occurrences on days the new rule drops go whatever their dates, and only the new
    // rule's days hold one.
    void regeneration_data()
    {
        // The old series runs daily from 2 to 7 April. An empty movedTo leaves the origin on 1
        // April, and the end of the "none" row is not used.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("movedTo");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("expected");
        for (const QByteArray& zone : zones) {
            const auto row = [&zone](const char* name) { return &QTest::addRow("%s: %s", zone.constData(), name); };
            *row("unchanged") << zone << ""
                              << "everyday"
                              << "2024-04-05"
                              << "04-02 09:00,04-03 09:00,04-04 09:00,04-05 09:00";
            *row("origin moved later") << zone << "2024-04-03"
                                       << "everyday"
                                       << "2024-04-05"
                                       << "04-04 09:00,04-05 09:00";
            *row("origin moved earlier") << zone << "2024-03-30"
                                         << "everyday"
                                         << "2024-04-05"
                                         << "03-31 09:00,04-01 09:00,04-02 09:00,04-03 09:00,04-04 09:00,04-05 09:00";
            *row("shortened") << zone << ""
                              << "everyday"
                              << "2024-04-03"
                              << "04-02 09:00,04-03 09:00";
            *row("switched off") << zone << ""
                                 << "none"
                                 << "2024-04-05"
                                 << "";
            *row("switched to weekdays") << zone << ""
                                         << "custom"
                                         << "2024-04-05"
                                         << "04-05 09:00";
        }
    }
    void regeneration()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, movedTo);
        QFETCH(QString, operation);
        QFETCH(QString, end);
        QFETCH(QString, expected);
        open(zone);
        const QDateTime originDate = at("2024-04-01");
        TodoModel todo = seedDays(originDate, "2024-03-29", "2024-04-09");
        const RepeatModel old(todo.id, RepeatModel::RepeatType::everyday(), originDate, at("2024-04-07"));
        QList<QDateTime> oldDates;
        // One to six days after the origin are 2 to 7 April, matching the old rule's end.
        // Date::addDay steps by calendar day, so 09:00 also holds across Auckland's clock change
        // on the 7th.
        for (int day = 1; day <= 6; ++day)
            oldDates.append(Date::addDay(originDate, day));
        seedSeries(todo, old, oldDates);
        // The move is stored before the rule is written, and just the date field is updated. The
        // to-do is read again first because seedSeries() gave the stored one its rule.
        if (!movedTo.isEmpty()) {
            todo = stored(todo.id);
            todo.date = at(qPrintable(movedTo));
            QVERIFY(succeeds(m_store->useCase()->update(todo, TodoField::date)));
        }
        // The rule keeps the date of 1 April even in rows where the origin has moved. The expected
        // days start after the stored date, 4 April for a move to the 3rd, so the series has to
        // follow the to-do in the store. The weekday "5" makes 5 April the one Friday in range.
        const RepeatModel rule(todo.id, kind(operation, "5"), originDate,
                               operation == "none" ? std::nullopt : std::optional(at(qPrintable(end))));
        const int before = m_store->transactions();

        QCOMPARE(write(operation, rule), std::optional(true));

        QCOMPARE(m_store->transactions() - before, 1);
        QCOMPARE(occurrences(todo.id), expected.split(',', Qt::SkipEmptyParts));
        int origins = 0;
        for (const TodoModel& each : m_store->allToday()) {
            if (each.id == todo.id) {
                ++origins;
                // Only the day is compared: the origin must still stand where the user put it, and
                // not be replaced by an occurrence of its own series.
                QCOMPARE(shown(*each.date).left(5),
                         shown(movedTo.isEmpty() ? originDate : at(qPrintable(movedTo))).left(5));
                QCOMPARE(each.repeatModel()->type.kind(), rule.type.kind());
                QVERIFY(!each.completed);
            } else if (each.todo == "R") {
                // The earlier occurrences were done: one kept is still done, a new one is open.
                const bool kept = std::any_of(oldDates.cbegin(), oldDates.cend(), [&each](const QDateTime& date) {
                    // Matching is by day. With the origin moved to 30 March, 31 March and 1 April
                    // had no old occurrence and must be open, while 2 to 5 April stay done.
                    return Platform::LocalTimeZone::of(date).date() == Platform::LocalTimeZone::of(*each.date).date();
                });
                QCOMPARE(each.completed, kept);
            }
        }
        // Rules out both a lost origin and a second to-do with its id.
        QCOMPARE(origins, 1);
        // Deleting old occurrences leaves gaps and adding new ones moves neighbours, so the
        // numbering is checked on all seeded days, not just those of the series.
        for (const QString& day : days())
            QVERIFY2(!day.contains("not contiguous"), qPrintable(day));
    }

    // A changed rule keeps, on each day it still has, the occurrence as it stands: done or
    // open, its text, its alarm and its place in the day; it deletes the days it drops and
    // adds the days it gains, at the top of their days.
    void aChangedRuleKeepsTheOccurrencesOnItsDays_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("weekdays");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("expected");
        // An entry reads: day, text, done or open, alarm time or "-", kept or new, index. Index 2
        // is the place after X and Y, while a new occurrence has 0.
        const QStringList kept{"04-02 Alpha done - kept #2", "04-03 Alpha renamed open - kept #2",
                               "04-04 Alpha open 18:00 kept #2", "04-05 Alpha open - kept #2",
                               "04-06 Alpha open - kept #2"};
        QTest::newRow("a later end") << "everyday"
                                     << ""
                                     << "2024-04-08"
                                     << kept + QStringList{"04-07 Alpha open - new #0", "04-08 Alpha open - new #0"};
        // The first three entries are 2 to 4 April; those of the 5th and 6th are dropped.
        QTest::newRow("an earlier end") << "everyday"
                                        << ""
                                        << "2024-04-04" << kept.mid(0, 3);
        // 2, 4 and 6 April 2024 are a Tuesday, a Thursday and a Saturday, so entries 0, 2 and 4
        // stay. The later end adds nothing, because 7 and 8 April are a Sunday and a Monday.
        QTest::newRow("on Tuesdays, Thursdays and Saturdays")
            << "custom"
            << "2 4 6"
            << "2024-04-08" << QStringList{kept.at(0), kept.at(2), kept.at(4)};
    }
    void aChangedRuleKeepsTheOccurrencesOnItsDays()
    {
        QFETCH(QString, operation);
        QFETCH(QString, weekdays);
        QFETCH(QString, end);
        QFETCH(QStringList, expected);
        open("Europe/Berlin");
        const QDateTime originDate = at("2024-04-01");
        for (QDate day(2024, 3, 30); day <= QDate(2024, 4, 9); day = day.addDays(1)) {
            const QDateTime noon = Platform::LocalTimeZone::at(day, QTime(12, 0), false);
            m_store->seed(Type::today, "X", 0, noon);
            m_store->seed(Type::today, "Y", 1, noon);
        }
        const TodoModel origin = m_store->seed(Type::today, "Alpha", 2, originDate);
        const RepeatModel old(origin.id, RepeatModel::RepeatType::everyday(), originDate, at("2024-04-06"));
        TodoModel withRule = origin;
        withRule.options = {TodoOption::repeat(old)};
        QVERIFY(succeeds(m_store->useCase()->update(withRule, TodoField::options)));
        const QByteArray plain = TodoOptionList::encode({TodoOption::repeat(old)});
        // The alarm sits on one occurrence and not on the origin, so it survives just when that
        // occurrence itself is kept rather than rebuilt from the origin.
        const QByteArray alarmed =
            TodoOptionList::encode({TodoOption::repeat(old), TodoOption::alarm(at("2024-04-04", "18:00"))});
        // The ids are remembered because a rebuilt occurrence could look the same in text and
        // date; a new id gives it away. The renamed one shows that the series is found by its
        // rule, not by its text.
        QSet<QUuid> seeded;
        seeded << m_store->seed(Type::today, "Alpha", 2, at("2024-04-02"), true, plain).id
               << m_store->seed(Type::today, "Alpha renamed", 2, at("2024-04-03"), false, plain).id
               << m_store->seed(Type::today, "Alpha", 2, at("2024-04-04"), false, alarmed).id
               << m_store->seed(Type::today, "Alpha", 2, at("2024-04-05"), false, plain).id
               << m_store->seed(Type::today, "Alpha", 2, at("2024-04-06"), false, plain).id;
        const RepeatModel rule(origin.id, kind(operation, weekdays), originDate, at(qPrintable(end)));

        QCOMPARE(write(operation, rule), std::optional(true));

        // Keyed by date, so values() gives the entries in the order of the expected list.
        QMap<QDateTime, QString> found;
        for (const TodoModel& each : m_store->allToday()) {
            const auto carried = each.repeatModel();
            if (!carried || carried->id != origin.id || each.id == origin.id)
                continue;
            // Kept occurrences have to carry the new rule too. Otherwise they would still hold the
            // old end or weekdays while the added ones hold the new.
            QCOMPARE(carried->type.kind(), rule.type.kind());
            QCOMPARE(carried->asWeekdays(), rule.asWeekdays());
            QCOMPARE(carried->endDate, rule.endDate);
            const auto alarm = each.alarmDate();
            found.insert(*each.date,
                         QStringLiteral("%1 %2 %3 %4 %5 #%6")
                             .arg(shown(*each.date).left(5), each.todo,
                                  each.completed ? QStringLiteral("done") : QStringLiteral("open"),
                                  alarm ? shown(*alarm).mid(6) : QStringLiteral("-"),
                                  seeded.contains(each.id) ? QStringLiteral("kept") : QStringLiteral("new"))
                             .arg(each.index));
        }
        QCOMPARE(found.values(), expected);
        for (const QString& day : days())
            QVERIFY2(!day.contains("not contiguous"), qPrintable(day));
    }

    // The disk refuses one part of the write: nothing of it is stored, the old series stays.
    void failureLeavesTheStoreAsItWas_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::newRow("an occurrence's insert") << "insert";
        QTest::newRow("an old occurrence's delete") << "delete";
        QTest::newRow("a neighbour's index shift") << "shift";
    }
    void failureLeavesTheStoreAsItWas()
    {
        QFETCH(QString, refused);
        const TodoModel todo = seedWrittenSeries();
        const QStringList before = snapshot();
        const int transactions = m_store->transactions();
        // The refusal is set after seeding and after the snapshot, so it meets just the write
        // under test. "Y" stands for the neighbours: an occurrence added at the top of 4 or 5
        // April has to move them down.
        if (refused == "insert")
            m_store->refuseWritesOf(Type::today, "R");
        else if (refused == "delete")
            m_store->refuseDeletesOf(Type::today, "R");
        else
            m_store->refuseWritesOf(Type::today, "Y");

        // An earlier end drops the occurrence of 3 April; a later one adds two.
        const RepeatModel rule(todo.id, RepeatModel::RepeatType::everyday(), todo.date,
                               refused == "delete" ? at("2024-04-02") : at("2024-04-05"));
        // The empty optional stands for an AppError, unlike false, which would mean that there was
        // nothing to write.
        QCOMPARE(write("everyday", rule), std::optional<bool>());

        QCOMPARE(snapshot(), before);
        QCOMPARE(m_store->transactions(), transactions);
    }

    // A rule whose origin was deleted meanwhile, with no other to-do of its series, writes
    // nothing.
    void goneOriginWritesNothing()
    {
        open("Europe/Berlin");
        const TodoModel todo = seedDays(at("2024-04-01"), "2024-04-01", "2024-04-03");
        QVERIFY(succeeds(m_store->useCase()->deleteTodo(todo)));
        // Taken after the deletion, so it holds the neighbours alone.
        const QStringList before = snapshot();
        const int transactions = m_store->transactions();
        const RepeatModel rule(todo.id, RepeatModel::RepeatType::everyday(), at("2024-04-01"), at("2024-04-03"));
        // A missing origin is an ordinary outcome and not an error, hence false instead of the
        // empty optional.
        QCOMPARE(write("everyday", rule), std::optional(false));
        QCOMPARE(snapshot(), before);
        QCOMPARE(m_store->transactions(), transactions);
    }

    // An origin deleted on its own leaves the series to the earliest of its to-dos left: the
    // rule is stored on that one, and the rest of the series is written anew from its day.
    void goneOriginTheEarliestLeftCarriesOn_data()
    {
        // The series column includes 2 April in all rows, since the to-do that takes over is kept
        // whatever the rule says. It is a Tuesday and still stays under the Thursday rule, and it
        // is the one left when the repeat is switched off.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("weekdays");
        QTest::addColumn<QStringList>("series");
        QTest::newRow("every day") << "everyday"
                                   << "" << QStringList{"04-02 09:00", "04-03 09:00", "04-04 09:00", "04-05 09:00"};
        QTest::newRow("on Thursdays") << "custom"
                                      << "4" << QStringList{"04-02 09:00", "04-04 09:00"};
        QTest::newRow("switched off") << "none"
                                      << "" << QStringList{"04-02 09:00"};
    }
    void goneOriginTheEarliestLeftCarriesOn()
    {
        QFETCH(QString, operation);
        QFETCH(QString, weekdays);
        QFETCH(QStringList, series);
        const TodoModel todo = seedWrittenSeries();
        QVERIFY(succeeds(m_store->useCase()->deleteTodo(stored(todo.id))));
        // Looked up before the write, so the later check proves that this same record took the
        // rule and was not replaced by a new one on its day.
        QUuid earliest;
        for (const TodoModel& each : m_store->allToday()) {
            if (each.todo == "R" && shown(*each.date) == "04-02 09:00")
                earliest = each.id;
        }

        const std::optional<QDateTime> endDate = operation == "none" ? std::nullopt : std::optional(at("2024-04-05"));
        const RepeatModel rule(todo.id, kind(operation, weekdays), todo.date, endDate);
        QCOMPARE(write(operation, rule), std::optional(true));

        // The series still goes by the id of the deleted origin, so a later write with that id can
        // find it again.
        QCOMPARE(occurrences(todo.id), series);
        const auto carried = stored(earliest).repeatModel();
        QVERIFY(carried);
        QCOMPARE(carried->type.kind(), rule.type.kind());
        QCOMPARE(carried->asWeekdays(), rule.asWeekdays());
        QCOMPARE(carried->endDate, rule.endDate);
        // 1 to 5 April are all still present, so the rewrite has not emptied a day of its
        // neighbours.
        QCOMPARE(days().size(), 5);
    }

    // The origin's other options go with every occurrence; its alarm keeps its own date.
    void occurrencesCarryTheOriginsOptions()
    {
        open("Europe/Berlin");
        const QDateTime originDate = at("2024-04-01");
        TodoModel todo = seedDays(originDate, "2024-04-01", "2024-04-03");
        todo.options = {TodoOption::alarm(at("2024-04-01", "08:00"))};
        todo.receiveNotification = true;
        // Both fields are named in the update, as both were changed on the local copy.
        QVERIFY(succeeds(m_store->useCase()->update(todo, TodoField::options | TodoField::receiveNotification)));
        const RepeatModel rule(todo.id, RepeatModel::RepeatType::everyday(), originDate, at("2024-04-02"));
        QCOMPARE(write("everyday", rule), std::optional(true));
        for (const TodoModel& each : m_store->allToday()) {
            if (each.todo != "R")
                continue;
            // The occurrence on 2 April also carries 08:00 on 1 April: the option is copied as it
            // is, not shifted by a day. Together with the rule that makes two options.
            QCOMPARE(each.alarmDate(), std::optional(at("2024-04-01", "08:00")));
            QCOMPARE(each.repeatModel()->endDate, rule.endDate);
            QCOMPARE(each.options.size(), 2);
            // The flag is not an option and does not travel: it stays set on the origin and is off
            // on the occurrence.
            QCOMPARE(each.receiveNotification, each.id == todo.id);
        }
    }

    void unreadableOptionsStay_data()
    {
        // The kept column is a fragment of a JSON list with a trailing comma, so the new rule can
        // be appended to it directly.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("kept");
        QTest::newRow("an option of another version")
            << QByteArray(R"([{"alarm":{"_0":736502400}},{"reminder":{"_0":1}}])")
            << QByteArray(R"({"alarm":{"_0":736502400}},{"reminder":{"_0":1}},)");
        // The old "repeat" entry goes although it cannot be read, because two rules must not stand
        // side by side. The unknown "reminder" beside it stays.
        QTest::newRow("an unreadable rule is replaced")
            << QByteArray(R"([{"repeat":{"_0":7}},{"reminder":{"_0":1}}])") << QByteArray(R"({"reminder":{"_0":1}},)");
    }

    // Options this version cannot read stay on the origin and go with every occurrence.
    void unreadableOptionsStay()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, kept);
        open("Europe/Berlin");
        const TodoModel todo = m_store->seed(Type::today, "R", 0, at("2024-04-01"), false, stored);
        const RepeatModel rule(todo.id, RepeatModel::RepeatType::everyday(), at("2024-04-01"), at("2024-04-03"));
        QCOMPARE(write("everyday", rule), std::optional(true));
        // The new rule is expected last, after the entries that were kept, in compact JSON.
        const QByteArray options =
            "[" + kept + QJsonDocument(TodoOption::repeat(rule).toJson()).toJson(QJsonDocument::Compact) + "]";
        // Three copies: the origin and the occurrences of 2 and 3 April. The stored bytes are
        // compared, so the unreadable options have to come through unchanged in spelling and
        // order.
        QCOMPARE(m_store->allStoredOptions(Type::today, "R"), QByteArrayList(3, options));
    }

    // Options that are not a list at all cannot take the rule: nothing is written.
    void optionsThatAreNoListRefuseTheRule()
    {
        open("Europe/Berlin");
        // Valid JSON, but an object rather than a list, so there is no place to append a rule
        // without losing what is stored.
        const QByteArray stored = R"({"alarm":1})";
        const TodoModel todo = m_store->seed(Type::today, "R", 0, at("2024-04-01"), false, stored);
        const RepeatModel rule(todo.id, RepeatModel::RepeatType::everyday(), at("2024-04-01"), at("2024-04-03"));
        const QStringList before = snapshot();
        QCOMPARE(write("everyday", rule), std::nullopt);
        // Compares the raw bytes, since snapshot() encodes the options anew from the parsed to-do.
        // The single entry also shows that no occurrence was added.
        QCOMPARE(m_store->allStoredOptions(Type::today, "R"), QByteArrayList{stored});
        QCOMPARE(snapshot(), before);
    }
};

// Supplies main() with an application object. The .moc include after it is needed because the
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(RepeatSettingUseCaseTests)
#include "RepeatSettingUseCaseTests.moc"
