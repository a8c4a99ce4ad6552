/*
 * Unpacks a backup archive into a temporary folder and queries the SQLite store inside it. A step
 * that fails leaves its field at the default, so a caller notices by comparing values and needs no
 * error handling.
 */
#pragma once

#include "ZipArchive.h"

#include <QDir>
#include <QTemporaryDir>
#include <sqlite3.h>

// What a backup archive holds: its entries, and for its store the integrity verdict and how
// many someday to-dos carry a text.
struct BackupReading
{
    QStringList entries;
    QString integrity;
    // Stays -1 when the count could not be read, which keeps that case apart from a store with no
    // match.
    int somedayCount = -1;
};

inline BackupReading readBackup(const QString& archivePath, const QString& somedayText)
{
    BackupReading reading;
    QTemporaryDir folder;
    try {
        reading.entries = ZipArchive::extract(archivePath, folder.path());
    } catch (const ZipArchive::Error&) {
        return reading;
    }
    sqlite3* db = nullptr;
    // Read-only mode does not create a missing file, so an archive without the store fails here.
    if (sqlite3_open_v2(QDir(folder.path()).filePath("Zorim.sqlite").toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr)
        == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        // SQLite answers with the single row "ok" for an intact store, otherwise with its first
        // finding.
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            reading.integrity = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        const QByteArray text = somedayText.toUtf8();
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM \"SomedayTodo\" WHERE \"todo\" = ?", -1, &statement, nullptr)
                == SQLITE_OK
            && sqlite3_bind_text(statement, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            reading.somedayCount = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    // Needed even after a failed open, and only once both statements are finalized.
    sqlite3_close(db);
    return reading;
}
