#pragma once

#include "ZorimAppExport.h"
#include "Data/ZorimWatchDependencyProtocol.h"

class ZorimUserDefaultState;
class ZorimWatchDependencyRepository;

namespace Platform {
class ManagedObjectContext;
}

// What the root state hands to the watch connection: the repository through which
// the watch's lists are read and its completions written.
class ZORIM_APP_EXPORT ZorimWatchDependency : public ZorimWatchDependencyProtocol
{
public:
    ZorimWatchDependency();

    std::shared_ptr<ZorimWatchDependencyRepositoryProtocol> repository() const override;

    // A new store context of the repository's own, and the settings it follows.
    void configure(std::shared_ptr<Platform::ManagedObjectContext> context, ZorimUserDefaultState& userDefaultsState);
    // Lets go of the context, so that the store can close.
    void release();

private:
    const std::shared_ptr<ZorimWatchDependencyRepository> m_repository;
};
