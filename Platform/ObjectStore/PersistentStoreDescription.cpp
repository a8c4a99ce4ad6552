/*
 * Reads a store option as a switch: a bool counts by its value, a listed number type when not
 * zero, and anything else, text or unset, is off.
 */
#include "PersistentStoreDescription.h"

namespace Platform {

bool PersistentStoreDescription::isOptionOn(const QString& key) const
{
    const QVariant value = m_options.value(key);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toDouble() != 0;
    default:
        return false;
    }
}

} // namespace Platform
