/*
 * Packs files into a zip archive and unpacks one into a folder, through minizip. Packing streams
 * each file into a partial archive that takes the final name only when closed without error.
 * Unpacking walks the archive twice: the first pass checks names, link entries, entry count and
 * declared sizes without writing, the second writes the files in the same order, using the first
 * pass's list by position. Failures are thrown as Error, or as TooLarge when a limit or the free
 * disk space is exceeded.
 */
#include "ZipArchive.h"
#include "PrivateFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unzip.h>
#include <zip.h>

namespace ZipArchive {

namespace {

// Files pass through memory in pieces of this size: 150 KiB is read as 64, 64 and 22 KiB.
constexpr qint64 chunkSize = 64 * 1024;
constexpr uLong hostUnix = 3;

// Called right after the failing call, whose error number it keeps.
[[noreturn]] void fail(const QString& message)
{
    throw Error(message.toStdString(), errno);
}

// Closes the archive when an exception leaves its scope. The result is dropped here, so create()
// closes by hand on the normal path, where a failure matters.
struct ZipCloser
{
    void operator()(void* handle) const { zipClose(handle, nullptr); }
};
struct UnzipCloser
{
    void operator()(void* handle) const { unzClose(handle); }
};

// Appends one file under its base name. Files from different folders need different base names:
// "/a/x" and "/b/x" would both be stored as "x". When this throws, the entry may be half written,
// and create() discards the whole partial archive.
void addFile(zipFile archive, const QString& path)
{
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(path, input.errorString()));

    const QFileInfo info(path);
    const QDateTime modified = info.lastModified();
    zip_fileinfo fileInfo{};
    fileInfo.tmz_date.tm_sec = static_cast<uInt>(modified.time().second());
    fileInfo.tmz_date.tm_min = static_cast<uInt>(modified.time().minute());
    fileInfo.tmz_date.tm_hour = static_cast<uInt>(modified.time().hour());
    fileInfo.tmz_date.tm_mday = static_cast<uInt>(modified.date().day());
    // minizip counts months from 0, so March goes in as 2; the year is given in full.
    fileInfo.tmz_date.tm_mon = static_cast<uInt>(modified.date().month() - 1);
    fileInfo.tmz_date.tm_year = static_cast<uInt>(modified.date().year());

    const QByteArray name = info.fileName().toUtf8();
    // Sizes from 4294967295 on do not fit the plain 32-bit field, where that value itself marks a
    // zip64 entry, so the choice has to be made before the data is written.
    const bool large = info.size() >= 0xffffffffLL;
    if (zipOpenNewFileInZip64(archive, name.constData(), &fileInfo, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, large ? 1 : 0)
        != ZIP_OK)
        fail(QStringLiteral("cannot add %1 to the archive").arg(info.fileName()));
    while (!input.atEnd()) {
        const QByteArray chunk = input.read(chunkSize);
        // An empty chunk can mean the end or a failed read; only the error state tells them apart,
        // and a failed read must not pass for a complete file.
        if (chunk.isEmpty() && input.error() != QFileDevice::NoError)
            fail(QStringLiteral("cannot read %1: %2").arg(path, input.errorString()));
        if (zipWriteInFileInZip(archive, chunk.constData(), static_cast<unsigned>(chunk.size())) != ZIP_OK)
            fail(QStringLiteral("cannot write %1 into the archive").arg(info.fileName()));
    }
    if (zipCloseFileInZip(archive) != ZIP_OK)
        fail(QStringLiteral("cannot finish %1 in the archive").arg(info.fileName()));
}

struct Entry
{
    QString name;
    bool isFolder;
    qint64 size; // as declared
};

// An entry name is safe when it stays inside the folder it is unpacked into.
bool isSafeName(const QString& name)
{
    // A backslash or a colon would be a separator or a drive mark on Windows, and a null character
    // could cut the name short in C calls.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return false;
    // Parts are compared whole: "a..b" passes, while "a/../b" is refused although it would stay
    // inside.
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return !parts.isEmpty()
        && std::none_of(parts.begin(), parts.end(), [](const QString& part) { return part == QLatin1String(".."); });
}

bool isLink(const unz_file_info64& info)
{
    // The upper byte of the version field names the system that made the entry, and only for Unix
    // do the upper 16 bits of the attributes hold a file mode. Attributes 0xA1FF0000 give mode
    // 0xA1FF, a symbolic link.
    const uLong host = info.version >> 8;
    const uLong mode = info.external_fa >> 16;
    return host == hostUnix && S_ISLNK(mode);
}

// Reads the directory only, with no entry opened. The list keeps the archive's order, folders
// included, because extract() relies on the positions.
QList<Entry> checkedEntries(unzFile archive, const Limits& limits)
{
    QList<Entry> entries;
    qint64 unpacked = 0;
    for (int status = unzGoToFirstFile(archive); status != UNZ_END_OF_LIST_OF_FILE; status = unzGoToNextFile(archive)) {
        if (status != UNZ_OK)
            fail(QStringLiteral("the archive is damaged"));
        unz_file_info64 info{};
        // A name that does not fit with its terminator is refused, since the checks would
        // otherwise see only part of it. The length is passed on below so that a null character
        // inside the name stays visible to isSafeName().
        char name[4096];
        if (unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK
            || info.size_filename >= sizeof name)
            fail(QStringLiteral("the archive is damaged"));
        const QString entryName = QString::fromUtf8(name, static_cast<qsizetype>(info.size_filename));
        if (!isSafeName(entryName) || isLink(info))
            fail(QStringLiteral("the archive holds an unsafe entry: %1").arg(entryName));
        // Tested before appending: with a limit of 1000 the thousandth entry is taken and the next
        // one throws.
        if (entries.size() == limits.maxEntries)
            throw TooLarge(
                QStringLiteral("the archive holds more than %1 entries").arg(limits.maxEntries).toStdString());
        unpacked += qint64(info.uncompressed_size);
        // The raw size is compared as well as the sum, because a huge one turns negative as
        // qint64: 2^64 - 1 would count as -1 and lower the total.
        if (info.uncompressed_size > quint64(limits.maxUnpackedBytes) || unpacked > limits.maxUnpackedBytes)
            throw TooLarge(
                QStringLiteral("the archive unpacks to more than %1 bytes").arg(limits.maxUnpackedBytes).toStdString());
        entries.append({entryName, entryName.endsWith(QLatin1Char('/')), qint64(info.uncompressed_size)});
    }
    return entries;
}

void extractCurrent(unzFile archive, const QString& target, qint64 declaredSize)
{
    if (unzOpenCurrentFile(archive) != UNZ_OK)
        fail(QStringLiteral("cannot open %1 in the archive").arg(target));
    // Until commit() the data lies in a temporary file, so a failure below leaves a file already
    // at the target as it was.
    QSaveFile output(target);
    if (!output.open(QIODevice::WriteOnly) || !Platform::PrivateFiles::restrict(output)) {
        unzCloseCurrentFile(archive);
        fail(QStringLiteral("cannot write %1: %2").arg(target, output.errorString()));
    }
    QByteArray buffer(chunkSize, Qt::Uninitialized);
    int read = 0;
    qint64 written = 0;
    // Ends on 0 at the end of the entry or on a negative error code; both are judged after
    // closing, so the entry is closed either way.
    while ((read = unzReadCurrentFile(archive, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
        written += read;
        // Checked before writing, since the disk space was reckoned from declared sizes: with 100
        // bytes declared, a read of 150 would fail with none of them written.
        if (written > declaredSize) {
            unzCloseCurrentFile(archive);
            fail(QStringLiteral("the archive entry %1 is longer than it declares").arg(target));
        }
        if (output.write(buffer.constData(), read) != read) {
            unzCloseCurrentFile(archive);
            fail(QStringLiteral("cannot write %1: %2").arg(target, output.errorString()));
        }
    }
    // Closing checks the entry's checksum.
    if (unzCloseCurrentFile(archive) != UNZ_OK || read < 0)
        fail(QStringLiteral("the archive entry %1 is damaged").arg(target));
    if (!output.commit())
        fail(QStringLiteral("cannot write %1: %2").arg(target, output.errorString()));
}

} // namespace

void create(const QString& archivePath, const QStringList& files)
{
    // Written beside the target, then renamed over it, so a failure never leaves half an archive.
    const QString partial = archivePath + QStringLiteral(".partial");
    QFile::remove(partial);
    {
        std::unique_ptr<void, ZipCloser> archive(
            zipOpen64(QFile::encodeName(partial).constData(), APPEND_STATUS_CREATE));
        if (!archive)
            fail(QStringLiteral("cannot create the archive %1").arg(archivePath));
        try {
            for (const QString& file : files)
                addFile(archive.get(), file);
        } catch (...) {
            // Closed before it is removed, as some systems refuse to delete an open file.
            archive.reset();
            QFile::remove(partial);
            throw;
        }
        // Closing writes the archive's directory, so it can fail even after each file went in.
        // release() keeps the deleter from closing a second time.
        if (zipClose(archive.release(), nullptr) != ZIP_OK) {
            QFile::remove(partial);
            fail(QStringLiteral("cannot finish the archive %1").arg(archivePath));
        }
    }
    Platform::PrivateFiles::restrict(partial);
    // QFile::rename does not overwrite, so the old archive has to go first.
    QFile::remove(archivePath);
    if (!QFile::rename(partial, archivePath)) {
        QFile::remove(partial);
        fail(QStringLiteral("cannot move the archive to %1").arg(archivePath));
    }
}

QStringList extract(const QString& archivePath, const QString& folder, const Limits& limits)
{
    std::unique_ptr<void, UnzipCloser> archive(unzOpen64(QFile::encodeName(archivePath).constData()));
    if (!archive)
        fail(QStringLiteral("cannot open the archive %1").arg(archivePath));

    const QList<Entry> entries = checkedEntries(archive.get(), limits);
    const QDir root(folder);
    // Made before the disk is asked, because both QStorageInfo and canonicalFilePath() need a
    // folder that exists.
    if (!Platform::PrivateFiles::makeFolder(folder))
        fail(QStringLiteral("cannot create the folder %1").arg(folder));
    qint64 unpacked = 0;
    for (const Entry& entry : entries)
        unpacked += entry.size;
    // Negative when the volume cannot be determined; the space check is then skipped.
    const qint64 room = QStorageInfo(folder).bytesAvailable();
    if (room >= 0 && unpacked > room)
        throw TooLarge(
            QStringLiteral("the archive unpacks to %1 bytes, more than the disk has free").arg(unpacked).toStdString());

    const QString canonicalRoot = QFileInfo(folder).canonicalFilePath();
    QStringList extracted;
    int index = 0;
    // Folder entries advance the index too, through the loop's own step, so the continue below
    // keeps it level with the list.
    for (int status = unzGoToFirstFile(archive.get()); status == UNZ_OK;
         status = unzGoToNextFile(archive.get()), ++index) {
        const Entry& entry = entries.at(index);
        const QString target = root.filePath(entry.name);
        if (entry.isFolder) {
            if (!Platform::PrivateFiles::makeFolder(target))
                fail(QStringLiteral("cannot create the folder %1").arg(target));
            continue;
        }
        const QString parent = QFileInfo(target).path();
        if (!Platform::PrivateFiles::makeFolder(parent))
            fail(QStringLiteral("cannot create the folder for %1").arg(target));
        // A link already in the folder must not lead the write elsewhere.
        const QString canonicalParent = QFileInfo(parent).canonicalFilePath();
        // The slash matters: without it, "/data/outer" would pass as lying within "/data/out".
        if (canonicalParent != canonicalRoot && !canonicalParent.startsWith(canonicalRoot + QLatin1Char('/')))
            fail(QStringLiteral("the archive entry %1 leads outside %2").arg(entry.name, folder));
        // The check above covers the parent only. A link at the file's own name is removed, since
        // QSaveFile would follow it and replace the file it points to.
        if (QFileInfo(target).isSymLink())
            QFile::remove(target);
        extractCurrent(archive.get(), target, entry.size);
        // Cleaned, so "a//b" is returned as "a/b"; folder entries are not listed.
        extracted.append(QDir::cleanPath(entry.name));
    }
    return extracted;
}

} // namespace ZipArchive
