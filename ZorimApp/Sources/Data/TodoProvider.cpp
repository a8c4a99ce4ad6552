#include "TodoProvider.h"
#include "ContextSave.h"
#include "TodoEntity.h"
#include "TodoFetch.h"

#include "Common/Logger.h"
#include "Common/ZRLog.h"

#include "FetchRequest.h"
#include "ManagedObjectContext.h"
#include "ObjectStoreError.h"
#include "TodoManagedObject.h"

using Platform::ManagedObjectContext;
using Platform::Predicate;

namespace {

ZorimWatchConnection::Command listCommand(TodoModel::TodoType type)
{
    return type == TodoModel::TodoType::someday ? ZorimWatchConnection::Command::updateSomedayTodoList
                                                : ZorimWatchConnection::Command::updateTodayTodoList;
}

// Saves a context that has changes, then asks the watch for the lists, also after a
// failed save, so the watch shows what is stored. A failed save is rolled back and
// rethrown.
void saveAndPush(ManagedObjectContext& context, const std::shared_ptr<ZorimWatchConnection>& watchConnection,
                 const QList<ZorimWatchConnection::Command>& listCommands, const QString& typeName)
{
    if (!context.hasChanges())
        return;
    std::exception_ptr failure;
    try {
        saveContext(context, typeName);
    } catch (const Platform::ObjectStoreError&) {
        failure = std::current_exception();
    }
    if (watchConnection) {
        for (const ZorimWatchConnection::Command command : listCommands)
            watchConnection->sendCommand(command);
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

TodoProvider::TodoProvider(Kind kind)
    : m_kind(std::move(kind))
{
}

TodoProvider::Configuration TodoProvider::configuration() const
{
    QMutexLocker lock(&m_mutex);
    return m_configuration;
}

TodoProvider::Configuration TodoProvider::writableConfiguration() const
{
    Configuration current = configuration();
    if (!current.context) {
        ZRLog::e("context error", Logger::coreData(), m_kind.typeName, Logger::AnalyticsLogType::coreData);
        throw TodoProviderError("context error");
    }
    return current;
}

void TodoProvider::configure(std::shared_ptr<ManagedObjectContext> context,
                             std::shared_ptr<ZorimWatchConnection> watchConnection)
{
    QMutexLocker configuring(&m_configureMutex);
    const Configuration previous = configuration();
    if (previous.context && previous.context != context) {
        auto savePrevious = [previous, kind = m_kind] {
            try {
                saveAndPush(*previous.context, previous.watchConnection, {listCommand(kind.type)}, kind.typeName);
            } catch (const Platform::ObjectStoreError&) {
                // Logged and rolled back; nobody waits for this save.
            }
        };
        // Until what the previous context holds is saved, a write through the new one
        // could miss a to-do created there and not yet stored. The wait is put first on
        // the new context's queue, before anybody can reach it through this provider.
        // Without a successor the store is closing: it closes with its owner, saved.
        if (context)
            context->perform([previous, savePrevious] { previous.context->performAndWait(savePrevious); });
        else
            previous.context->performAndWait(savePrevious);
    }
    QMutexLocker lock(&m_mutex);
    m_configuration = {std::move(context), std::move(watchConnection)};
}

void TodoProvider::finishWrite(const Configuration& used, bool needsContextSave) const
{
    if (needsContextSave || configuration().context != used.context)
        saveAndPush(*used.context, used.watchConnection, {listCommand(m_kind.type)}, m_kind.typeName);
}

// GCC 12 mishandles temporaries inside co_await expressions, so the work for the
// context's queue is always a named local.

std::shared_ptr<ManagedObjectContext> TodoProvider::readableContext() const
{
    auto context = configuration().context;
    if (!context && m_kind.logsReadWithoutContext)
        ZRLog::e("No Context", Logger::coreData(), m_kind.typeName);
    return context;
}

QCoro::Task<QList<TodoModel>> TodoProvider::read(std::optional<Predicate> predicate)
{
    const auto context = readableContext();
    if (!context)
        co_return {};
    auto work = [context, fetch = TodoFetch::sorted(TodoEntity::entityName(m_kind.type), std::move(predicate))] {
        return TodoFetch::records(*context, fetch);
    };
    co_return co_await context->run(std::move(work));
}

QCoro::Task<> TodoProvider::readUnsorted(std::function<void(QList<TodoModel>)> take)
{
    const auto context = readableContext();
    if (!context)
        co_return;
    auto work = [context, fetch = TodoFetch::unsorted(TodoEntity::entityName(m_kind.type), std::nullopt),
                 take = std::move(take)] { take(TodoFetch::records(*context, fetch)); };
    co_await context->run(std::move(work));
}

QCoro::Task<QList<TodoModel>> TodoProvider::readTodo(QString id)
{
    auto filter = Predicate::equal(QStringLiteral("id"), id);
    co_return co_await read(std::move(filter));
}

QCoro::Task<> TodoProvider::createTodo(TodoModel model, bool needsContextSave)
{
    const Configuration used = writableConfiguration();
    auto work = [this, used, model, needsContextSave] {
        TodoEntity::make(*used.context->insertNewObject<TodoManagedObject>(TodoEntity::entityName(m_kind.type)), model);
        finishWrite(used, needsContextSave);
    };
    co_await used.context->run(std::move(work));
}

QCoro::Task<> TodoProvider::updateTodo(TodoModel model, bool needsContextSave)
{
    const Configuration used = writableConfiguration();
    auto work = [this, used, model, needsContextSave] {
        const auto found =
            used.context->fetch<TodoManagedObject>(TodoFetch::byId(TodoEntity::entityName(m_kind.type), model.id));
        if (!found.isEmpty())
            TodoEntity::update(*found.first(), model);
        finishWrite(used, needsContextSave);
    };
    co_await used.context->run(std::move(work));
}

QCoro::Task<> TodoProvider::deleteTodo(TodoModel model, bool)
{
    const Configuration used = writableConfiguration();
    auto work = [this, used, model] {
        const auto found =
            used.context->fetch<TodoManagedObject>(TodoFetch::byId(TodoEntity::entityName(m_kind.type), model.id));
        if (!found.isEmpty())
            used.context->deleteObject(found.first());
        // What earlier writes left pending is saved all the same.
        finishWrite(used, true);
    };
    co_await used.context->run(std::move(work));
}

QCoro::Task<> TodoProvider::batch(std::function<void(TodoBatch&)> work)
{
    const Configuration used = writableConfiguration();
    auto step = [used, work = std::move(work), typeName = m_kind.typeName] {
        TodoBatch::ChangedLists changed;
        try {
            TodoBatch batch(*used.context);
            work(batch);
            changed = batch.numberChangedLists();
        } catch (...) {
            used.context->rollback();
            throw;
        }
        QList<ZorimWatchConnection::Command> commands;
        if (changed.today)
            commands.append(listCommand(TodoModel::TodoType::today));
        if (changed.someday)
            commands.append(listCommand(TodoModel::TodoType::someday));
        saveAndPush(*used.context, used.watchConnection, commands, typeName);
    };
    co_await used.context->run(std::move(step));
}
