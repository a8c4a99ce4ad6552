#pragma once

#include "TodoModel.h"
#include "ZorimAppExport.h"

#include "FetchRequest.h"
#include "Predicate.h"

#include <QDateTime>
#include <QList>
#include <QUuid>
#include <compare>
#include <optional>

namespace Platform {
class ManagedObjectContext;
} // namespace Platform

// The fetches every reader of stored to-dos makes, and their records.
namespace TodoFetch {

// The entity's stored to-dos that match, by index, then id.
ZORIM_APP_EXPORT Platform::FetchRequest sorted(const QString& entityName, std::optional<Platform::Predicate> predicate);
// The same to-dos in no particular order, read without the sort: for a reader that orders
// them its own way.
ZORIM_APP_EXPORT Platform::FetchRequest unsorted(const QString& entityName,
                                                 std::optional<Platform::Predicate> predicate);
// The entity's stored to-do with that id (the one with the lowest index).
ZORIM_APP_EXPORT Platform::FetchRequest byId(const QString& entityName, const QUuid& id);
// The to-dos on a day from first up to, not including, end (see TodoDay), as the store keeps
// each one's day.
ZORIM_APP_EXPORT Platform::Predicate dayWindow(QDate first, QDate end);
// The records of the to-dos the request finds that read as to-dos, in its order; on the
// context's queue.
ZORIM_APP_EXPORT QList<TodoModel> records(Platform::ManagedObjectContext& context,
                                          const Platform::FetchRequest& request);

// A to-do's place in the order of a sorted fetch, to compare without the store.
struct ZORIM_APP_EXPORT ReadOrder
{
    qint64 index = 0;
    // The id's bytes in order, as the store compares them.
    quint64 idHigh = 0;
    quint64 idLow = 0;

    static ReadOrder of(const TodoModel& todo);
    auto operator<=>(const ReadOrder&) const = default;
};

} // namespace TodoFetch
