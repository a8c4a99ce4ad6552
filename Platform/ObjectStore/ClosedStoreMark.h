#pragma once

#include <QString>
#include <optional>

namespace Platform {

// What a store file was like when a connection that found it whole closed it cleanly, kept
// beside it with the newest stamp the store held: a file found just so at the next open need
// not be read through for damage again, nor for its newest stamp. Any change of the file undoes
// that. A write-ahead log beside it does not: SQLite checks each of its frames as it reads them,
// and folding them into the file changes the file.
namespace ClosedStoreMark {

// Once the store's connections are closed: marks the file as it is now.
void record(const QString& storePath, qint64 newestStamp);
// Whether the file is as marked: of the same size, last changed at the same instant.
bool holds(const QString& storePath);
// The newest stamp the store held when it was marked, while the file is as marked.
std::optional<qint64> newestStamp(const QString& storePath);
void remove(const QString& storePath);

} // namespace ClosedStoreMark
} // namespace Platform
