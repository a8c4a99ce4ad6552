/*
 * Creates folders and sets permissions so that only the owner has access.
 */
#include "PrivateFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileDevice>
#include <QFileInfo>

namespace Platform {

namespace {
constexpr QFileDevice::Permissions ownerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions ownerFolder = ownerFile | QFileDevice::ExeOwner;
} // namespace

// Works from the deepest folder up and creates on the way back: for "/a/b/c" with only "/a" there,
// it makes "/a/b", then "/a/b/c". The root is its own parent, which ends the climb. A folder that
// exists keeps its permissions.
bool PrivateFiles::makeFolder(const QString& path)
{
    const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).path();
    if (parent != folder && !makeFolder(parent))
        return false;
    // The second test covers another process or thread creating the folder in between.
    return QDir().mkdir(folder, ownerFolder) || QFileInfo(folder).isDir();
}

bool PrivateFiles::restrict(QFileDevice& file)
{
    return file.setPermissions(ownerFile);
}

bool PrivateFiles::restrict(const QString& path)
{
    const QFileInfo info(path);
    // Setting permissions follows a link and would change its target.
    if (info.isSymLink())
        return false;
    return QFile::setPermissions(path, info.isDir() ? ownerFolder : ownerFile);
}

void PrivateFiles::tighten(const QString& folder)
{
    restrict(folder);
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        restrict(entries.next());
}

} // namespace Platform
