#include "RepeatSettingUseCase.h"

#include "Common/Clock.h"
#include "Data/AppError.h"
#include "Data/TodoDay.h"
#include "Data/TodoOptionList.h"
#include "Data/TodoUseCase.h"

#include "LocalTimeZone.h"
#include "ZonedDay.h"

#include <QSet>
#include <QUuid>

namespace {

// The origin's options with the rule in place of every repeat option it had.
QList<TodoOption> withRule(const QList<TodoOption>& options, const RepeatModel& repeatModel)
{
    QList<TodoOption> result;
    for (const TodoOption& option : options) {
        if (!option.repeatModel())
            result.append(option);
    }
    result.append(TodoOption::repeat(repeatModel));
    return result;
}

} // namespace

RepeatSettingUseCase::RepeatSettingUseCase(std::shared_ptr<TodoUseCase> ordering)
    : m_ordering(std::move(ordering))
{
}

QCoro::Task<bool> RepeatSettingUseCase::createEverydayTodo(RepeatModel repeatModel)
{
    co_return co_await write(std::move(repeatModel), allWeekDays());
}

QCoro::Task<bool> RepeatSettingUseCase::createCustomRepeatTodo(RepeatModel repeatModel)
{
    QList<WeekDay> weekdays = repeatModel.asWeekdays();
    co_return co_await write(std::move(repeatModel), std::move(weekdays));
}

QCoro::Task<bool> RepeatSettingUseCase::createNoneRepeatTodo(RepeatModel repeatModel)
{
    co_return co_await write(std::move(repeatModel), {});
}

QCoro::Task<bool> RepeatSettingUseCase::write(RepeatModel repeatModel, QList<WeekDay> weekdays)
{
    const QDateTime now = Clock::now();
    auto written = std::make_shared<bool>(false);
    auto work = [repeatModel = std::move(repeatModel), weekdays = std::move(weekdays), now, written](TodoBatch& batch) {
        *written = write(batch, repeatModel, weekdays, now);
    };
    auto task = AppError::passedOn(m_ordering->perform(std::move(work)));
    co_await std::move(task);
    co_return *written;
}

QList<QDateTime> RepeatSettingUseCase::occurrenceDates(const QDateTime& base, const std::optional<QString>& zone,
                                                       qint64 firstOffset, const QDateTime& endDate,
                                                       const QList<WeekDay>& weekdays)
{
    QList<QDateTime> dates;
    if (weekdays.isEmpty())
        return dates;
    const QTimeZone planned = Platform::ZonedDay::zone(zone.value_or(QString()));
    const QDateTime there = base.toTimeZone(planned);
    const qint64 lastOffset = there.date().daysTo(TodoDay::of(endDate, zone));
    for (qint64 offset = firstOffset; offset <= lastOffset; ++offset) {
        const QDate day = there.date().addDays(offset);
        // Qt counts Monday 1 to Sunday 7, the week days Sunday 0 to Saturday 6.
        const auto weekday = weekDayFromRawValue(day.dayOfWeek() % 7);
        if (weekday && weekdays.contains(*weekday)) {
            // Of a time shown twice, the one on the side of the clock change base was on.
            dates.append(Platform::LocalTimeZone::at(planned, day, there.time(), there.isDaylightTime())
                             .toTimeZone(Platform::LocalTimeZone::current()));
        }
    }
    return dates;
}

bool RepeatSettingUseCase::write(TodoBatch& batch, const RepeatModel& repeatModel, const QList<WeekDay>& weekdays,
                                 const QDateTime& now)
{
    auto place = batch.find(TodoModel::TodoType::today, repeatModel.id);
    if (!place)
        place = batch.find(TodoModel::TodoType::someday, repeatModel.id);
    // The origin deleted on its own: the series goes on from the earliest of its to-dos left.
    if (!place) {
        const QList<TodoModel> left = TodoUseCase::series(batch, repeatModel.id);
        if (!left.isEmpty())
            place = batch.find(TodoModel::TodoType::today, left.first().id);
    }
    const auto stored = place ? place->list->at(place->position) : std::nullopt;
    if (!stored)
        return false;
    TodoModel origin = *stored;
    origin.options = withRule(origin.options, repeatModel);
    // Options this version cannot read stay on the origin and go with its occurrences.
    const QByteArray options = TodoOptionList::replacing(batch.storedOptions(*place), TodoOption::repeat(repeatModel));
    // Without a date the series starts on the current day.
    const QDateTime base = origin.date.value_or(now);
    const QList<QDateTime> dates = repeatModel.endDate
        ? occurrenceDates(base, origin.timeZone, origin.date ? 1 : 0, *repeatModel.endDate, weekdays)
        : QList<QDateTime>();
    // The new days are read before the first change, so that their read need not look
    // through this batch's changes.
    if (!dates.isEmpty())
        batch.readDays(TodoDay::of(dates.first(), origin.timeZone),
                       TodoDay::of(dates.last(), origin.timeZone).addDays(1));

    batch.setStoredOptions(*place, options);
    QSet<QDate> wanted;
    for (const QDateTime& date : dates)
        wanted.insert(TodoDay::of(date, origin.timeZone));
    // On a day the rule still has, the occurrence stays as it stands, done or renamed, with its
    // alarm and its place, and carries the new rule; the days the rule dropped lose theirs.
    for (const TodoModel& occurrence : TodoUseCase::series(batch, repeatModel.id)) {
        if (occurrence.id == origin.id)
            continue;
        const QDate day = TodoDay::of(occurrence);
        TodoBatch::List& list = batch.todayList(day);
        const auto position = list.position(occurrence.id);
        if (!position)
            continue;
        const TodoBatch::Place held{&list, *position};
        if (wanted.remove(day))
            batch.setStoredOptions(
                held, TodoOptionList::replacing(batch.storedOptions(held), TodoOption::repeat(repeatModel)));
        else
            batch.remove(held);
    }
    for (const QDateTime& date : dates) {
        if (!wanted.contains(TodoDay::of(date, origin.timeZone)))
            continue;
        const TodoModel occurrence{.id = QUuid::createUuid(),
                                   .type = TodoModel::TodoType::today,
                                   .index = 0,
                                   .todo = origin.todo,
                                   .date = date,
                                   .timeZone = origin.timeZone,
                                   .options = origin.options};
        TodoUseCase::create(batch, occurrence);
        // Index 0: create put it at the top of its day.
        batch.setStoredOptions({&batch.listFor(occurrence), 0}, options);
    }
    return true;
}
