#include "TodoLists.h"

namespace TodoLists {

ListType listType(TodoModel::TodoType type)
{
    return type == TodoModel::TodoType::today ? ListType::Today : ListType::Someday;
}

TodoModel::TodoType todoType(ListType type)
{
    return type == ListType::Today ? TodoModel::TodoType::today : TodoModel::TodoType::someday;
}

} // namespace TodoLists
