#pragma once

#include "TodoModel.h"
#include "ZorimAppExport.h"

#include "FetchRequest.h"
#include "Predicate.h"

#include <QDateTime>
#include <QList>
#include <QUuid>
#include <optional>

namespace Platform {
class ObjectValues;
} // namespace Platform

// The fetches every reader of stored to-dos makes, and their records.
namespace TodoFetch {

// The entity's stored to-dos that match, by index, then id.
ZORIM_APP_EXPORT Platform::FetchRequest sorted(const QString& entityName, std::optional<Platform::Predicate> predicate);
// The entity's stored to-do with that id (the one with the lowest index).
ZORIM_APP_EXPORT Platform::FetchRequest byId(const QString& entityName, const QUuid& id);
// To-dos dated from the start of start's day up to, not including, the start of end's day.
ZORIM_APP_EXPORT Platform::Predicate dayWindow(const QDateTime& start, const QDateTime& end);
// The records of the fetched values that read as to-dos, in their order.
ZORIM_APP_EXPORT QList<TodoModel> records(const QList<Platform::ObjectValues>& objects);

} // namespace TodoFetch
