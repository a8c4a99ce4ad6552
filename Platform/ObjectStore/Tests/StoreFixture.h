#pragma once

#include <ObjectStore.h>

#include <QDateTime>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

// The fixture model and containers over it, for the store tests.
namespace StoreFixture {

std::shared_ptr<const Platform::ManagedObjectModel> model();

struct Options
{
    bool history = true;
    bool remoteChanges = false;
    bool mirrored = false;
    QString cloudDirectory;
    qint64 compactionFloorBytes = Platform::CloudKitContainerOptions{}.compactionFloorBytes;
    bool readOnly = false;
    // "Now" for the store from its load on; the machine's clock when not given.
    std::function<QDateTime()> clock;
    // How long things last for the store; the machine's steady clock when not given.
    std::function<std::chrono::milliseconds()> steadyClock;
};

// A container whose one store is the file at path, loaded; fails the test when it does not load.
std::shared_ptr<Platform::PersistentContainer> loadedContainer(const QString& path, const Options& options = {});

// A private-queue context with the store object's configuration.
std::shared_ptr<Platform::ManagedObjectContext> configuredContext(Platform::PersistentContainer& container,
                                                                  const QString& author = QStringLiteral("Tests"));

// Inserts an Item with the given title and rank and saves it, on the context's queue.
QUuid saveItem(Platform::ManagedObjectContext& context, const QString& title, qint64 rank = 0);

// The titles of every Item, sorted by rank, as the context sees them.
QStringList titles(Platform::ManagedObjectContext& context);

} // namespace StoreFixture
