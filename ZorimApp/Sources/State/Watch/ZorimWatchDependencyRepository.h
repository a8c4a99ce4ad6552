#pragma once

#include "ZorimAppExport.h"
#include "Data/ZorimWatchDependencyProtocol.h"

#include <QMetaObject>
#include <QMutex>
#include <atomic>
#include <memory>

class ZorimUserDefaultState;

namespace Platform {
class FetchRequest;
class ManagedObjectContext;
} // namespace Platform

// Reads today's to-dos and the someday list for the watch, follows the someday-on-top
// setting, and stores the completion the watch sends back, all on a store context
// of its own. It announces nothing after a write.
class ZORIM_APP_EXPORT ZorimWatchDependencyRepository
    : public ZorimWatchDependencyRepositoryProtocol,
      public std::enable_shared_from_this<ZorimWatchDependencyRepository>
{
public:
    ZorimWatchDependencyRepository() = default;
    ~ZorimWatchDependencyRepository() override;

    // Takes the context in place of the previous one, and follows the setting from its
    // current value on, through one listener that replaces the previous call's.
    void configure(std::shared_ptr<Platform::ManagedObjectContext> context, ZorimUserDefaultState& userDefaultsState);
    // Lets go of the context and the setting: reads find no list and writes do nothing after it.
    void release();

    bool showsSomedayTodoUpside() const override;
    // From the start of today to the start of tomorrow.
    std::optional<QList<WatchTodoModel>> todayTodoList() override;
    std::optional<QList<WatchTodoModel>> somedayTodoList() override;
    QCoro::Task<bool> updateTodo(WatchTodoModel todoModel) override;

private:
    std::shared_ptr<Platform::ManagedObjectContext> context() const;
    // Waits for the context's queue; none without a context or when the fetch fails.
    std::optional<QList<WatchTodoModel>> read(const Platform::FetchRequest& request) const;

    mutable QMutex m_mutex;
    std::shared_ptr<Platform::ManagedObjectContext> m_context;
    QMetaObject::Connection m_settingsListener;
    std::atomic_bool m_showsSomedayTodoUpside = false;
};
