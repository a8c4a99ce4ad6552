#pragma once

#include "HybridClock.h"
#include "ManagedObjectID.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace Platform {

class SqliteDatabase;

// The values a newer version wrote of attributes this version's model does not know, with
// their stamps, kept beside the rows (in Z_KEPT_VALUE) so that a log written anew still
// carries them: no installation loses them by way of this one. They merge as any attribute
// does, the later stamp winning, and go with their object; an object deleted leaves them
// unused.
namespace KeptValues {

struct Value
{
    QString name;
    QJsonValue value;
    Stamp stamp;
};

// A value of an object, as an import takes it.
struct ObjectValue
{
    ManagedObjectID id;
    Value value;
};

void createTable(SqliteDatabase& db);
// Within the caller's transaction: takes each value whose stamp is later than the one kept.
void merge(SqliteDatabase& db, const QList<ObjectValue>& values);
// Whether any object of the entity has a value kept.
bool anyOf(SqliteDatabase& db, const QString& entityName);
// Those of the entity's objects whose ids, as the rows hold them, are after `after` and up
// to `through`; by id.
QHash<QString, QList<Value>> between(SqliteDatabase& db, const QString& entityName, const QString& after,
                                     const QString& through);

} // namespace KeptValues
} // namespace Platform
