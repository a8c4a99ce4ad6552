#include "AppReviewCounter.h"

#include "ZorimUserDefaults.h"

using AppReview = ZorimUserDefaults::AppReview;
using Constant = ZorimUserDefaultState::Constant;
using Kind = ZorimUserDefaultState::Kind;

namespace {
// Takes one step of a counter unless it has gone past where it stops, then asks for the
// review when the counter has reached its threshold and nobody asked before.
void count(ZorimUserDefaultState& userDefaults, ZorimUserDefault<qint64>& counter, Kind step, qint64 limit,
           bool stopsAtLimit)
{
    const qint64 before = counter.wrappedValue();
    if (stopsAtLimit ? before >= limit : before > limit)
        return;
    userDefaults.changeUserDefaults(step);
    if (counter.wrappedValue() < limit || AppReview::needsShowReviewPopup().wrappedValue())
        return;
    userDefaults.changeUserDefaults(Kind::needsShowReviewPopup, true);
}
} // namespace

void AppReviewCounter::countCreatedTodo()
{
    if (m_userDefaults)
        count(*m_userDefaults, AppReview::createdTodoCount(), Kind::increaseTodoCount, Constant::maxCreatedTodoCount,
              false);
}

void AppReviewCounter::countCompletion(bool isCompleted)
{
    if (m_userDefaults)
        count(*m_userDefaults, AppReview::createdCompletedTodoCount(),
              isCompleted ? Kind::increaseCompleteCount : Kind::decreaseCompleteCount, Constant::maxCompletedTodoCount,
              true);
}
