#pragma once

#include "TodoManagedObject.h"

#include "FetchRequest.h"

// An undated to-do of the someday list.
class ZORIM_COREDATA_EXPORT SomedayTodo : public TodoManagedObject
{
public:
    using TodoManagedObject::TodoManagedObject;

    static const QString entityName;
    static Platform::FetchRequest fetchRequest();
};
