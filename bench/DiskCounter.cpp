/*
 * Wraps SQLite's default file system in one that counts page-sized reads and writes and syncs,
 * then passes each file operation on to the system's own file. Installing copies the system's
 * entry, changes its name, file size and open call, and registers it as the default. Opening a
 * file sets a small header before the system's file and hands SQLite the forwarding method table,
 * so later calls come through here. The counters are shared by all files and threads and never go
 * back to zero, so a measurement is the difference of two snapshots. A connection keeps the file
 * system it was opened with, hence installation comes first.
 */
#include "DiskCounter.h"

#include <atomic>
#include <cstring>
#include <sqlite3.h>
#include <stdexcept>

namespace DiskCounter {

namespace {

// A page of a write-ahead log goes out as a frame header, then the page; only the pages
// reach this size.
constexpr int smallestPage = 512;

// Found once by install and then left alone; being non-null also marks the installation as begun.
sqlite3_vfs* system = nullptr;
sqlite3_vfs counting;
bool freeSyncs = false;
std::atomic<qint64> walPages = 0;
std::atomic<qint64> syncs = 0;
std::atomic<qint64> pagesRead = 0;
std::atomic<qint64> walPagesRead = 0;

// The system's file lies right after this header, in the room SQLite gives each file.
struct File
{
    // Must stay the first member: SQLite knows the file only as a sqlite3_file*, and the casts
    // here turn that pointer back into a File*.
    sqlite3_file base;
    bool writeAheadLog;

    // Steps over exactly sizeof(File) bytes, the same amount install adds to szOsFile.
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* inner(sqlite3_file* file)
{
    return reinterpret_cast<File*>(file)->inner();
}

int close(sqlite3_file* file)
{
    return inner(file)->pMethods->xClose(inner(file));
}

int read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset)
{
    // Shorter reads, such as that of the 100-byte database header, are left out. Counting comes
    // before the read, so its result does not matter.
    if (amount >= smallestPage)
        ++(reinterpret_cast<File*>(file)->writeAheadLog ? walPagesRead : pagesRead);
    return inner(file)->pMethods->xRead(inner(file), data, amount, offset);
}

int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
{
    // Pages that a checkpoint writes back into the database file are not counted, since that file
    // was not opened as a log.
    if (reinterpret_cast<File*>(file)->writeAheadLog && amount >= smallestPage)
        ++walPages;
    return inner(file)->pMethods->xWrite(inner(file), data, amount, offset);
}

int truncate(sqlite3_file* file, sqlite3_int64 size)
{
    return inner(file)->pMethods->xTruncate(inner(file), size);
}

int sync(sqlite3_file* file, int flags)
{
    // Counted before the choice below, so the figure is the same whether or not syncs reach the
    // disk.
    ++syncs;
    return freeSyncs ? SQLITE_OK : inner(file)->pMethods->xSync(inner(file), flags);
}

int fileSize(sqlite3_file* file, sqlite3_int64* size)
{
    return inner(file)->pMethods->xFileSize(inner(file), size);
}

int lock(sqlite3_file* file, int level)
{
    return inner(file)->pMethods->xLock(inner(file), level);
}

int unlock(sqlite3_file* file, int level)
{
    return inner(file)->pMethods->xUnlock(inner(file), level);
}

int checkReservedLock(sqlite3_file* file, int* reserved)
{
    return inner(file)->pMethods->xCheckReservedLock(inner(file), reserved);
}

int fileControl(sqlite3_file* file, int operation, void* argument)
{
    return inner(file)->pMethods->xFileControl(inner(file), operation, argument);
}

int sectorSize(sqlite3_file* file)
{
    return inner(file)->pMethods->xSectorSize(inner(file));
}

int deviceCharacteristics(sqlite3_file* file)
{
    return inner(file)->pMethods->xDeviceCharacteristics(inner(file));
}

int shmMap(sqlite3_file* file, int region, int regionSize, int extend, void volatile** mapped)
{
    return inner(file)->pMethods->xShmMap(inner(file), region, regionSize, extend, mapped);
}

int shmLock(sqlite3_file* file, int offset, int count, int flags)
{
    return inner(file)->pMethods->xShmLock(inner(file), offset, count, flags);
}

void shmBarrier(sqlite3_file* file)
{
    inner(file)->pMethods->xShmBarrier(inner(file));
}

int shmUnmap(sqlite3_file* file, int deleteFlag)
{
    return inner(file)->pMethods->xShmUnmap(inner(file), deleteFlag);
}

int fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pages)
{
    return inner(file)->pMethods->xFetch(inner(file), offset, amount, pages);
}

int unfetch(sqlite3_file* file, sqlite3_int64 offset, void* pages)
{
    return inner(file)->pMethods->xUnfetch(inner(file), offset, pages);
}

// Version 3 tells SQLite that the shared-memory calls (from version 2) and the fetch calls (from
// version 3) are present.
const sqlite3_io_methods methods = {3,
                                    close,
                                    read,
                                    write,
                                    truncate,
                                    sync,
                                    fileSize,
                                    lock,
                                    unlock,
                                    checkReservedLock,
                                    fileControl,
                                    sectorSize,
                                    deviceCharacteristics,
                                    shmMap,
                                    shmLock,
                                    shmBarrier,
                                    shmUnmap,
                                    fetch,
                                    unfetch};

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* counted = reinterpret_cast<File*>(file);
    // SQLite calls xClose after a failed open if pMethods is set, so it stays null until there is
    // an inner file to close.
    counted->base.pMethods = nullptr;
    counted->writeAheadLog = (flags & SQLITE_OPEN_WAL) != 0;
    // Zeroed so that the null test below holds even if the system's open fails before it touches
    // the file.
    std::memset(counted->inner(), 0, size_t(system->szOsFile));
    // The system's own entry is passed, not the counting one, as its open expects the object it
    // belongs to.
    const int result = system->xOpen(system, name, counted->inner(), flags, outFlags);
    const sqlite3_io_methods* systemMethods = counted->inner()->pMethods;
    if (!systemMethods)
        return result;
    // Every call is passed on, so the system's files must offer all of them.
    if (systemMethods->iVersion < methods.iVersion) {
        // Closed here, because SQLite sees a null pMethods in the outer file and will not close
        // it.
        systemMethods->xClose(counted->inner());
        return SQLITE_CANTOPEN;
    }
    // Set even if result is an error, so that SQLite's xClose still reaches the inner file.
    counted->base.pMethods = &methods;
    return result;
}

} // namespace

void install(bool syncsCostNothing)
{
    // A second call changes nothing, not even whether syncs are free.
    if (system)
        return;
    // Must be looked up before the registration below, or the default found would be the counting
    // entry, which would then call itself.
    system = sqlite3_vfs_find(nullptr);
    if (!system)
        throw std::runtime_error("SQLite has no file system");
    // The copy keeps the system's other calls, such as deleting a file, which run without passing
    // through here.
    counting = *system;
    counting.zName = "counting";
    counting.pNext = nullptr;
    counting.szOsFile = int(sizeof(File)) + system->szOsFile;
    counting.xOpen = open;
    freeSyncs = syncsCostNothing;
    if (sqlite3_vfs_register(&counting, 1) != SQLITE_OK)
        throw std::runtime_error("cannot register the counting file system");
}

bool syncsFree()
{
    return freeSyncs;
}

// Each counter is loaded on its own, so a snapshot taken while other threads work may mix slightly
// different moments.
Counts counts()
{
    return {walPages.load(), syncs.load(), pagesRead.load(), walPagesRead.load()};
}

} // namespace DiskCounter
