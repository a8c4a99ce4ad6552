#pragma once

#include "Data/RepeatModel.h"
#include "Data/TodoBatch.h"
#include "Data/TodoModel.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QList>
#include <memory>
#include <qcoro/qcorotask.h>

class TodoUseCase;

// Writes a repeat rule and its series. The series of a rule is every stored today to-do
// that carries the rule's id; its origin is the to-do whose id is the rule's id, or, once
// that was deleted on its own, the earliest to-do left of the series. Each operation
// stores the rule on the origin; of the other to-dos of the series, whatever their dates,
// the one on each day the rule still has stays as it stands (done, renamed, with its alarm
// and place) and takes the rule, and the rest are deleted; the days without one get a new
// occurrence at the top of their day. All as one transaction through the ordering of the
// to-do lists. Each returns false, writing nothing, when no to-do of the series is stored
// any more, and throw AppError when the store fails.
class ZORIM_APP_EXPORT RepeatSettingUseCase
{
public:
    explicit RepeatSettingUseCase(std::shared_ptr<TodoUseCase> ordering);

    // An occurrence on every day after the origin's day through the rule's end date.
    QCoro::Task<bool> createEverydayTodo(RepeatModel repeatModel);
    // The same on the rule's weekdays only.
    QCoro::Task<bool> createCustomRepeatTodo(RepeatModel repeatModel);
    // No occurrence.
    QCoro::Task<bool> createNoneRepeatTodo(RepeatModel repeatModel);

    // The dates of a series from `base`: base plus n calendar days (n from `firstOffset`)
    // through endDate's day, each on one of the weekdays, at base's clock time. Days,
    // weekdays and clock time are those of the to-do's zone (TodoDay), so a series set on a
    // machine elsewhere falls on the days the app shows; endDate's day is its day in that zone
    // too. Counted from base, never from the day before, so a clock change on one day moves
    // no other day's time.
    static QList<QDateTime> occurrenceDates(const QDateTime& base, const std::optional<QString>& zone,
                                            qint64 firstOffset, const QDateTime& endDate,
                                            const QList<WeekDay>& weekdays);
    // The steps of one write, for a transaction; false when no to-do of the series is stored.
    static bool write(TodoBatch& batch, const RepeatModel& repeatModel, const QList<WeekDay>& weekdays,
                      const QDateTime& now);

private:
    QCoro::Task<bool> write(RepeatModel repeatModel, QList<WeekDay> weekdays);

    std::shared_ptr<TodoUseCase> m_ordering;
};
