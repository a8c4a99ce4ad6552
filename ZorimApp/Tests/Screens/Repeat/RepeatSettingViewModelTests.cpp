/*
 * Drives RepeatSettingViewModel against a test store and checks what it shows, what it sends over
 * ZorimControl and what ends up stored. The tests seed a to-do "R", open a view model on it, edit
 * the kind, the weekdays or the end date, and confirm. A to-do without a rule is written straight
 * from didTapConfirm(), while a changed stored rule first asks through a popup and is written when
 * the updateRepeat event arrives. Writes finish later, so a spy on writeFinished has to exist
 * before the write starts, and the store is read after it fires.
 */
#include "PinnedTimeZone.h"
#include "HomeBusLog.h"
#include "TodoTestRun.h"
#include "TodoWriteTest.h"

#include "Common/Clock.h"
#include "Common/Date.h"
#include "Data/RepeatSettingUseCase.h"
#include "Screens/Repeat/RepeatSettingViewModel.h"

#include <QSignalSpy>
#include <QTest>

using Type = TodoModel::TodoType;
using Kind = RepeatSettingViewModel::RepeatKind;

// Lets the enum travel through QTest's data columns, which store values as QVariant. The macro has
// to stand at global scope and ahead of the first addColumn<Kind>.
Q_DECLARE_METATYPE(Kind)

namespace {

// Resolves the day in whatever zone is pinned at the moment of the call, so the same arguments
// give another instant after pinTimeZone(). The default time, 09:00, is the time of day of the
// seeded to-dos.
QDateTime at(QDate day, QTime time = QTime(9, 0))
{
    return Platform::LocalTimeZone::at(day, time, false);
}

// A Wednesday and the last day of a 31-day month, so "one month later" has to be cut to 29
// February 2024. It is a plain date because a QDateTime built here would be resolved before
// initTestCase() pins the zone.
const QDate day(2024, 1, 31);

QList<int> rawValues(const QList<WeekDay>& weekdays)
{
    QList<int> values;
    for (const WeekDay weekday : weekdays)
        values.append(WeekDayValues::rawValue(weekday));
    return values;
}

// Reads the rule notation of the data tables: "everyday", or "custom" directly followed by raw
// weekday numbers in their order, so "custom1 2" gives the list 1, 2. Any other text, "none"
// included, gives a rule of kind none, which differs from a to-do without a rule.
RepeatModel::RepeatType typeNamed(const QString& name)
{
    if (name == "everyday")
        return RepeatModel::RepeatType::everyday();
    if (name.startsWith("custom")) {
        QList<WeekDay> weekdays;
        // The optional is dereferenced unchecked, so the tables may hold only numbers that
        // weekDayFromRawValue() knows.
        for (const QString& raw : name.mid(6).split(' ', Qt::SkipEmptyParts))
            weekdays.append(*weekDayFromRawValue(raw.toInt()));
        return RepeatModel::RepeatType::custom(weekdays);
    }
    return RepeatModel::RepeatType::none();
}

} // namespace

class RepeatSettingViewModelTests : public TodoWriteTest
{
    Q_OBJECT

    std::shared_ptr<RepeatSettingUseCase> m_useCase;
    // The view models get this as a raw pointer, so it has to outlive every model a test creates.
    // They are locals of the tests and are gone before cleanup() resets it.
    std::unique_ptr<ZorimControl> m_control;
    std::unique_ptr<HomeBusLog> m_bus;

    // Opens the screen's model on a to-do as it is passed in, not as it is stored now. After a
    // write, pass stored(id) to see the new rule.
    std::unique_ptr<RepeatSettingViewModel> viewModel(const TodoModel& todo)
    {
        auto model = std::make_unique<RepeatSettingViewModel>(m_useCase);
        model->setTodoModel(todo);
        model->setControl(m_control.get());
        return model;
    }

    // The to-do "R" stored on `day` at 09:00 with the rule, when there is one.
    TodoModel seedOrigin(const std::optional<QString>& rule, const std::optional<QDateTime>& endDate = std::nullopt)
    {
        // The to-do is first stored without options. The rule needs the to-do's id, which is known
        // only once it has been seeded.
        TodoModel todo = m_store->seed(Type::today, "R", 0, at(day));
        if (rule) {
            todo.options = {TodoOption::repeat(RepeatModel(todo.id, typeNamed(*rule), todo.date, endDate))};
            // QVERIFY returns without a value on failure, which does not compile in a function
            // that returns a to-do, hence the lambda around it. A failure marks the test as failed
            // but does not stop this function.
            [&] { QVERIFY(succeeds(m_store->useCase()->update(todo, TodoField::options))); }();
        }
        return todo;
    }

    // The origin with the rule and its series, written as the screen writes them.
    TodoModel seedSeries(const QString& rule, const QDateTime& endDate)
    {
        // seedOrigin() stores only the origin with its rule. The occurrences come into being
        // through the update() below.
        const TodoModel todo = seedOrigin(rule, endDate);
        const auto model = viewModel(todo);
        QSignalSpy finished(model.get(), &RepeatSettingViewModel::writeFinished);
        // Calls the write directly instead of didTapConfirm(), because confirming an unchanged
        // stored rule would only close the screen.
        model->update();
        // Waits while the model is still alive, since it is destroyed when this function returns.
        [&] { QTRY_COMPARE(finished.count(), 1); }();
        return todo;
    }

    // Reads the to-do afresh, so a test sees the stored rule rather than the copy it seeded.
    TodoModel stored(const QUuid& id) const
    {
        for (const TodoModel& todo : m_store->allToday()) {
            if (todo.id == id)
                return todo;
        }
        // Ends the whole test run, as there is no to-do to return. Call it only for an id that
        // must still be stored.
        qFatal("no stored to-do with that id");
    }

    // Counts the to-dos with the text "R" and takes one off for the origin. The result is
    // meaningful only while the origin is stored; with no "R" left it would be -1.
    int occurrenceCount() const
    {
        int count = 0;
        for (const TodoModel& todo : m_store->allToday())
            count += todo.todo == "R" ? 1 : 0;
        return count - 1;
    }

private slots:
    // Runs before the data functions too, so the dates they build with at() already lie in this
    // zone.
    void initTestCase() { pinTimeZone("Europe/Berlin"); }

    void init()
    {
        // Eleven days before the origin. A default end date counted from the clock instead of from
        // the to-do would therefore show up as a wrong day.
        Clock::pin(at(QDate(2024, 1, 20), QTime(12, 0)));
        TodoWriteTest::init();
        m_useCase = std::make_shared<RepeatSettingUseCase>(m_store->useCase());
        m_control = std::make_unique<ZorimControl>();
        m_bus = std::make_unique<HomeBusLog>(*m_control);
    }
    void cleanup()
    {
        // The log was built on a reference to the control and goes first; the use case goes before
        // the base class cleans up after the store's test.
        m_bus.reset();
        m_control.reset();
        m_useCase.reset();
        TodoWriteTest::cleanup();
    }

    // The screen opens with the rule's values; a kind chosen proposes its default end date
    // unless the stored rule has one.
    void endDates_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QDateTime>("storedEnd");
        QTest::addColumn<QString>("taps");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QDateTime>("endDate");
        // An invalid date means "no end": endDates() turns it into nullopt when seeding and
        // expects it back from endDateValue().
        const QDateTime none;
        // A default end is kept as its day's start.
        const QDateTime sixDays = at(QDate(2024, 2, 6), QTime(0, 0));
        // One month after 31 January, cut to the last day February has.
        const QDateTime month = at(QDate(2024, 2, 29), QTime(0, 0));
        // Carries 09:00 rather than midnight, so its row also shows that a stored end is handed
        // back with its time untouched.
        const QDateTime stored = at(QDate(2024, 3, 3));
        QTest::newRow("no rule") << "" << none << "" << Kind::none << none;
        QTest::newRow("no rule, every day") << "" << none << "everyday" << Kind::everyday << sixDays;
        QTest::newRow("no rule, custom from 31 Jan") << "" << none << "custom" << Kind::custom << month;
        // Going back to none does not clear the end date that custom proposed.
        QTest::newRow("no rule, custom then none keeps it") << "" << none << "custom none" << Kind::none << month;
        // The tap on a kind replaces the picked 5 May by the default again, because no stored rule
        // protects an end date here.
        QTest::newRow("no rule, picked date then every day again")
            << "" << none << "everyday pick everyday" << Kind::everyday << sixDays;
        // Opening a stored rule that lacks an end already proposes the default, without any tap.
        QTest::newRow("every day without end") << "everyday" << none << "" << Kind::everyday << sixDays;
        QTest::newRow("custom without end") << "custom1" << none << "" << Kind::custom << month;
        QTest::newRow("rule of kind none") << "none" << none << "" << Kind::none << none;
        QTest::newRow("stored end survives every kind")
            << "everyday" << stored << "custom none everyday custom" << Kind::custom << stored;
    }
    void endDates()
    {
        QFETCH(QString, rule);
        QFETCH(QDateTime, storedEnd);
        QFETCH(QString, taps);
        QFETCH(Kind, kind);
        QFETCH(QDateTime, endDate);
        // The empty string stands for a to-do without a rule; the text "none" seeds one whose rule
        // has kind none.
        const TodoModel todo = seedOrigin(rule.isEmpty() ? std::nullopt : std::optional(rule),
                                          storedEnd.isValid() ? std::optional(storedEnd) : std::nullopt);
        const auto model = viewModel(todo);
        for (const QString& tap : taps.split(' ', Qt::SkipEmptyParts)) {
            // A picked date reaches the model as an event on the control, while a kind is set on
            // the model directly.
            if (tap == "pick")
                m_control->execute(ZorimControl::Event::repeatEndDate(at(QDate(2024, 5, 5))));
            else
                model->setRepeatType(tap == "everyday" ? Kind::everyday : tap == "custom" ? Kind::custom : Kind::none);
        }
        QCOMPARE(model->repeatType(), kind);
        QCOMPARE(model->endDateValue(), endDate);
    }

    // The end date is stored as picked, also on the origin's day (31 Jan) or before it: the
    // rule then has no day to repeat on, and nothing is written.
    void anEndIsStoredAsPicked_data()
    {
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QDate>("endDay");
        QTest::addColumn<int>("occurrences");
        // With an end before or on the origin's day no occurrence is made, yet the rule and its
        // end are still stored on the origin and writeFinished still fires.
        QTest::newRow("two days before the origin") << QDate(2024, 1, 29) << QDate(2024, 1, 29) << 0;
        QTest::newRow("the origin's day") << QDate(2024, 1, 31) << QDate(2024, 1, 31) << 0;
        QTest::newRow("the first day") << QDate(2024, 2, 1) << QDate(2024, 2, 1) << 1;
        // Occurrences start on the day after the origin and include the end day: 1, 2, 3 and 4
        // February make four.
        QTest::newRow("later") << QDate(2024, 2, 4) << QDate(2024, 2, 4) << 4;
    }
    void anEndIsStoredAsPicked()
    {
        QFETCH(QDate, picked);
        QFETCH(QDate, endDay);
        QFETCH(int, occurrences);
        const TodoModel todo = seedOrigin(std::nullopt);
        const auto model = viewModel(todo);
        model->setRepeatType(Kind::everyday);
        m_control->execute(ZorimControl::Event::repeatEndDate(at(picked)));
        QCOMPARE(model->endDateValue().date(), endDay);
        QSignalSpy finished(model.get(), &RepeatSettingViewModel::writeFinished);
        // No updateRepeat is needed here, because the to-do has no stored rule and the confirm
        // writes at once.
        model->didTapConfirm();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(occurrenceCount(), occurrences);
        // The end is brought into the pinned zone before its day is taken, as the stored instant
        // may be expressed in another zone.
        QCOMPARE(Platform::LocalTimeZone::of(*stored(todo.id).repeatModel()->endDate).date(), endDay);
    }

    // Weekdays keep the order of the taps and are not sorted; a second tap on one removes it.
    void weekdaysToggleInTapOrder()
    {
        const auto model = viewModel(seedOrigin(std::nullopt));
        model->setRepeatType(Kind::custom);
        QList<QList<int>> seen;
        // Step by step: 2 gives {2}, 1 gives {2, 1}, the second 2 leaves {1}, the second 1 leaves
        // nothing.
        for (const int tap : {2, 1, 2, 1}) {
            model->handleWeekday(tap);
            seen.append(rawValues(model->weekdays()));
        }
        QCOMPARE(seen, (QList<QList<int>>{{2}, {2, 1}, {1}, {}}));
        // Taking the last weekday back does not change the kind by itself; the model stays on
        // custom until something is confirmed.
        QCOMPARE(model->repeatType(), Kind::custom);
        // A stored order is loaded as it is, 3 before 1.
        QCOMPARE(rawValues(viewModel(seedOrigin(QString("custom3 1")))->weekdays()), (QList<int>{3, 1}));
    }

    // A changed rule asks for the repeat-change popup; an unchanged one only closes; a new rule
    // on weekdays with none chosen, which would never repeat, is not taken.
    void confirm_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("withEnd");
        QTest::addColumn<QString>("edits");
        QTest::addColumn<QStringList>("requests");
        const QStringList popup{"present:repeatModifyPopup"};
        const QStringList close{"dismiss:repeatSetting(R)"};
        QTest::newRow("unchanged every day") << "everyday" << true << "" << close;
        QTest::newRow("unchanged custom") << "custom1 2" << true << "" << close;
        // The taps remove 1 and 2 and then add 2 and 1, so {1, 2} becomes {2, 1}. The comparison
        // respects order, which makes this a change.
        QTest::newRow("same weekdays in another order") << "custom1 2" << true << "1 2 2 1" << popup;
        QTest::newRow("another kind") << "everyday" << true << "custom" << popup;
        QTest::newRow("another end date") << "everyday" << true << "pick" << popup;
        // The model fills in the default end, 6 February, and this already differs from the stored
        // rule that has none, so even an untouched screen asks.
        QTest::newRow("a stored rule without end date") << "everyday" << false << "" << popup;
        // An empty request list also means that canConfirm() is false and that the screen stays
        // open.
        QTest::newRow("no rule, weekdays without a day") << "" << false << "custom" << QStringList();
        QTest::newRow("no rule, its one day taken back") << "" << false << "custom 3 3" << QStringList();
    }
    void confirm()
    {
        QFETCH(QString, rule);
        QFETCH(bool, withEnd);
        QFETCH(QString, edits);
        QFETCH(QStringList, requests);
        const TodoModel todo = seedOrigin(rule.isEmpty() ? std::nullopt : std::optional(rule),
                                          withEnd ? std::optional(at(QDate(2024, 2, 3))) : std::nullopt);
        const auto model = viewModel(todo);
        for (const QString& edit : edits.split(' ', Qt::SkipEmptyParts)) {
            if (edit == "pick")
                m_control->execute(ZorimControl::Event::repeatEndDate(at(QDate(2024, 2, 9))));
            else if (edit == "custom")
                model->setRepeatType(Kind::custom);
            else
                model->handleWeekday(edit.toInt());
        }
        // Throws away what the edits have logged. A "pick", for instance, leaves an
        // execute:repeatEndDate entry that would otherwise precede the expected request.
        m_bus->take();
        const int before = m_store->transactions();
        QSignalSpy finished(model.get(), &RepeatSettingViewModel::writeFinished);

        model->didTapConfirm();

        QCOMPARE(m_bus->take(), requests);
        QCOMPARE(model->canConfirm(), !requests.isEmpty());
        // Gives a write that was wrongly started time to show up in the two counts checked next.
        QTest::qWait(50); // nothing is written meanwhile
        QCOMPARE(finished.count(), 0);
        QCOMPARE(m_store->transactions(), before);
    }

    // A new rule is written after the screen was asked to close, and the pages are told to
    // reload once it is stored.
    void newRuleWritesAndReloadsOnce()
    {
        const auto model = viewModel(seedOrigin(std::nullopt));
        model->setRepeatType(Kind::everyday);
        QSignalSpy finished(model.get(), &RepeatSettingViewModel::writeFinished);
        m_bus->take();
        model->didTapConfirm();
        // Taken right after the tap: the request to close is sent at once and the reload is not
        // there yet.
        QCOMPARE(m_bus->take(), QStringList{"dismiss:repeatSetting(R)"});
        QTRY_COMPARE(finished.count(), 1);
        // The signal's first argument tells whether the write succeeded.
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(m_bus->take(), QStringList{"execute:reloadCalendar"});
        // The default end of a daily rule lies six days after the origin, so 1 to 6 February are
        // filled.
        QCOMPARE(occurrenceCount(), 6);
    }

    // "Don't repeat" confirmed on a to-do without a rule stores a rule of kind none, without
    // end date, on it alone: its sheet then says "None", and a move to the other list asks.
    void noneConfirmedWithoutARuleStoresARuleOfKindNone()
    {
        // No kind is chosen on the model, so the confirm works on the initial kind, none.
        const TodoModel todo = seedOrigin(std::nullopt);
        const auto model = viewModel(todo);
        QSignalSpy finished(model.get(), &RepeatSettingViewModel::writeFinished);
        m_bus->take();
        model->didTapConfirm();
        QCOMPARE(m_bus->take(), QStringList{"dismiss:repeatSetting(R)"});
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        const auto rule = stored(todo.id).repeatModel();
        QVERIFY(rule);
        // The rule carries the id of the to-do it starts from, as the seeded rules do.
        QCOMPARE(rule->id, todo.id);
        QCOMPARE(rule->type, RepeatModel::RepeatType::none());
        QVERIFY(!rule->endDate);
        QCOMPARE(occurrenceCount(), 0);
    }

    // The popup's confirm reaches the screen's view model as updateRepeat; once it has
    // started its write it takes no later updateRepeat, which belongs to another screen.
    void popupConfirmWritesOnceOnly()
    {
        // Only the origin is stored with this rule; its series up to 3 February is not, so the
        // occurrence counted below comes from the popup's write alone.
        const TodoModel todo = seedOrigin(QString("everyday"), at(QDate(2024, 2, 3)));
        const auto model = viewModel(todo);
        m_control->execute(ZorimControl::Event::repeatEndDate(at(QDate(2024, 2, 1))));
        QSignalSpy finished(model.get(), &RepeatSettingViewModel::writeFinished);
        model->didTapConfirm();
        // Drops the picked date and the popup request, so that the list at the end starts with the
        // first updateRepeat.
        m_bus->take();
        m_control->execute(ZorimControl::Event::updateRepeat());
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(occurrenceCount(), 1);
        const int written = m_store->transactions();
        // Both events still reach the control and are logged, but the model ignores the new date
        // as well: its end stays 1 February.
        m_control->execute(ZorimControl::Event::repeatEndDate(at(QDate(2024, 2, 5))));
        m_control->execute(ZorimControl::Event::updateRepeat());
        QTest::qWait(50); // the second request writes nothing
        QCOMPARE(finished.count(), 1);
        QCOMPARE(m_store->transactions(), written);
        QCOMPARE(model->endDateValue(), at(QDate(2024, 2, 1), QTime(0, 0)));
        QCOMPARE(m_bus->take(),
                 (QStringList{"execute:updateRepeat", "execute:reloadCalendar",
                              "execute:repeatEndDate(" + at(QDate(2024, 2, 5)).toString(Qt::ISODate) + ")",
                              "execute:updateRepeat"}));
    }

    // Every weekday deselected switches the stored rule off: no occurrence stays.
    void noWeekdaysLeftSwitchesTheRuleOff()
    {
        const TodoModel todo = seedSeries(QString("custom4"), at(QDate(2024, 2, 20)));
        // The origin is a Wednesday, and from 1 to 20 February any other weekday falls three
        // times.
        QCOMPARE(occurrenceCount(), 3);

        const auto second = viewModel(stored(todo.id));
        // Toggles the rule's only weekday off. An empty selection may be confirmed here because a
        // stored rule exists; for a new rule it is refused, as confirm() shows.
        second->handleWeekday(4);
        QSignalSpy secondFinished(second.get(), &RepeatSettingViewModel::writeFinished);
        second->didTapConfirm();
        // Stands in for the popup's confirm. Without it the changed rule would not be written and
        // the wait below would time out.
        m_control->execute(ZorimControl::Event::updateRepeat());
        QTRY_COMPARE(secondFinished.count(), 1);
        // The model itself switches from custom to none in the course of this write.
        QCOMPARE(second->repeatType(), Kind::none);
        QCOMPARE(occurrenceCount(), 0);
    }

    // A series whose first to-do was deleted on its own takes a confirmed change: the
    // earliest to-do left carries the new rule and the rest of the series follows it.
    void seriesWithoutItsOriginTakesTheChange()
    {
        // Daily up to 3 February gives four to-dos, 31 January to 3 February. Deleting the first
        // leaves three.
        const TodoModel origin = seedSeries(QString("everyday"), at(QDate(2024, 2, 3)));
        QVERIFY(succeeds(m_store->useCase()->deleteTodo(stored(origin.id))));
        TodoModel opened;
        // Opens the middle of what is left, so the change has to reach back to 1 February as well
        // as forward.
        for (const TodoModel& todo : m_store->allToday()) {
            if (todo.date == at(QDate(2024, 2, 2)))
                opened = todo;
        }
        m_bus->take();

        const auto model = viewModel(opened);
        // Moves the end from 3 to 5 February, which has to add two days to the series.
        m_control->execute(ZorimControl::Event::repeatEndDate(at(QDate(2024, 2, 5))));
        model->didTapConfirm();
        QSignalSpy finished(model.get(), &RepeatSettingViewModel::writeFinished);
        m_control->execute(ZorimControl::Event::updateRepeat());
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        QStringList days;
        for (const TodoModel& todo : m_store->allToday()) {
            // The end has to be the same on every to-do of the series, also on those that existed
            // before the change.
            QCOMPARE(todo.repeatModel()->endDate, std::optional(at(QDate(2024, 2, 5), QTime(0, 0))));
            days.append(todo.date->toString("MM-dd"));
        }
        // Sorting makes the check independent of the store's order; "MM-dd" texts sort by date
        // within one year.
        days.sort();
        QCOMPARE(days, (QStringList{"02-01", "02-02", "02-03", "02-04", "02-05"}));
        QCOMPARE(m_bus->take(),
                 (QStringList{"execute:repeatEndDate(" + at(QDate(2024, 2, 5)).toString(Qt::ISODate) + ")",
                              "present:repeatModifyPopup", "execute:updateRepeat", "execute:reloadCalendar"}));
    }

    // A write that stores nothing says why in a toast, and asks for no reload: the store's
    // failure in its words.
    void failedWriteSaysWhy_data()
    {
        QTest::addColumn<bool>("seriesGone");
        QTest::addColumn<QString>("toast");
        QTest::newRow("the disk refuses") << false << "The repeat could not be saved: A statement failed: refused";
        // Here the to-do is deleted while its screen is open, so the model still holds a copy of
        // it.
        QTest::newRow("the to-do is gone") << true << "This to-do no longer exists, so its repeat was not saved.";
    }
    void failedWriteSaysWhy()
    {
        QFETCH(bool, seriesGone);
        QFETCH(QString, toast);
        // Seeded before writes are refused, otherwise the seeding itself would fail.
        const TodoModel todo = seedOrigin(std::nullopt);
        const auto model = viewModel(todo);
        if (seriesGone)
            QVERIFY(succeeds(m_store->useCase()->deleteTodo(todo)));
        else
            m_store->refuseWritesOf(Type::today, "R");
        model->setRepeatType(Kind::everyday);
        QSignalSpy finished(model.get(), &RepeatSettingViewModel::writeFinished);
        model->didTapConfirm();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        // The screen was asked to close before the outcome was known, so the toast is what tells
        // the user. No reload entry may follow.
        QCOMPARE(m_bus->take(), (QStringList{"dismiss:repeatSetting(R)", "present:messageToast(" + toast + ")"}));
        // Nothing written: only the to-do itself, unless it is gone.
        QCOMPARE(m_store->allToday().size(), seriesGone ? 0 : 1);
    }

    // The end is a day of the to-do's calendar, wherever it is chosen: picked as 24 Dec on this
    // machine's calendar, it is stored as that day's start in the to-do's zone, shows as
    // 24 Dec on both machines and is the series' last day there. An end on the to-do's own
    // day, counted there too, leaves the to-do the series' only day.
    void endIsADayOfTheTodosZone_data()
    {
        // The columns are the to-do's zone, the machine's zone, the day picked on the machine and
        // the day expected in the to-do's zone.
        QTest::addColumn<QByteArray>("planned");
        QTest::addColumn<QByteArray>("machine");
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QDate>("endDay");
        const QByteArray seoul("Asia/Seoul");
        const QByteArray losAngeles("America/Los_Angeles");
        // What counts is the day picked, not its instant: 09:00 on 24 December in Los Angeles is
        // already 02:00 on the 25th in Seoul, yet the 24th must be stored.
        QTest::newRow("Seoul to-do, set in Los Angeles")
            << seoul << losAngeles << QDate(2026, 12, 24) << QDate(2026, 12, 24);
        QTest::newRow("Los Angeles to-do, set in Seoul")
            << losAngeles << seoul << QDate(2026, 12, 24) << QDate(2026, 12, 24);
        // On the machine in Los Angeles this to-do falls on 19 December at 16:00, so the picked
        // day is its own day only by Seoul's calendar.
        QTest::newRow("Seoul to-do, set in Los Angeles, on its own day")
            << seoul << losAngeles << QDate(2026, 12, 20) << QDate(2026, 12, 20);
        // The to-do's 09:00 in Los Angeles is 02:00 on 21 December in Seoul. The 21st is thus its
        // own day on the machine, but the next day in its zone.
        QTest::newRow("Los Angeles to-do, set in Seoul, on the day after")
            << losAngeles << seoul << QDate(2026, 12, 21) << QDate(2026, 12, 21);
    }
    void endIsADayOfTheTodosZone()
    {
        QFETCH(QByteArray, planned);
        QFETCH(QByteArray, machine);
        QFETCH(QDate, picked);
        QFETCH(QDate, endDay);
        // Created first and therefore destroyed last, so the zone is put back however the test
        // ends.
        const auto restore = zoneRestoredAtEnd();
        const QTimeZone zone(planned);
        // init() has already run in Berlin's zone. Everything is torn down and built again after
        // the new zone is pinned, so that nothing keeps the old one.
        cleanup();
        pinTimeZone(machine);
        init();
        TodoModel todo{.id = QUuid::createUuid(),
                       .type = Type::today,
                       .todo = QStringLiteral("R"),
                       .date = QDateTime(QDate(2026, 12, 20), QTime(9, 0), zone),
                       .timeZone = QString::fromLatin1(planned)};
        QVERIFY(succeeds(m_store->useCase()->create(todo)));
        const auto model = viewModel(todo);
        model->setRepeatType(Kind::everyday);
        m_control->execute(ZorimControl::Event::repeatEndDate(at(picked)));
        const QString shown = "Until " + endDay.toString("yyyy.MM.dd");
        QCOMPARE(model->endDateText(), shown);
        QSignalSpy finished(model.get(), &RepeatSettingViewModel::writeFinished);
        model->didTapConfirm();
        QTRY_COMPARE(finished.count(), 1);

        const QDateTime storedEnd = *stored(todo.id).repeatModel()->endDate;
        QCOMPARE(storedEnd, QDateTime(endDay, QTime(0, 0), zone));
        // An invalid QDate is less than any valid one, so the first occurrence replaces it.
        QDate last;
        for (const TodoModel& occurrence : m_store->allToday())
            last = std::max(last, occurrence.date->toTimeZone(zone).date());
        QCOMPARE(last, endDay);
        // Shown as the same day on this machine and on one in the to-do's zone.
        for (const QByteArray& viewer : {machine, planned}) {
            // Only the viewing machine's zone changes; the to-do is read again from the same
            // store.
            pinTimeZone(viewer);
            QCOMPARE(viewModel(stored(todo.id))->endDateText(), shown);
        }
    }

    void endDatePickerOpensAtTheEndDate()
    {
        const auto model = viewModel(seedOrigin(std::nullopt));
        m_bus->take();
        // Asked for twice, first with kind none and then with a daily rule: the picker can be
        // opened in both cases.
        model->presentEndDatePicker();
        model->setRepeatType(Kind::everyday);
        model->presentEndDatePicker();
        QCOMPARE(m_bus->take(), (QStringList{"present:datePickerRepeatPopup(R)", "present:datePickerRepeatPopup(R)"}));
        QCOMPARE(model->endDateText(), "Until 2024.02.06");
    }

    // A stored end before the first occurrence opens the wheel on that end.
    void endDatePickerOpensAtAnEarlierEnd()
    {
        const auto model = viewModel(seedOrigin(QString("everyday"), at(QDate(2024, 1, 20))));
        QDateTime start;
        // Listens to the control directly, because the bus log shows only the name of the popup
        // and not the date it opens at.
        connect(m_control.get(), &ZorimControl::present, this,
                [&](const ZorimControl::PresentType& type) { start = type.date().value_or(QDateTime()); });
        model->presentEndDatePicker();
        // The end was stored at 09:00 but the picker gets the start of that day. A request without
        // a date would leave the value invalid and fail here.
        QCOMPARE(start, at(QDate(2024, 1, 20), QTime(0, 0)));
    }
};

QTEST_MAIN(RepeatSettingViewModelTests)
#include "RepeatSettingViewModelTests.moc"
