#pragma once

#include <QString>

namespace Platform {

// What a store file was like when the last connection to it closed it cleanly, kept beside
// it: a file found just so at the next open is the one SQLite left whole, and need not be
// read through for damage again. Any change of the file, or a write-ahead log left beside
// it by an end that was not clean, undoes that.
namespace ClosedStoreMark {

// Once the store's connections are closed: marks the file as it is now, unless a write-ahead
// log is left beside it (a connection elsewhere still has it open).
void record(const QString& storePath);
// Whether the file is as marked, of the same size and last changed at the same instant,
// with no write-ahead log beside it.
bool holds(const QString& storePath);
void remove(const QString& storePath);

} // namespace ClosedStoreMark
} // namespace Platform
