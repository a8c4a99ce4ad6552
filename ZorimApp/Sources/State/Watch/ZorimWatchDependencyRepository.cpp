#include "ZorimWatchDependencyRepository.h"

#include "Common/Clock.h"
#include "Common/Date.h"
#include "Common/Logger.h"
#include "Common/ZRLog.h"
#include "Common/ZorimUserDefaultState.h"
#include "Data/TodoEntity.h"
#include "Data/UuidText.h"

#include "FetchRequest.h"
#include "ManagedObjectContext.h"
#include "ObjectStoreError.h"
#include "SomedayTodo.h"
#include "TodayTodo.h"

#include <cstdio>

using Platform::FetchRequest;
using Platform::Predicate;

namespace {

const QString typeName = QStringLiteral("ZorimWatchDependencyRepository");

FetchRequest request(const QString& entityName, const QList<Predicate>& terms)
{
    FetchRequest request(entityName);
    request.setPredicate(Predicate::andPredicate(terms));
    request.setSortDescriptors({{QStringLiteral("index"), true}});
    return request;
}

WatchTodoModel toWatchModel(const TodoModel& model)
{
    return {.id = model.id,
            .completed = model.completed,
            .type = model.type == TodoModel::TodoType::someday ? WatchTodoModel::TodoType::someday
                                                               : WatchTodoModel::TodoType::today,
            .todo = model.todo};
}

void printFetchError(const Platform::ObjectStoreError& error)
{
    std::fprintf(stdout, "%s\n", error.what());
    std::fflush(stdout);
}

// Writes the completion on the context's queue; true once it is stored.
bool storeCompletion(Platform::ManagedObjectContext& context, const WatchTodoModel& todo)
{
    const QString entity = todo.type == WatchTodoModel::TodoType::someday ? SomedayTodo::entityName
                                                                           : TodayTodo::entityName;
    FetchRequest byId = request(entity, {Predicate::equal(QStringLiteral("id"), uuidText(todo.id))});
    byId.setFetchLimit(1);
    QList<std::shared_ptr<TodoManagedObject>> found;
    try {
        found = context.fetch<TodoManagedObject>(byId);
    } catch (const Platform::ObjectStoreError& error) {
        printFetchError(error);
        return false;
    }
    if (found.isEmpty())
        return false;
    found.first()->setCompleted(todo.completed);
    if (!context.hasChanges())
        return true;
    try {
        context.save();
        ZRLog::d("context save success", Logger::coreData(), typeName);
        return true;
    } catch (const Platform::ObjectStoreError& error) {
        ZRLog::e(QStringLiteral("context save error ") + error.message(), Logger::coreData(), typeName,
                 Logger::AnalyticsLogType::coreData);
        context.rollback();
        return false;
    }
}

} // namespace

ZorimWatchDependencyRepository::~ZorimWatchDependencyRepository()
{
    QObject::disconnect(m_settingsListener);
}

void ZorimWatchDependencyRepository::configure(std::shared_ptr<Platform::ManagedObjectContext> context,
                                               ZorimUserDefaultState& userDefaultsState)
{
    std::weak_ptr<ZorimWatchDependencyRepository> weakSelf = weak_from_this();
    const auto follow = [weakSelf](bool value) {
        if (const auto self = weakSelf.lock())
            self->m_showsSomedayTodoUpside = value;
    };
    QObject::disconnect(m_settingsListener);
    m_settingsListener = QObject::connect(&userDefaultsState, &ZorimUserDefaultState::pinSomedayTodoChanged, follow);
    follow(userDefaultsState.pinSomedayTodo());
    QMutexLocker lock(&m_mutex);
    m_context = std::move(context);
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
    std::optional<QList<WatchTodoModel>> list;
    context->performAndWait([&] {
        try {
            QList<WatchTodoModel> records;
            for (const auto& object : context->fetch<TodoManagedObject>(request)) {
                if (const auto model = TodoEntity::toModel(*object))
                    records.append(toWatchModel(*model));
            }
            list = std::move(records);
        } catch (const Platform::ObjectStoreError& error) {
            printFetchError(error);
        }
    });
    return list;
}

std::optional<QList<WatchTodoModel>> ZorimWatchDependencyRepository::todayTodoList()
{
    const QDateTime now = Clock::now();
    return read(request(TodayTodo::entityName,
                        {Predicate::greaterOrEqual(QStringLiteral("date"), Date::startOfDay(now)),
                         Predicate::less(QStringLiteral("date"), Date::startOfDay(Date::addDay(now, 1)))}));
}

std::optional<QList<WatchTodoModel>> ZorimWatchDependencyRepository::somedayTodoList()
{
    return read(request(SomedayTodo::entityName, {}));
}

QCoro::Task<bool> ZorimWatchDependencyRepository::updateTodo(WatchTodoModel todoModel)
{
    const auto context = this->context();
    if (!context)
        co_return false;
    // A named local: GCC 12 mishandles temporaries inside co_await expressions.
    auto work = [context, todoModel] { return storeCompletion(*context, todoModel); };
    co_return co_await context->run(std::move(work));
}
