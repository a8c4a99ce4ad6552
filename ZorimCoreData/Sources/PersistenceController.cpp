/*
 * Chooses the kind of container on construction and, in configure(), writes the description its
 * store is loaded with. The stores themselves are loaded elsewhere, so configure() has to come
 * before that.
 */
#include "PersistenceController.h"

#include "PersistentStoreDescription.h"

#include <QDir>

PersistenceController::PersistenceController(const QString& containerName, std::optional<QString> storeURL,
                                             bool enableCloudKit, bool enableHistoryTracking,
                                             std::shared_ptr<const Platform::ManagedObjectModel> model, bool inMemory)
    : m_containerName(containerName)
    , m_storeURL(std::move(storeURL))
    , m_enabledCloudKit(enableCloudKit)
    , m_enabledHistoryTracking(enableHistoryTracking)
    , m_inMemory(inMemory)
    , m_container(enableCloudKit ? Platform::PersistentCloudKitContainer::create(containerName, std::move(model))
                                 : Platform::PersistentContainer::create(containerName, std::move(model)))
{
}

void PersistenceController::configure()
{
    if (m_storeURL) {
        // The file is named after the container: "Zorim" in "/data" gives "/data/Zorim.sqlite".
        Platform::PersistentStoreDescription description(
            QDir(*m_storeURL).filePath(m_containerName + QStringLiteral(".sqlite")));
        if (m_enabledCloudKit) {
            // The new description replaces the container's list, so the cloud options are carried
            // over first; otherwise they would be lost.
            const auto existing = m_container->persistentStoreDescriptions();
            if (!existing.isEmpty())
                description.setCloudKitContainerOptions(existing.first().cloudKitContainerOptions());
        }
        m_container->setPersistentStoreDescriptions({description});
    }

    // This edits a copy of the list, which takes effect only when handed back below. Only the
    // first description is changed.
    auto descriptions = m_container->persistentStoreDescriptions();
    if (descriptions.isEmpty())
        return;
    auto& description = descriptions.first();
    description.setTimeout(30);
    // Set for false as well, so the choice is explicit. The remote-change posts that
    // CoreDataCloudHistory observes are asked for only with the cloud container.
    description.setOption(Platform::PersistentHistoryTrackingKey, m_enabledHistoryTracking);
    if (m_enabledCloudKit)
        description.setOption(Platform::PersistentStoreRemoteChangeNotificationPostOptionKey, true);
    m_container->setPersistentStoreDescriptions(descriptions);
}
