#pragma once

#include "TodoOption.h"
#include "ZorimAppExport.h"

#include <QByteArray>
#include <QList>

// The stored form of a to-do's options: a compact JSON array with one tagged
// object per option, in the list's order; `[]` for no options.
namespace TodoOptionList {

ZORIM_APP_EXPORT QByteArray encode(const QList<TodoOption>& options);
// Throws CodingError; one bad element fails the whole list.
ZORIM_APP_EXPORT QList<TodoOption> decode(const QByteArray& data);

} // namespace TodoOptionList
