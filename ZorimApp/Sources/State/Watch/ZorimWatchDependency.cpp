/*
 * Owns one watch repository for its whole life and passes configure and release straight on to it,
 * so a pointer taken from repository() stays the same object across both calls.
 */
#include "ZorimWatchDependency.h"
#include "ZorimWatchDependencyRepository.h"

ZorimWatchDependency::ZorimWatchDependency()
    : m_repository(std::make_shared<ZorimWatchDependencyRepository>())
{
}

std::shared_ptr<ZorimWatchDependencyRepositoryProtocol> ZorimWatchDependency::repository() const
{
    return m_repository;
}

void ZorimWatchDependency::configure(std::shared_ptr<Platform::ManagedObjectContext> context,
                                     ZorimUserDefaultState& userDefaultsState)
{
    m_repository->configure(std::move(context), userDefaultsState);
}

void ZorimWatchDependency::release()
{
    m_repository->release();
}
