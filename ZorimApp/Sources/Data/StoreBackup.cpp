/*
 * Has the store make an archive, names the default save folder, and writes a made archive to the
 * path chosen for it.
 */
#include "StoreBackup.h"

#include "Common/FailureReason.h"
#include "Common/Localized.h"
#include "Data/AppError.h"
#include "Data/ZipDocuments.h"

#include "FileExporter.h"
#include "ZorimCoreData.h"

QCoro::Task<QString> makeStoreBackup(ZorimCoreData& coreData)
{
    // The coroutine keeps coreData by reference, so it must outlive the task.
    auto task = AppError::passedOn(coreData.backupCoreData());
    co_return co_await std::move(task);
}

QString backupFolder()
{
    return Platform::FileExporter::defaultFolder();
}

void exportStoreBackup(const std::optional<QString>& archive, const QString& destination)
{
    try {
        const ZipDocuments document{archive};
        Platform::FileExporter::write(document.fileWrapper(), destination);
    } catch (const Platform::FileExporter::Error& error) {
        // The system error supplies the reason; the exception's own text goes along as the second
        // argument.
        throw AppError(failureReason(error.systemError, QString::fromUtf8(error.what())),
                       QString::fromUtf8(error.what()));
    } catch (const ZipDocuments::Error& error) {
        throw AppError(localized(QStringLiteral("failure_reason_no_archive")), QString::fromUtf8(error.what()));
    }
}
