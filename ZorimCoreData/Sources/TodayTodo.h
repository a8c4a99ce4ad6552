#pragma once

#include "TodoManagedObject.h"

#include "FetchRequest.h"

// A dated to-do: it belongs to one calendar day.
class ZORIM_COREDATA_EXPORT TodayTodo : public TodoManagedObject
{
public:
    using TodoManagedObject::TodoManagedObject;

    static const QString entityName;
    static Platform::FetchRequest fetchRequest();
};
