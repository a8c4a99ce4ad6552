#pragma once

#include "SavedChanges.h"

#include <QString>
#include <memory>

namespace Platform {

class SqliteStore;

// Carries a store's changes through a cloud folder. Each store appends what it saves to its
// own change log "<store identifier>.jsonl" there (one JSON line per save, numbered) and no
// other file, so a file-sync tool can carry the folder between machines. Importing reads the
// other stores' logs past what was already taken and applies each object's change when it is
// newer than what the store holds (by stamp, then by store identifier): the newest write of
// an object wins, deletes included.
class CloudMirror
{
public:
    CloudMirror(std::shared_ptr<SqliteStore> store, QString folder);

    QString folder() const { return m_folder; }

    // Appends the saved changes not yet in the log; one call at a time, since the log is
    // written outside the store's lock. Throws ObjectStoreError when the log cannot be
    // written; the changes then stay waiting in the store.
    void exportChanges();
    // Applies the other logs' new changes as one transaction of CloudImportAuthor.
    SavedChanges importChanges(const QDateTime& now);

private:
    QString logPath(const QString& storeIdentifier) const;

    std::shared_ptr<SqliteStore> m_store;
    QString m_folder;
};

} // namespace Platform
