#include "CoreDataBackup.h"

#include "Containers.h"
#include "NotificationCenter.h"
#include "PersistentStoreCoordinator.h"
#include "ZipArchive.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <cerrno>
#include <cstdio>
#include <variant>

using namespace Platform;

namespace {

const QString backupDomain = QString::fromLatin1(CoreDataBackup::errorDomain);
const QString archivePrefix = QStringLiteral("Zorim_backup_");
const QString snapshotPrefix = QStringLiteral("snapshot-");
const QString restoreFolder = QStringLiteral("Zorim_backup");
const QString noStoreMessage = QStringLiteral("The store has no location to back up or restore.");

// A backup holds one store file; room for a few more entries that zip tools add, and for a
// store far beyond any planner's.
const ZipArchive::Limits restoreLimits{16, qint64(512) * 1024 * 1024};

void printLine(const QString& text)
{
    std::fputs(qUtf8Printable(text + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

std::optional<QString> firstStoreLocation(const PersistentContainer& container)
{
    const auto stores = container.persistentStoreCoordinator()->persistentStores();
    if (stores.isEmpty() || stores.first()->url().isEmpty())
        return std::nullopt;
    return stores.first()->url();
}

// The archive holds a copy taken through the store itself, so saves still in its
// write-ahead log are in the backup too. A failure is returned, not thrown: a thread of the
// pool would hand it on as an exception that has lost its words.
std::variant<QString, ObjectStoreError> writeBackup(std::shared_ptr<PersistentStoreCoordinator> coordinator,
                                                    const QString& storeLocation, const QString& archivePath)
{
    QTemporaryDir snapshotFolder(
        QDir(Containers::temporaryDirectory()).filePath(snapshotPrefix + QStringLiteral("XXXXXX")));
    try {
        if (!snapshotFolder.isValid())
            return ObjectStoreError(CoreDataBackup::ArchiveNotWritten, QStringLiteral("cannot make a snapshot folder"),
                                    backupDomain, errno);
        const QString snapshot = snapshotFolder.filePath(QFileInfo(storeLocation).fileName());
        coordinator->copyPersistentStore(storeLocation, snapshot);
        ZipArchive::create(archivePath, {snapshot});
    } catch (const ObjectStoreError& error) {
        return ObjectStoreError(CoreDataBackup::ArchiveNotWritten, error.message(), backupDomain, error.systemError());
    } catch (const ZipArchive::Error& error) {
        return ObjectStoreError(CoreDataBackup::ArchiveNotWritten, QString::fromUtf8(error.what()), backupDomain,
                                error.systemError());
    }
    return archivePath;
}

} // namespace

namespace CoreDataBackup {

QCoro::Task<QString> backUp(std::shared_ptr<PersistentContainer> container, QDateTime moment)
{
    const auto storeLocation = firstStoreLocation(*container);
    if (!storeLocation)
        throw ObjectStoreError(NoStoreLocation, noStoreMessage, backupDomain);
    const QString name = archivePrefix + moment.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QString archivePath = QDir(Containers::temporaryDirectory()).filePath(name + QStringLiteral(".zip"));
    auto writing = QtConcurrent::run(writeBackup, container->persistentStoreCoordinator(), *storeLocation, archivePath);
    const auto written = co_await writing;
    if (const auto* failure = std::get_if<ObjectStoreError>(&written))
        throw *failure;
    co_return std::get<QString>(written);
}

bool restore(const std::shared_ptr<PersistentContainer>& container, const QString& archivePath)
{
    const auto storeLocation = firstStoreLocation(*container);
    if (!storeLocation) {
        printLine(noStoreMessage);
        return false;
    }

    // Unpacked into an emptied folder, so a file left by an earlier restore cannot stand
    // in for one the archive lacks, and emptied again whatever the outcome.
    QDir workingFolder(QDir(Containers::temporaryDirectory()).filePath(restoreFolder));
    workingFolder.removeRecursively();
    const auto emptied = qScopeGuard([&] { workingFolder.removeRecursively(); });
    const QString source = workingFolder.filePath(QFileInfo(*storeLocation).fileName());
    try {
        try {
            ZipArchive::extract(archivePath, workingFolder.path(), restoreLimits);
        } catch (const ZipArchive::TooLarge& error) {
            throw ObjectStoreError(ArchiveTooLarge, QString::fromUtf8(error.what()), backupDomain);
        }
        if (!QFileInfo(source).isFile())
            throw ObjectStoreError(ObjectStoreError::StoreOpenFailed,
                                   QStringLiteral("the archive holds no %1").arg(QFileInfo(source).fileName()));
        container->persistentStoreCoordinator()->replacePersistentStore(*storeLocation, source);
    } catch (const std::exception& error) {
        printLine(QStringLiteral("Restore failed: ") + QString::fromUtf8(error.what()));
        // The live store stays in place; it may have been unloaded for the replacement.
        container->loadPersistentStores(
            [](const PersistentStoreDescription&, const std::optional<ObjectStoreError>&) {});
        return false;
    }

    container->loadPersistentStores(
        [](const PersistentStoreDescription&, const std::optional<ObjectStoreError>& error) {
            if (error)
                printLine(QStringLiteral("The store did not load again after the restore: ") + error->message());
        });
    const auto coordinator = container->persistentStoreCoordinator();
    Platform::NotificationCenter::defaultCenter().post({Platform::PersistentStoreObjectsDidChangeNotification,
                                                        coordinator.get(),
                                                        {{Platform::PersistentStoreReplacedKey, true}}});
    return true;
}

void removeLeftovers()
{
    // One running copy per home: nothing of an earlier run's backup is still in use.
    const QDir folder(Containers::temporaryDirectory());
    const QFileInfoList left =
        folder.entryInfoList({snapshotPrefix + QLatin1Char('*'), archivePrefix + QLatin1Char('*'), restoreFolder},
                             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : left) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

} // namespace CoreDataBackup
