#include "TodoProvider.h"
#include "TodoEntity.h"

#include "Common/Logger.h"
#include "Common/ZRLog.h"

#include "FetchRequest.h"
#include "ManagedObjectContext.h"
#include "ObjectStoreError.h"
#include "TodoManagedObject.h"

using Platform::FetchRequest;
using Platform::ManagedObjectContext;
using Platform::Predicate;

namespace {

const QString idKey = QStringLiteral("id");
const QString indexKey = QStringLiteral("index");

FetchRequest request(const QString& entityName, std::optional<Predicate> predicate)
{
    FetchRequest request(entityName);
    request.setPredicate(std::move(predicate));
    request.setSortDescriptors({{indexKey, true}});
    return request;
}

// The stored to-do with that id and the lowest index.
FetchRequest byId(const QString& entityName, const QUuid& id)
{
    FetchRequest found = request(entityName, Predicate::andPredicate({Predicate::equal(idKey, id)}));
    found.setFetchLimit(1);
    return found;
}

// Saves a context that has changes, then asks the watch for the provider's list,
// also after a failed save, so the watch shows what is stored. A failed save is
// rolled back and rethrown.
void saveAndPush(ManagedObjectContext& context, const std::shared_ptr<ZorimWatchConnection>& watchConnection,
                 ZorimWatchConnection::Command listCommand, const QString& typeName)
{
    if (!context.hasChanges())
        return;
    std::exception_ptr failure;
    try {
        context.save();
        ZRLog::d("context save success", Logger::coreData(), typeName);
    } catch (const Platform::ObjectStoreError& error) {
        ZRLog::e(QStringLiteral("context save error ") + error.message(), Logger::coreData(), typeName,
                 Logger::AnalyticsLogType::coreData);
        context.rollback();
        failure = std::current_exception();
    }
    if (watchConnection)
        watchConnection->sendCommand(listCommand);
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
                saveAndPush(*previous.context, previous.watchConnection, kind.listCommand, kind.typeName);
            } catch (const Platform::ObjectStoreError&) {
                // Logged and rolled back; nobody waits for this save.
            }
        };
        // Until what the previous context holds is saved, a write through the new one
        // could miss a to-do created there and not yet stored. The wait is put first on
        // the new context's queue, before anybody can reach it through this provider.
        if (context)
            context->perform([previous, savePrevious] { previous.context->performAndWait(savePrevious); });
        else
            previous.context->perform(std::move(savePrevious));
    }
    QMutexLocker lock(&m_mutex);
    m_configuration = {std::move(context), std::move(watchConnection)};
}

void TodoProvider::finishWrite(const Configuration& used, bool needsContextSave) const
{
    if (needsContextSave || configuration().context != used.context)
        saveAndPush(*used.context, used.watchConnection, m_kind.listCommand, m_kind.typeName);
}

// GCC 12 mishandles temporaries inside co_await expressions, so the work for the
// context's queue is always a named local.

QCoro::Task<QList<TodoModel>> TodoProvider::read(std::optional<Predicate> predicate)
{
    const auto context = configuration().context;
    if (!context) {
        if (m_kind.logsReadWithoutContext)
            ZRLog::e("No Context", Logger::coreData(), m_kind.typeName);
        co_return {};
    }
    auto work = [context, fetch = request(m_kind.entityName, std::move(predicate))] {
        const auto objects = context->fetch<TodoManagedObject>(fetch);
        QList<TodoModel> models;
        models.reserve(objects.size());
        for (const auto& object : objects) {
            if (auto model = TodoEntity::toModel(*object))
                models.append(std::move(*model));
        }
        return models;
    };
    co_return co_await context->run(std::move(work));
}

QCoro::Task<QList<TodoModel>> TodoProvider::readTodo(QString id)
{
    const QList<Predicate> sameId{Predicate::equal(idKey, id)};
    auto filter = Predicate::andPredicate(sameId);
    co_return co_await read(std::move(filter));
}

QCoro::Task<> TodoProvider::createTodo(TodoModel model, bool needsContextSave)
{
    const Configuration used = writableConfiguration();
    auto work = [this, used, model, needsContextSave] {
        TodoEntity::make(*used.context->insertNewObject<TodoManagedObject>(m_kind.entityName), model);
        finishWrite(used, needsContextSave);
    };
    co_await used.context->run(std::move(work));
}

QCoro::Task<> TodoProvider::updateTodo(TodoModel model, bool needsContextSave)
{
    const Configuration used = writableConfiguration();
    auto work = [this, used, model, needsContextSave] {
        const auto found = used.context->fetch<TodoManagedObject>(byId(m_kind.entityName, model.id));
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
        const auto found = used.context->fetch<TodoManagedObject>(byId(m_kind.entityName, model.id));
        if (found.isEmpty())
            return;
        used.context->deleteObject(found.first());
        finishWrite(used, true);
    };
    co_await used.context->run(std::move(work));
}
