#pragma once

#include <QString>

namespace Platform {

// What a store file was like when a connection that found it whole closed it cleanly, kept
// beside it: a file found just so at the next open need not be read through for damage again.
// Any change of the file undoes that. A write-ahead log beside it does not: SQLite checks
// each of its frames as it reads them, and folding them into the file changes the file.
namespace ClosedStoreMark {

// Once the store's connections are closed: marks the file as it is now.
void record(const QString& storePath);
// Whether the file is as marked: of the same size, last changed at the same instant.
bool holds(const QString& storePath);
void remove(const QString& storePath);

} // namespace ClosedStoreMark
} // namespace Platform
