/*
 * Fills a loaded store with numbered benchmark to-dos through its background context, then has the
 * coordinator sync. performAndWait blocks until the inserts and saves are done, so the sync comes
 * after them.
 */
#include "BenchmarkStore.h"
#include "BenchmarkTodos.h"

#include "Data/TodoEntity.h"

#include "SomedayTodo.h"
#include "TodayTodo.h"
#include "TodoManagedObject.h"
#include "ZorimCoreData.h"

namespace BenchmarkStore {

namespace {

constexpr int objectsPerSave = 5000;

} // namespace

void fill(ZorimCoreData& coreData, int todayCount, std::optional<QDate> leftOutDay, int somedayCount)
{
    const auto context = coreData.backgroundContext();
    context->performAndWait([&] {
        // count is the to-do's number plus one, so saves follow the 5000th, the 10000th and so on,
        // which limits the unsaved objects held at once.
        const auto insert = [&](const QString& entityName, const TodoModel& model, int count) {
            TodoEntity::make(*context->insertNewObject<TodoManagedObject>(entityName), model);
            if (count % objectsPerSave == 0)
                context->save();
        };
        for (int number = 0; number < todayCount; ++number) {
            const TodoModel todo = BenchmarkTodos::today(number);
            if (!leftOutDay || todo.date->date() != *leftOutDay)
                insert(TodayTodo::entityName, todo, number + 1);
        }
        for (int number = 0; number < somedayCount; ++number)
            insert(SomedayTodo::entityName, BenchmarkTodos::someday(number), number + 1);
        // Saves what the last full batch left: of 12000 today to-dos, the final 2000 are saved
        // here with 1000 someday ones.
        context->save();
    });
    // The fill's changes go to the mirror's log now rather than during what follows.
    coreData.persistenceController().container()->persistentStoreCoordinator()->syncNow();
}

} // namespace BenchmarkStore
