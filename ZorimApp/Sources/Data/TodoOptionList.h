#pragma once

#include "TodoOption.h"
#include "ZorimAppExport.h"

#include <QByteArray>
#include <QList>
#include <optional>

// The stored form of a to-do's options: a compact JSON array with one tagged
// object per option, in the list's order; `[]` for no options.
namespace TodoOptionList {

ZORIM_APP_EXPORT QByteArray encode(const QList<TodoOption>& options);
// Throws CodingError; one bad element fails the whole list.
ZORIM_APP_EXPORT QList<TodoOption> decode(const QByteArray& data);
// The stored list with `option` at its end in place of every element of the same kind;
// every other element stays as stored, also one this version cannot read. Throws
// CodingError when the stored bytes are not a list.
ZORIM_APP_EXPORT QByteArray replacing(const std::optional<QByteArray>& stored, const TodoOption& option);

} // namespace TodoOptionList
