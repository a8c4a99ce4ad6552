/*
 * Runs a backup in two steps that the page joins. backup starts a coroutine that has the archive
 * made and ends with either didBackupAt or a failure text; exportBackup then takes that archive's
 * URL and the chosen destination, writes the file and removes the archive. Both steps report their
 * words through setOutcome. The URL a save dialog gives goes through localPath first, so isTaken
 * and exportBackup look at the same file.
 */
#include "SettingBackupViewModel.h"

#include "Common/Localized.h"
#include "Common/Logger.h"
#include "Common/ZRLog.h"
#include "Data/AppError.h"
#include "Data/StoreBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The page's log lines carry the page's name.
const QString backupView = QStringLiteral("SettingBackupView");

// The file a save dialog chose. Qt Quick's own dialog gives a name typed into it as a bare
// path, without the file scheme, and joins a full path typed as the name to its folder: the
// typed path starts at the doubled slash, which no folder's path holds.
QString localPath(const QUrl& file)
{
    QString path;
    if (file.isLocalFile())
        path = file.toLocalFile();
    else if (file.scheme().isEmpty() && QDir::isAbsolutePath(file.path()))
        path = file.path();
    // For /home/me//tmp/a.zip the last doubled slash is at index 8, so mid(9) leaves /tmp/a.zip.
    // Without one the index is -1 and the path stays as it is, also when it is empty.
    const qsizetype typed = path.lastIndexOf(QStringLiteral("//"));
    return typed < 0 ? path : path.mid(typed + 1);
}

} // namespace

SettingBackupViewModel::SettingBackupViewModel(QObject* parent)
    : QObject(parent)
{
}

QUrl SettingBackupViewModel::exportFolder() const
{
    return QUrl::fromLocalFile(backupFolder());
}

void SettingBackupViewModel::backup(ZorimCoreData* coreData)
{
    if (m_isBackingUp || !coreData)
        return;
    // Set before the coroutine starts, so the check above turns a second call away while the
    // archive is awaited.
    setIsBackingUp(true);
    setOutcome({}, false);
    makeBackup(this, coreData);
}

QCoro::Task<> SettingBackupViewModel::makeBackup(QPointer<SettingBackupViewModel> self, ZorimCoreData* coreData)
{
    std::optional<QString> archive;
    QString failure;
    try {
        auto backup = makeStoreBackup(*coreData);
        // Awaited inside the try, since an AppError thrown in the task comes out here.
        archive = co_await std::move(backup);
    } catch (const AppError& error) {
        failure = error.reason();
    }
    // The page may be gone after the wait; self is null then, and no member may be touched.
    if (!self)
        co_return;
    self->setIsBackingUp(false);
    if (archive) {
        emit self->didBackupAt(QUrl::fromLocalFile(*archive));
        co_return;
    }
    self->setOutcome(localizedFormat(localized(QStringLiteral("backup_make_failed")), {failure}), true);
}

bool SettingBackupViewModel::isTaken(const QUrl& destination)
{
    return QFileInfo::exists(localPath(destination));
}

void SettingBackupViewModel::exportBackup(const QUrl& backup, const QUrl& destination)
{
    const std::optional<QString> archive = backup.isLocalFile() ? std::optional(backup.toLocalFile()) : std::nullopt;
    QString failure;
    try {
        exportStoreBackup(archive, localPath(destination));
    } catch (const AppError& error) {
        failure = error.reason();
    }
    if (!failure.isEmpty()) {
        ZRLog::e(QStringLiteral("Backup Save Fail"), Logger::default_(), backupView);
        setOutcome(localizedFormat(localized(QStringLiteral("backup_save_failed")), {failure}), true);
        return;
    }
    ZRLog::i(QStringLiteral("Backup Save Done"), Logger::default_(), backupView);
    QFile::remove(*archive);
    setOutcome(localizedFormat(localized(QStringLiteral("backup_save_done")),
                               {QDir::toNativeSeparators(localPath(destination))}),
               false);
}

void SettingBackupViewModel::setOutcome(const QString& outcome, bool isFailure)
{
    m_outcome = outcome;
    m_isFailure = isFailure;
    emit outcomeChanged();
}

void SettingBackupViewModel::setIsBackingUp(bool value)
{
    if (m_isBackingUp == value)
        return;
    m_isBackingUp = value;
    emit isBackingUpChanged();
}
