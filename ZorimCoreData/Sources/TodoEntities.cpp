#include "SomedayTodo.h"
#include "TodayTodo.h"

const QString TodayTodo::entityName = QStringLiteral("TodayTodo");
const QString SomedayTodo::entityName = QStringLiteral("SomedayTodo");

Platform::FetchRequest TodayTodo::fetchRequest()
{
    return Platform::FetchRequest(entityName);
}
Platform::FetchRequest SomedayTodo::fetchRequest()
{
    return Platform::FetchRequest(entityName);
}

namespace {
// Every object of the two entities is made as its class, whoever fetches it.
const bool registered = [] {
    Platform::ManagedObject::registerSubclass<TodayTodo>(TodayTodo::entityName);
    Platform::ManagedObject::registerSubclass<SomedayTodo>(SomedayTodo::entityName);
    return true;
}();
} // namespace
