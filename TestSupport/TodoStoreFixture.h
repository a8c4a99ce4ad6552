#pragma once

#include "BundleModel.h"
#include "ObjectStore.h"

#include <QTest>

// A store of the store framework's model in a folder of its own, and contexts on it
// configured as the store object configures its background contexts.
class TodoStoreFixture
{
public:
    explicit TodoStoreFixture(const QString& folder)
    {
        m_container =
            Platform::PersistentContainer::create(QStringLiteral("Zorim"), bundleModel(QStringLiteral("Zorim")));
        m_container->setPersistentStoreDescriptions(
            {Platform::PersistentStoreDescription(folder + QStringLiteral("/Zorim.sqlite"))});
        bool loaded = false;
        m_container->loadPersistentStores(
            [&loaded](const Platform::PersistentStoreDescription&,
                      const std::optional<Platform::ObjectStoreError>& error) { loaded = !error; });
        Q_ASSERT(loaded);
    }

    std::shared_ptr<Platform::ManagedObjectContext>
    newContext(Platform::MergePolicy policy = Platform::MergePolicy::MergeByPropertyObjectTrump,
               bool merges = true) const
    {
        auto context = m_container->newBackgroundContext();
        context->setMergePolicy(policy);
        context->setAutomaticallyMergesChangesFromParent(merges);
        context->setTransactionAuthor(QStringLiteral("ZorimCoreData"));
        return context;
    }

    // Stores an object with exactly these values, as another writer might have left it.
    void insert(const QString& entityName, const QHash<QString, QVariant>& values) const
    {
        const auto context = newContext();
        context->performAndWait([&] {
            const auto object = context->insertNewObject(entityName);
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                object->setValue(it.key(), it.value());
            context->save();
        });
    }

    // Deletes every object of the entity.
    void removeAll(const QString& entityName) const
    {
        const auto context = newContext();
        context->performAndWait([&] {
            for (const auto& object : context->fetch(Platform::FetchRequest(entityName)))
                context->deleteObject(object);
            context->save();
        });
    }

    // How many objects of the entity are on disk.
    int storedCount(const QString& entityName) const
    {
        const auto context = newContext();
        int count = 0;
        context->performAndWait([&] { count = context->fetch(Platform::FetchRequest(entityName)).size(); });
        return count;
    }

private:
    std::shared_ptr<Platform::PersistentContainer> m_container;
};
