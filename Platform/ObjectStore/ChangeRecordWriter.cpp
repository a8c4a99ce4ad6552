/*
 * Writes object changes as JSON text straight into a byte buffer, so commas, escapes and the order
 * of keys are all kept by hand. Each add appends one record, its keys running carried, entity, id,
 * identity, origin, stamp, type, values, with those that do not apply left out; take closes the
 * array, hands it over and leaves the writer ready for the next. The model decides how an
 * attribute's value becomes JSON. It is held by reference and must outlive the writer.
 */
#include "ChangeRecordWriter.h"
#include "AttributeValues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <cmath>
#include <utility>

namespace Platform {

namespace {

// Looks at the low four bits alone, so callers shift a unit but need not mask it.
char hexDigit(char16_t value)
{
    return "0123456789abcdef"[value & 0xF];
}

// As Qt's JSON writer escapes a text: UTF-8, with a half of a surrogate pair that has no
// other half written as an escape.
void appendString(QByteArray& json, QStringView text)
{
    json += '"';
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t unit = text.at(at).unicode();
        if (unit < 0x80) {
            // Plain ASCII is copied as it is. What falls through is a quote, a backslash or a
            // control character, and each of these starts with the backslash added below.
            if (unit >= 0x20 && unit != '"' && unit != '\\') {
                json += char(unit);
                continue;
            }
            json += '\\';
            switch (unit) {
            case '"':
                json += '"';
                break;
            case '\\':
                json += '\\';
                break;
            case '\b':
                json += 'b';
                break;
            case '\f':
                json += 'f';
                break;
            case '\n':
                json += 'n';
                break;
            case '\r':
                json += 'r';
                break;
            case '\t':
                json += 't';
                break;
            default:
                json += "u00";
                json += hexDigit(unit >> 4);
                json += hexDigit(unit);
            }
        } else if (unit < 0x800) {
            // Two bytes of UTF-8: U+00E9 becomes C3 A9.
            json += char(0xC0 | (unit >> 6));
            json += char(0x80 | (unit & 0x3F));
        } else if (QChar::isHighSurrogate(unit) && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
            // Takes the low half along by moving at past it; otherwise the next round would write
            // it again as a lone half. D83D DE00 joins to U+1F600 and becomes F0 9F 98 80.
            const char32_t point = QChar::surrogateToUcs4(unit, text.at(++at).unicode());
            json += char(0xF0 | (point >> 18));
            json += char(0x80 | ((point >> 12) & 0x3F));
            json += char(0x80 | ((point >> 6) & 0x3F));
            json += char(0x80 | (point & 0x3F));
        } else if (QChar::isSurrogate(unit)) {
            json += "\\u";
            json += hexDigit(unit >> 12);
            json += hexDigit(unit >> 8);
            json += hexDigit(unit >> 4);
            json += hexDigit(unit);
        } else {
            json += char(0xE0 | (unit >> 12));
            json += char(0x80 | ((unit >> 6) & 0x3F));
            json += char(0x80 | (unit & 0x3F));
        }
    }
    json += '"';
}

// For single values: null, and also an array or object, ends in the default branch as null. Values
// that may be nested go through appendKeptValue.
void appendValue(QByteArray& json, const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        json += value.toBool() ? "true" : "false";
        return;
    case QJsonValue::Double: {
        // A whole number Qt keeps as an integer is written as one.
        const double number = value.toDouble();
        // JSON has no infinity or NaN, so these become null. Up to 2^53 a double holds each whole
        // number exactly, so 3.0 is written 3; others get the shortest digits that read back the
        // same, such as 0.1.
        if (!std::isfinite(number))
            json += "null";
        else if (std::trunc(number) == number && std::abs(number) <= 0x1p53)
            json += QByteArray::number(qint64(number));
        else
            json += QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
        return;
    }
    case QJsonValue::String:
        appendString(json, value.toString());
        return;
    default:
        json += "null";
        return;
    }
}

// A value of any JSON type, as Qt's compact JSON writer writes it.
void appendKeptValue(QByteArray& json, const QJsonValue& value)
{
    // QJsonDocument takes only an array or an object at its top, so single values are left to
    // appendValue.
    if (value.isArray() || value.isObject()) {
        json += value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
        return;
    }
    appendValue(json, value);
}

// The key is not escaped, so it must hold no quote, backslash or control character; attribute
// names go through appendString instead.
void appendKey(QByteArray& json, QLatin1StringView key, bool first = false)
{
    if (!first)
        json += ',';
    json += '"';
    json += key;
    json += "\":";
}

// QHash gives its keys in no set order, so without the sort the same change could give different
// text from one run to the next.
template<typename Value>
QList<QString> sortedKeys(const QHash<QString, Value>& hash)
{
    QList<QString> keys = hash.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

QLatin1StringView typeName(PersistentHistoryChangeType type)
{
    switch (type) {
    case PersistentHistoryChangeType::Insert:
        return QLatin1StringView("insert");
    case PersistentHistoryChangeType::Update:
        return QLatin1StringView("update");
    case PersistentHistoryChangeType::Delete:
        return QLatin1StringView("delete");
    }
    // Reached only by a value outside the enumeration, whose type is then written as an empty
    // text.
    return {};
}

} // namespace

ChangeRecordWriter::ChangeRecordWriter(const ManagedObjectModel& model)
    : m_model(model)
{
}

void ChangeRecordWriter::add(const ObjectChange& change, qint64 stamp, const QHash<QString, Stamp>& carried,
                             const QString& origin)
{
    QByteArray& json = m_records;
    // The first record opens the array and later ones are set off by a comma, so take has just the
    // closing bracket to add.
    json += m_count++ == 0 ? '[' : ',';
    json += '{';
    // Stays true when there is no carried object, and then entity opens the record without a
    // comma.
    bool first = true;
    if (!carried.isEmpty()) {
        appendKey(json, QLatin1StringView("carried"), true);
        first = false;
        json += '{';
        bool firstField = true;
        for (const QString& attribute : sortedKeys(carried)) {
            if (!firstField)
                json += ',';
            firstField = false;
            appendString(json, attribute);
            const Stamp& field = carried.value(attribute);
            json += ":{\"origin\":";
            appendString(json, field.second);
            // Stamps are written as text because a JSON number read as a double is exact only up
            // to 2^53: 9007199254740993 would come back as 9007199254740992.
            json += ",\"stamp\":\"";
            json += QByteArray::number(field.first);
            json += "\"}";
        }
        json += '}';
    }
    appendKey(json, QLatin1StringView("entity"), first);
    appendString(json, change.id.entityName);
    appendKey(json, QLatin1StringView("id"));
    appendString(json, AttributeValues::uuidText(change.id.uuid));
    // The entity must be one the model holds, since its attributes decide how the values below are
    // written.
    const auto entity = m_model.entity(change.id.entityName);
    if (change.type == PersistentHistoryChangeType::Delete) {
        // A delete also removes the moves of its object made before it that it did not see.
        const auto& shared = m_model.sharedIdentity();
        // The identity is written only when the model names a shared one, this entity has that
        // attribute and the change holds a value for it; otherwise the key is left out rather than
        // written as null.
        const AttributeDescription* identity = shared ? entity->attribute(*shared) : nullptr;
        if (identity && change.identity.isValid() && !change.identity.isNull()) {
            appendKey(json, QLatin1StringView("identity"));
            appendValue(json, AttributeValues::toJson(identity->type, change.identity));
        }
    }
    if (!origin.isEmpty()) {
        appendKey(json, QLatin1StringView("origin"));
        appendString(json, origin);
    }
    appendKey(json, QLatin1StringView("stamp"));
    json += '"';
    json += QByteArray::number(stamp);
    json += '"';
    appendKey(json, QLatin1StringView("type"));
    json += '"';
    json += typeName(change.type);
    json += '"';
    if (change.type != PersistentHistoryChangeType::Delete) {
        // An update carries the attributes written, which merge one by one.
        appendKey(json, QLatin1StringView("values"));
        json += '{';
        bool firstValue = true;
        for (const QString& attribute : sortedKeys(change.values)) {
            if (!firstValue)
                json += ',';
            firstValue = false;
            appendString(json, attribute);
            json += ':';
            // A known attribute is converted by its declared type. For an unknown one the value's
            // own JSON form is all there is, and it may be a nested array or object.
            const AttributeDescription* described = entity->attribute(attribute);
            // One the model does not know is written as the newer version that wrote it did.
            if (!described)
                appendKeptValue(json, change.values.value(attribute).toJsonValue());
            else
                appendValue(json, AttributeValues::toJson(described->type, change.values.value(attribute)));
        }
        json += '}';
    }
    json += '}';
}

QByteArray ChangeRecordWriter::take()
{
    // The opening bracket comes from the first add, so an empty writer has to supply it here. The
    // exchange leaves m_records empty for the next array.
    QByteArray json = m_count == 0 ? QByteArrayLiteral("[") : std::exchange(m_records, {});
    json += ']';
    // Without this the next add would begin with a comma instead of a bracket.
    m_count = 0;
    return json;
}

} // namespace Platform
