#pragma once

#include "ZorimCoreDataExport.h"

#include "ManagedObjectModel.h"
#include "PersistentContainer.h"

#include <QString>
#include <memory>
#include <optional>

// Describes and holds the store's container: plain or cloud-mirroring, where its SQLite
// file lies and which options its store carries. Copies share one container.
class ZORIM_COREDATA_EXPORT PersistenceController
{
public:
    PersistenceController(const QString& containerName, std::optional<QString> storeURL, bool enableCloudKit = false,
                          bool enableHistoryTracking = true,
                          std::shared_ptr<const Platform::ManagedObjectModel> model = {}, bool inMemory = false);

    // Sets up the container's store description; call once, before loading the stores.
    void configure();

    QString containerName() const { return m_containerName; }
    std::optional<QString> storeURL() const { return m_storeURL; }
    bool enabledCloudKit() const { return m_enabledCloudKit; }
    bool enabledHistoryTracking() const { return m_enabledHistoryTracking; }
    bool inMemory() const { return m_inMemory; }
    std::shared_ptr<Platform::PersistentContainer> container() const { return m_container; }

private:
    QString m_containerName;
    std::optional<QString> m_storeURL;
    bool m_enabledCloudKit;
    bool m_enabledHistoryTracking;
    bool m_inMemory;
    std::shared_ptr<Platform::PersistentContainer> m_container;
};
