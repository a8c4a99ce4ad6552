#pragma once

#include "ChangeLogFile.h"
#include "SavedChanges.h"

#include <QString>
#include <memory>

namespace Platform {

class SqliteStore;

// Carries a store's changes through a cloud folder. Each store appends what it saves to its
// own change log "<store identifier>.jsonl" there (one checked line per save, numbered; see
// ChangeLogFile) and no other file, so a file-sync tool can carry the folder between
// machines. Importing reads the other stores' logs past what was already taken (links and
// anything but plain files passed over) and applies each object's change when it is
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
    // Applies the other logs' new changes as transactions of CloudImportAuthor, writing
    // nothing when there is nothing new.
    SavedChanges importChanges(const QDateTime& now);

private:
    struct ForeignLog
    {
        QString origin;
        QString path;
        qint64 size = 0;
    };

    QString logPath(const QString& storeIdentifier) const;
    QList<ForeignLog> foreignLogs() const;
    QList<ObjectChange> applyChunk(const QString& origin, const ChangeLogFile::Chunk& chunk, qint64* importedSeq,
                                   const QDateTime& now);

    std::shared_ptr<SqliteStore> m_store;
    QString m_folder;
};

} // namespace Platform
