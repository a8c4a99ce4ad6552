/*
 * Serves the watch's two lists and its completions from one store context, which configure sets
 * and release drops. Each read or write first copies the context pointer under the mutex and then
 * works on the copy, so a release in the middle cannot destroy the context in use. Fetch failures
 * are printed to standard output and come back as no list or false.
 */
#include "ZorimWatchDependencyRepository.h"

#include "Common/Clock.h"
#include "Common/Date.h"
#include "Common/ZorimUserDefaultState.h"
#include "Data/AppError.h"
#include "Data/ContextSave.h"
#include "Data/TodoDay.h"
#include "Data/TodoFetch.h"

#include "FetchRequest.h"
#include "ManagedObjectContext.h"
#include "SomedayTodo.h"
#include "TodayTodo.h"

#include <cstdio>

using Platform::FetchRequest;

namespace {

const QString typeName = QStringLiteral("ZorimWatchDependencyRepository");

WatchTodoModel toWatchModel(const TodoModel& model)
{
    return {.id = model.id,
            .completed = model.completed,
            .type = model.type == TodoModel::TodoType::someday ? WatchTodoModel::TodoType::someday
                                                               : WatchTodoModel::TodoType::today,
            .todo = model.todo};
}

void printFetchError(const AppError& error)
{
    std::fprintf(stdout, "%s\n", error.what());
    std::fflush(stdout);
}

// Writes the completion on the context's queue; true once it is stored.
bool storeCompletion(Platform::ManagedObjectContext& context, const WatchTodoModel& todo)
{
    // The to-do is looked up only in the list the watch names; one stored under the other entity
    // is not found, and the answer is false.
    const QString entity =
        todo.type == WatchTodoModel::TodoType::someday ? SomedayTodo::entityName : TodayTodo::entityName;
    QList<std::shared_ptr<TodoManagedObject>> found;
    try {
        found = AppError::passedOn([&] { return context.fetch<TodoManagedObject>(TodoFetch::byId(entity, todo.id)); });
    } catch (const AppError& error) {
        printFetchError(error);
        return false;
    }
    if (found.isEmpty())
        return false;
    found.first()->setCompleted(todo.completed);
    try {
        AppError::passedOn([&] { saveContext(context, typeName); });
        return true;
    } catch (const AppError&) {
        return false;
    }
}

} // namespace

ZorimWatchDependencyRepository::~ZorimWatchDependencyRepository()
{
    // The listener is a lambda connected without a receiver object, so Qt would not drop it
    // together with the repository.
    QObject::disconnect(m_settingsListener);
}

void ZorimWatchDependencyRepository::configure(std::shared_ptr<Platform::ManagedObjectContext> context,
                                               ZorimUserDefaultState& userDefaultsState)
{
    // A weak pointer keeps the listener from holding the repository alive. It is empty unless a
    // shared_ptr owns this object, and then `follow` changes nothing.
    std::weak_ptr<ZorimWatchDependencyRepository> weakSelf = weak_from_this();
    const auto follow = [weakSelf](bool value) {
        if (const auto self = weakSelf.lock())
            self->m_showsSomedayTodoUpside = value;
    };
    QObject::disconnect(m_settingsListener);
    // Connected before the current value is read, so a change between the two steps is not lost.
    // Without a context object the lambda runs on the emitting thread, hence the atomic flag.
    m_settingsListener = QObject::connect(&userDefaultsState, &ZorimUserDefaultState::pinSomedayTodoChanged, follow);
    follow(userDefaultsState.pinSomedayTodo());
    QMutexLocker lock(&m_mutex);
    m_context = std::move(context);
}

void ZorimWatchDependencyRepository::release()
{
    QObject::disconnect(m_settingsListener);
    QMutexLocker lock(&m_mutex);
    m_context.reset();
}

std::shared_ptr<Platform::ManagedObjectContext> ZorimWatchDependencyRepository::context() const
{
    QMutexLocker lock(&m_mutex);
    return m_context;
}

bool ZorimWatchDependencyRepository::showsSomedayTodoUpside() const
{
    return m_showsSomedayTodoUpside;
}

std::optional<QList<WatchTodoModel>> ZorimWatchDependencyRepository::read(const FetchRequest& request) const
{
    const auto context = this->context();
    if (!context)
        return std::nullopt;
    // Set only once the whole fetch has succeeded, so a failure leaves it empty while a day
    // without to-dos gives a list of length 0.
    std::optional<QList<WatchTodoModel>> list;
    context->performAndWait([&] {
        try {
            QList<WatchTodoModel> records;
            const QList<TodoModel> models = AppError::passedOn([&] { return TodoFetch::records(*context, request); });
            for (const TodoModel& model : models)
                records.append(toWatchModel(model));
            list = std::move(records);
        } catch (const AppError& error) {
            printFetchError(error);
        }
    });
    return list;
}

std::optional<QList<WatchTodoModel>> ZorimWatchDependencyRepository::todayTodoList()
{
    const QDate today = TodoDay::chosen(Clock::now());
    // If the chosen day is 5 March, the window runs from 5 March to 6 March.
    return read(TodoFetch::sorted(TodayTodo::entityName, TodoFetch::dayWindow(today, today.addDays(1))));
}

std::optional<QList<WatchTodoModel>> ZorimWatchDependencyRepository::somedayTodoList()
{
    return read(TodoFetch::sorted(SomedayTodo::entityName, std::nullopt));
}

QCoro::Task<bool> ZorimWatchDependencyRepository::updateTodo(WatchTodoModel todoModel)
{
    const auto context = this->context();
    if (!context)
        co_return false;
    // A named local: GCC 12 mishandles temporaries inside co_await expressions.
    auto work = [context, todoModel] { return storeCompletion(*context, todoModel); };
    // The closure owns copies of the context pointer and the to-do, so a release before the queued
    // write runs does not take the context away from it.
    co_return co_await context->run(std::move(work));
}
