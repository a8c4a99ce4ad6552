#pragma once

#include <QFlags>

// The parts of a to-do one write changes. A write stores only these, on the to-do as
// stored now, so it never undoes what another writer changed meanwhile, and options it
// does not set stay as stored, also those this version cannot read.
enum class TodoField {
    text = 0x1,
    completed = 0x2,
    date = 0x4,
    options = 0x8,
    receiveNotification = 0x10,
};
Q_DECLARE_FLAGS(TodoFields, TodoField)
Q_DECLARE_OPERATORS_FOR_FLAGS(TodoFields)
