#pragma once

#include "ManagedObjectModel.h"
#include "ObjectStoreError.h"
#include "ObjectStoreExport.h"
#include "PersistentStoreCoordinator.h"
#include "PersistentStoreDescription.h"

#include <QList>
#include <QMutex>
#include <functional>
#include <memory>
#include <optional>

namespace Platform {

class ManagedObjectContext;

// A named store stack: the object model, a coordinator, the descriptions of the stores to
// load, the main-queue context and new private-queue contexts.
class PLATFORM_OBJECTSTORE_EXPORT PersistentContainer : public std::enable_shared_from_this<PersistentContainer>
{
public:
    using LoadCallback = std::function<void(const PersistentStoreDescription&, const std::optional<ObjectStoreError>&)>;

    // Without a model the container looks for the main bundle's resource "<name>.momd"; when
    // there is none it has no model and every load reports an error.
    static std::shared_ptr<PersistentContainer> create(const QString& name,
                                                       std::shared_ptr<const ManagedObjectModel> model = {});
    virtual ~PersistentContainer();

    // The folder of stores given no location (Containers::defaultStoreDirectory()).
    static QString defaultDirectoryURL();

    QString name() const { return m_name; }
    std::shared_ptr<const ManagedObjectModel> managedObjectModel() const { return m_model; }
    std::shared_ptr<PersistentStoreCoordinator> persistentStoreCoordinator() const { return m_coordinator; }
    virtual bool isCloudMirroring() const { return false; }

    // Initially one description for "<name>.sqlite" in defaultDirectoryURL().
    QList<PersistentStoreDescription> persistentStoreDescriptions() const;
    void setPersistentStoreDescriptions(QList<PersistentStoreDescription> descriptions);

    // Loads every description not yet loaded, calling back synchronously, on the calling
    // thread, once per description with the error that kept it from loading, if any.
    void loadPersistentStores(const LoadCallback& callback);

    // The one main-queue context (made on first use); use it on the GUI thread.
    std::shared_ptr<ManagedObjectContext> viewContext();
    // A new private-queue context on a serial thread of its own.
    std::shared_ptr<ManagedObjectContext> newBackgroundContext();

protected:
    PersistentContainer(const QString& name, std::shared_ptr<const ManagedObjectModel> model);

private:
    const QString m_name;
    const std::shared_ptr<const ManagedObjectModel> m_model;
    const std::shared_ptr<PersistentStoreCoordinator> m_coordinator;
    mutable QMutex m_mutex;
    QList<PersistentStoreDescription> m_descriptions;
    std::shared_ptr<ManagedObjectContext> m_viewContext;
};

// A container whose stores are mirrored through a cloud folder: each container appends its
// saved changes to a change log of its own there and imports the other containers' logs as
// transactions of the author CloudImportAuthor. Its default description carries
// cloud-container options with the container's name as identifier; a store is mirrored
// when its description has cloud-container options.
class PLATFORM_OBJECTSTORE_EXPORT PersistentCloudKitContainer : public PersistentContainer
{
public:
    static std::shared_ptr<PersistentCloudKitContainer> create(const QString& name,
                                                               std::shared_ptr<const ManagedObjectModel> model = {});
    bool isCloudMirroring() const override { return true; }

    // Exchanges changes with the cloud folder now (see PersistentStoreCoordinator::syncNow).
    void syncNow();

private:
    using PersistentContainer::PersistentContainer;
};

} // namespace Platform
