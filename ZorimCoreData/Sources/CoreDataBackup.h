#pragma once

#include "ZorimCoreDataExport.h"

#include "PersistentContainer.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <memory>

// Backs a container's store up into an archive in the temporary folder, and puts the store
// of an archive back in its place. Knows the store only by its container.
namespace CoreDataBackup {

// The domain of the errors a backup throws, and their codes.
inline constexpr char errorDomain[] = "CoreDataBackup";
enum ErrorCode {
    NoStoreLocation = 1,
    ArchiveNotWritten = 2,
    ArchiveTooLarge = 3,
};

// Packs a consistent copy of the store into "Zorim_backup_<yyyyMMdd_HHmmss>.zip", named for
// `moment`, and returns its path; throws ObjectStoreError of errorDomain.
ZORIM_COREDATA_EXPORT QCoro::Task<QString> backUp(std::shared_ptr<Platform::PersistentContainer> container,
                                                  QDateTime moment);
// Puts the store of a backup archive in place of the live store and loads it again, as a
// new installation to the cloud folder's peers. False, leaving the live store as it was,
// when the archive holds no sound store of exactly this model or goes beyond the bounds of a
// backup; the working folder is emptied either way.
ZORIM_COREDATA_EXPORT bool restore(const std::shared_ptr<Platform::PersistentContainer>& container,
                                   const QString& archivePath);
// Removes what an earlier run's backups left in the temporary folder: archives, their
// unfinished parts, snapshots and the restore's working folder.
ZORIM_COREDATA_EXPORT void removeLeftovers();

} // namespace CoreDataBackup
