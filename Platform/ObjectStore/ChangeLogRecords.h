#pragma once

#include <QJsonObject>
#include <QString>

// The fields of a change log's records that both its writer and its readers look at.
namespace Platform::ChangeLogRecords {

// The record field that says its stamps are hybrid-clock stamps; records without it are of
// the earlier form, stamped with wall time alone.
inline const QString stampsKey = QStringLiteral("stamps");
inline const QString hybridStamps = QStringLiteral("hybrid");

// Keys of the records of a log written anew (see CloudMirror).
inline const QString generationKey = QStringLiteral("generation");
inline const QString throughKey = QStringLiteral("through");
inline const QString bytesKey = QStringLiteral("bytes");
inline const QString importedKey = QStringLiteral("imported");
// Of a save that only put lists back in order: the time zone their days were told in.
inline const QString renumberedInKey = QStringLiteral("renumberedIn");

// A line number or a size, written as text; 0 when there is none.
inline qint64 numberIn(const QJsonObject& record, const QString& key)
{
    bool isNumber = false;
    const qint64 number = record.value(key).toString().toLongLong(&isNumber);
    return isNumber && number > 0 ? number : 0;
}

} // namespace Platform::ChangeLogRecords
