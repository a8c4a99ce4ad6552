/*
 * Reads one object's values from one of two sources: an ObjectValues made earlier, or the current
 * row of a statement. Each constructor sets one of the two pointers, and each read asks m_values
 * first and falls back to the row. Neither source is owned, so both must outlive this object, and
 * a row must not be stepped on while it is being read.
 */
#include "LentValues.h"
#include "AttributeValues.h"
#include "ObjectValues.h"
#include "Sqlite.h"

#include <QDateTime>

namespace Platform {

namespace {

// The row's first two columns are the object's UUID and version.
constexpr int firstAttributeColumn = 2;

} // namespace

LentValues::LentValues(const ObjectValues& values)
    : m_entity(&values.entity())
    , m_values(&values)
{
}

LentValues::LentValues(const EntityDescription& entity, const SqliteStatement& row)
    : m_entity(&entity)
    , m_row(&row)
{
}

ManagedObjectID LentValues::objectID() const
{
    if (m_values)
        return m_values->objectID();
    return {m_entity->name(), m_row->columnUuid(0)};
}

QVariant LentValues::value(const QString& key) const
{
    if (m_values)
        return m_values->value(key);
    // The attribute's place in the entity gives its column: the attribute at index 0 is read from
    // column 2, the one at index 3 from column 5.
    const qsizetype index = m_entity->declaredIndex(key);
    return AttributeValues::fromStorage(m_entity->attributes().at(index).type, *m_row,
                                        int(index) + firstAttributeColumn);
}

template<typename T>
std::optional<T> LentValues::typedValue(const QString& key) const
{
    if (m_values)
        return m_values->typedValue<T>(key);
    const qsizetype index = m_entity->declaredIndex(key);
    return AttributeValues::typedFromStorage<T>(m_entity->attributes().at(index).type, *m_row,
                                                int(index) + firstAttributeColumn);
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here; a further type needs its own line.
template std::optional<bool> LentValues::typedValue(const QString&) const;
template std::optional<qint64> LentValues::typedValue(const QString&) const;
template std::optional<QString> LentValues::typedValue(const QString&) const;
template std::optional<QDateTime> LentValues::typedValue(const QString&) const;
template std::optional<QUuid> LentValues::typedValue(const QString&) const;
template std::optional<QByteArray> LentValues::typedValue(const QString&) const;

bool LentValues::holdsUnreadableValue(const QString& key) const
{
    if (m_values)
        return m_values->holdsUnreadableValue(key);
    // A column that is not NULL but yields no valid value is unreadable; a NULL column is simply
    // no value.
    const int column = int(m_entity->declaredIndex(key)) + firstAttributeColumn;
    return m_row->storageClass(column) != SqliteStatement::StorageClass::Null && !value(key).isValid();
}

} // namespace Platform
