#pragma once

#include "Data/TodoModel.h"
#include "ZorimAppExport.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The two lists of the to-do page, as their rows and QML name them: QML reads the values
// through the to-do page's view model too (TodoViewModel.Today).
namespace TodoLists {
Q_NAMESPACE_EXPORT(ZORIM_APP_EXPORT)
QML_ELEMENT

enum class ListType { Today, Someday };
Q_ENUM_NS(ListType)

ZORIM_APP_EXPORT ListType listType(TodoModel::TodoType type);
ZORIM_APP_EXPORT TodoModel::TodoType todoType(ListType type);

} // namespace TodoLists
