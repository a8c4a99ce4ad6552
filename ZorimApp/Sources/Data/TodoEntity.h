#pragma once

#include "TodoFields.h"
#include "TodoModel.h"
#include "ZorimAppExport.h"

#include <QString>
#include <optional>

class TodoManagedObject;

namespace Platform {
class LentValues;
class ObjectValues;
} // namespace Platform

// How a to-do lives in the object store: a TodayTodo object for a today to-do, a
// SomedayTodo object for a someday to-do, the options as their JSON list.
// Call these on the queue of the object's context.
namespace TodoEntity {

ZORIM_APP_EXPORT QString entityName(TodoModel::TodoType type);

// Writes every field of the model into the object; the model's type is not read,
// the object's class decides the list.
ZORIM_APP_EXPORT TodoManagedObject& make(TodoManagedObject& entity, const TodoModel& model);

// Overwrites what an edit may change: text, completion, date, index, options and
// alarm switch; the id and the time zone stay.
ZORIM_APP_EXPORT void update(TodoManagedObject& entity, const TodoModel& model);

// Writes only the named fields of the model; every other stored value stays as it is.
ZORIM_APP_EXPORT void apply(TodoManagedObject& entity, const TodoModel& model, TodoFields fields);

// Gives the object every stored value of another, the options' bytes as they are, so a
// to-do changes its list without losing what this version cannot read.
ZORIM_APP_EXPORT void copyStoredValues(const TodoManagedObject& from, TodoManagedObject& to);

// The record of a to-do object, or of a to-do's values as a fetch of values reads them.
// None, with an error entry in the log, when it has no readable id or text.
// Options or a date that cannot be read come back empty, with an error entry in the log.
ZORIM_APP_EXPORT std::optional<TodoModel> toModel(const Platform::ObjectValues& entity);
ZORIM_APP_EXPORT std::optional<TodoModel> toModel(const Platform::LentValues& entity);

} // namespace TodoEntity
