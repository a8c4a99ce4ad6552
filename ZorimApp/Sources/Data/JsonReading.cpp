/*
 * Checks each JSON value's type before converting it and throws through one helper, fail. The uuid
 * and date readers build on the text and number readers, so a wrong type is reported before a
 * wrong content.
 */
#include "JsonReading.h"
#include "ReferenceDate.h"
#include "UuidText.h"

namespace JsonReading {

namespace {
[[noreturn]] void fail(const QString& message)
{
    throw CodingError(message.toStdString());
}
} // namespace

QJsonObject object(const QJsonValue& value, const char* what)
{
    // Without this check toObject() would turn a value of another type into an empty object, and
    // the error would go unnoticed.
    if (!value.isObject())
        fail(QStringLiteral("Expected an object for %1.").arg(QLatin1String(what)));
    return value.toObject();
}

QJsonValue member(const QJsonObject& object, const QString& key)
{
    // Only a missing key fails here; a key holding null passes and is refused by the typed reader
    // that gets it.
    if (!object.contains(key))
        fail(QStringLiteral("No value associated with key \"%1\".").arg(key));
    return object.value(key);
}

double number(const QJsonValue& value, const char* what)
{
    if (!value.isDouble())
        fail(QStringLiteral("Expected a number for %1.").arg(QLatin1String(what)));
    return value.toDouble();
}

bool boolean(const QJsonValue& value, const char* what)
{
    if (!value.isBool())
        fail(QStringLiteral("Expected a Boolean for %1.").arg(QLatin1String(what)));
    return value.toBool();
}

QString text(const QJsonValue& value, const char* what)
{
    if (!value.isString())
        fail(QStringLiteral("Expected a text for %1.").arg(QLatin1String(what)));
    return value.toString();
}

QUuid uuid(const QJsonValue& value)
{
    const auto parsed = uuidFromText(text(value, "a UUID"));
    if (!parsed)
        fail(QStringLiteral("Attempted to decode UUID from invalid UUID string."));
    return *parsed;
}

QDateTime date(const QJsonValue& value)
{
    const auto parsed = dateFromReferenceSeconds(number(value, "a date"));
    if (!parsed)
        fail(QStringLiteral("Date out of range."));
    return *parsed;
}

QString caseKey(const QJsonObject& object, const QStringList& caseNames)
{
    QString found;
    int count = 0;
    // Keys outside caseNames are ignored: with the names none, everyday and custom, {"custom": {},
    // "x": 1} counts 1 and gives "custom", while {"none": {}, "everyday": {}} counts 2 and throws.
    for (const QString& name : caseNames) {
        if (object.contains(name)) {
            found = name;
            ++count;
        }
    }
    if (count != 1)
        fail(QStringLiteral("Invalid number of keys found, expected one."));
    return found;
}

} // namespace JsonReading
