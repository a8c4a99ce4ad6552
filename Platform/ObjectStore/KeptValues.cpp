/*
 * Stores stamped attribute values in a table of their own, one row for each entity, object and
 * attribute name. A value goes in as JSON text by way of textOf and comes back through valueOf.
 * merge lets the SQL decide whether an incoming value replaces the kept one, so the order in which
 * values arrive does not matter, and between reads a stretch of one entity's objects back, grouped
 * by object id. The other calls need the table that createTable makes.
 */
#include "KeptValues.h"
#include "AttributeValues.h"
#include "Sqlite.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace Platform::KeptValues {

namespace {

// A value of any JSON type as the text of its own: held in a one-element array, which any
// JSON writer and reader takes.
QString textOf(const QJsonValue& value)
{
    // Compact output puts exactly one bracket at each end, so 5 is written as [5] and cutting the
    // first and last byte leaves 5.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.sliced(1, array.size() - 2));
}

QJsonValue valueOf(const QString& text)
{
    QByteArray array = text.toUtf8();
    array.prepend('[');
    array.append(']');
    // Text that does not parse gives an empty array, whose at(0) is an undefined value.
    return QJsonDocument::fromJson(array).array().at(0);
}

} // namespace

void createTable(SqliteDatabase& db)
{
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Z_KEPT_VALUE (Z_ENTITY TEXT NOT NULL, Z_OBJECT TEXT NOT NULL,"
                           " Z_NAME TEXT NOT NULL, Z_VALUE TEXT NOT NULL, Z_STAMP INTEGER NOT NULL,"
                           " Z_ORIGIN TEXT NOT NULL, PRIMARY KEY (Z_ENTITY, Z_OBJECT, Z_NAME)) WITHOUT ROWID"));
}

void merge(SqliteDatabase& db, const QList<ObjectValue>& values)
{
    if (values.isEmpty())
        return;
    // Row values compare from the left: the stamp's number decides, and its origin breaks a tie,
    // so (7, b) replaces (7, a). An equal stamp changes nothing, which makes merging the same
    // values twice harmless.
    SqliteStatement keep(db,
                         QStringLiteral("INSERT INTO Z_KEPT_VALUE VALUES (?1, ?2, ?3, ?4, ?5, ?6)"
                                        " ON CONFLICT (Z_ENTITY, Z_OBJECT, Z_NAME) DO UPDATE"
                                        " SET Z_VALUE = ?4, Z_STAMP = ?5, Z_ORIGIN = ?6"
                                        " WHERE (?5, ?6) > (Z_STAMP, Z_ORIGIN)"));
    for (const ObjectValue& kept : values) {
        // SQLite takes new bindings only on a statement that has been reset since its last step.
        keep.reset();
        keep.bindAll({kept.id.entityName, AttributeValues::uuidText(kept.id.uuid), kept.value.name,
                      textOf(kept.value.value), kept.value.stamp.first, kept.value.stamp.second});
        keep.step();
    }
}

bool anyOf(SqliteDatabase& db, const QString& entityName)
{
    SqliteStatement any(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM Z_KEPT_VALUE WHERE Z_ENTITY = ?)"));
    any.bind(1, entityName);
    return any.step() && any.columnInt(0) != 0;
}

QHash<QString, QList<Value>> between(SqliteDatabase& db, const QString& entityName, const QString& after,
                                     const QString& through)
{
    QHash<QString, QList<Value>> values;
    SqliteStatement kept(db,
                         QStringLiteral("SELECT Z_OBJECT, Z_NAME, Z_VALUE, Z_STAMP, Z_ORIGIN FROM Z_KEPT_VALUE"
                                        " WHERE Z_ENTITY = ? AND Z_OBJECT > ? AND Z_OBJECT <= ?"));
    // The lower end is left out and the upper one included, so passing one stretch's last id as
    // the next one's start neither repeats nor skips an object.
    kept.bindAll({entityName, after, through});
    while (kept.step())
        values[kept.columnText(0)].append(
            {kept.columnText(1), valueOf(kept.columnText(2)), {kept.columnInt(3), kept.columnText(4)}});
    return values;
}

} // namespace Platform::KeptValues
