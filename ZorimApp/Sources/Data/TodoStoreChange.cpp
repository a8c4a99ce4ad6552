/*
 * Decides whether a change concerns a given list or day, and folds one change into another.
 */
#include "TodoStoreChange.h"

bool TodoStoreChange::touches(TodoModel::TodoType type, const QDate& day) const
{
    if (type == TodoModel::TodoType::someday)
        return someday;
    return today && (everyDay || days.contains(day));
}

void TodoStoreChange::add(const TodoStoreChange& other)
{
    today = today || other.today;
    someday = someday || other.someday;
    everyDay = everyDay || other.everyDay;
    days.unite(other.days);
    // An unset id set means unknown ids, so one unknown side makes the sum unknown too.
    if (todayIds && other.todayIds)
        todayIds->unite(*other.todayIds);
    else
        todayIds.reset();
    movedIds.unite(other.movedIds);
    if (deletedIds && other.deletedIds)
        deletedIds->unite(*other.deletedIds);
    else
        deletedIds.reset();
}
