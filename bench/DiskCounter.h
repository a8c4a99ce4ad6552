#pragma once

#include <QtGlobal>

// A SQLite file system over the system's own, made the default for every connection the
// program opens, the store's and the raw ones alike: it counts the pages written to
// write-ahead logs, the syncs asked for, and the pages read from the databases' files (what
// the connections' caches did not hold) and from their write-ahead logs. It can make those
// syncs cost nothing, so that a write measures the store's own work rather than the disk's.
namespace DiskCounter {

// Before any connection is opened. With freeSyncs, a sync returns at once without
// reaching the disk (what was written stays in the system's file cache).
void install(bool freeSyncs);
bool syncsFree();

struct Counts
{
    qint64 walPages = 0;
    qint64 syncs = 0;
    qint64 pagesRead = 0;
    qint64 walPagesRead = 0;

    Counts operator+(const Counts& more) const
    {
        return {walPages + more.walPages, syncs + more.syncs, pagesRead + more.pagesRead,
                walPagesRead + more.walPagesRead};
    }
    Counts operator-(const Counts& earlier) const
    {
        return {walPages - earlier.walPages, syncs - earlier.syncs, pagesRead - earlier.pagesRead,
                walPagesRead - earlier.walPagesRead};
    }
};
// Since the program started, over every thread.
Counts counts();

} // namespace DiskCounter
