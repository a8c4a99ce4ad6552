#include "SettingBackupViewModel.h"

#include "Common/Logger.h"
#include "Common/ZRLog.h"
#include "FileExporter.h"
#include "ZipDocuments.h"

#include <QFileInfo>

namespace {

// The page's log lines carry the page's name.
const QString backupView = QStringLiteral("SettingBackupView");

} // namespace

SettingBackupViewModel::SettingBackupViewModel(QObject* parent)
    : QObject(parent)
{
}

QUrl SettingBackupViewModel::exportFolder() const
{
    return QUrl::fromLocalFile(Platform::FileExporter::defaultFolder());
}

void SettingBackupViewModel::backup(ZorimCoreData* coreData)
{
    if (m_isBackingUp || !coreData)
        return;
    setIsBackingUp(true);
    makeBackup(this, coreData);
}

QCoro::Task<> SettingBackupViewModel::makeBackup(QPointer<SettingBackupViewModel> self, ZorimCoreData* coreData)
{
    std::optional<QString> archive;
    try {
        archive = co_await coreData->backupCoreData();
    } catch (const std::exception&) {
    }
    if (!self)
        co_return;
    self->setIsBackingUp(false);
    if (archive)
        emit self->didBackupAt(QUrl::fromLocalFile(*archive));
}

bool SettingBackupViewModel::isTaken(const QUrl& destination)
{
    return QFileInfo::exists(destination.toLocalFile());
}

void SettingBackupViewModel::exportBackup(const QUrl& backup, const QUrl& destination)
{
    try {
        const ZipDocuments document{backup.isLocalFile() ? std::optional(backup.toLocalFile()) : std::nullopt};
        Platform::FileExporter::write(document.fileWrapper(), destination.toLocalFile());
    } catch (const std::exception&) {
        ZRLog::e(QStringLiteral("Backup Save Fail"), Logger::default_(), backupView);
        return;
    }
    ZRLog::i(QStringLiteral("Backup Save Done"), Logger::default_(), backupView);
}

void SettingBackupViewModel::setIsBackingUp(bool value)
{
    if (m_isBackingUp == value)
        return;
    m_isBackingUp = value;
    emit isBackingUpChanged();
}
