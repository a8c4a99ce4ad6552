/*
 * Turns a JSON description of entities into an immutable-by-interface model and answers lookups on
 * it by name. Control runs from the file to the JSON document, then through each entity to its
 * attributes, defaults, bounds and list order. Checking is all or nothing: one misfit makes the
 * entity null, and a null entity makes the whole model null, so callers get a complete model or
 * none. The description classes themselves check nothing; the rules hold because the parsing
 * helpers apply them before constructing.
 */
#include "ManagedObjectModel.h"
#include "ObjectStoreError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>
#include <algorithm>

namespace Platform {

namespace {

// A missing name reads as an empty string, which fails here because the pattern needs at least one
// character. "_rank" and "Z1" pass, while "1st" and "Z_PK" do not.
bool isValidName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch() && !name.startsWith(QLatin1String("Z_"));
}

// An unknown or missing type gives no value, which makes entityFromJson refuse the entity.
// Matching is exact, so "Int64" is unknown.
std::optional<AttributeType> attributeType(const QString& text)
{
    static const QHash<QString, AttributeType> types{
        {QStringLiteral("bool"), AttributeType::Boolean},  {QStringLiteral("int64"), AttributeType::Integer64},
        {QStringLiteral("double"), AttributeType::Double}, {QStringLiteral("string"), AttributeType::String},
        {QStringLiteral("date"), AttributeType::Date},     {QStringLiteral("uuid"), AttributeType::UUID},
        {QStringLiteral("binary"), AttributeType::Binary},
    };
    const auto found = types.constFind(text);
    return found == types.cend() ? std::nullopt : std::optional(*found);
}

// The default written in the model, or none when it does not fit the type.
std::optional<QVariant> defaultValue(AttributeType type, const QJsonValue& json)
{
    // Two kinds of nothing must stay apart: an engaged optional holding an invalid QVariant means
    // no default was declared, which is fine, while an empty optional means the default is wrong
    // and refuses the model.
    if (json.isUndefined() || json.isNull())
        return QVariant();
    switch (type) {
    case AttributeType::Boolean:
        return json.isBool() ? std::optional(QVariant(json.toBool())) : std::nullopt;
    case AttributeType::Integer64:
        // JSON numbers arrive as doubles, so the round trip through qint64 finds fractions: 3.0
        // comes back equal and passes, 3.5 comes back as 3.0 and is refused.
        return json.isDouble() && json.toDouble() == double(qint64(json.toDouble()))
            ? std::optional(QVariant(qint64(json.toDouble())))
            : std::nullopt;
    case AttributeType::Double:
        return json.isDouble() ? std::optional(QVariant(json.toDouble())) : std::nullopt;
    case AttributeType::String:
        return json.isString() ? std::optional(QVariant(json.toString())) : std::nullopt;
    case AttributeType::Date: {
        // JSON that isn't a string reads as empty text, which parses to an invalid date and is
        // refused. A valid date is kept in UTC, so "2024-01-01T02:00:00+02:00" becomes midnight
        // UTC.
        const QDateTime date = QDateTime::fromString(json.toString(), Qt::ISODateWithMs);
        return date.isValid() ? std::optional(QVariant(date.toUTC())) : std::nullopt;
    }
    case AttributeType::UUID: {
        const QUuid uuid(json.toString());
        // Text that doesn't parse gives the null UUID, so the null UUID itself can't be a default
        // either.
        return uuid.isNull() ? std::nullopt : std::optional(QVariant(uuid));
    }
    case AttributeType::Binary: {
        // Without the abort option, Qt skips characters outside the base64 alphabet, and a
        // mistyped default would decode to other bytes instead of being refused.
        const auto decoded =
            QByteArray::fromBase64Encoding(json.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        return decoded ? std::optional(QVariant(*decoded)) : std::nullopt;
    }
    }
    return std::nullopt;
}

// Returns null at the first rule broken. An empty attribute array is accepted, but a missing one
// is not.
std::shared_ptr<const EntityDescription> entityFromJson(const QJsonObject& json)
{
    const QString name = json.value(QLatin1String("name")).toString();
    if (!isValidName(name) || !json.value(QLatin1String("attributes")).isArray())
        return nullptr;
    QList<AttributeDescription> attributes;
    QSet<QString> names;
    for (const QJsonValue& value : json.value(QLatin1String("attributes")).toArray()) {
        const QJsonObject object = value.toObject();
        AttributeDescription attribute;
        attribute.name = object.value(QLatin1String("name")).toString();
        const auto type = attributeType(object.value(QLatin1String("type")).toString());
        const QJsonValue optional = object.value(QLatin1String("optional"));
        const QJsonValue indexed = object.value(QLatin1String("indexed"));
        // Names are compared in lower case, so "Title" and "title" clash. For "optional" and
        // "indexed", an absent key passes but an explicit null does not, unlike "default", where
        // null means none.
        if (!isValidName(attribute.name) || names.contains(attribute.name.toLower()) || !type
            || !(optional.isUndefined() || optional.isBool()) || !(indexed.isUndefined() || indexed.isBool()))
            return nullptr;
        attribute.type = *type;
        attribute.optional = optional.toBool(true);
        attribute.indexed = indexed.toBool(false);
        const auto defaultFound = defaultValue(attribute.type, object.value(QLatin1String("default")));
        if (!defaultFound)
            return nullptr;
        attribute.defaultValue = *defaultFound;
        // Reads one bound and returns whether the declaration is acceptable, not whether a bound
        // exists: an absent key returns true and leaves the field unset. A bound on a type it
        // doesn't suit, such as "maxLength" on an int64, refuses the entity.
        const auto bound = [&](const char* key, bool fits, std::optional<qint64>* into) {
            const QJsonValue value = object.value(QLatin1String(key));
            if (value.isUndefined())
                return true;
            if (!fits || !value.isDouble() || value.toDouble() != double(qint64(value.toDouble())))
                return false;
            *into = qint64(value.toDouble());
            return true;
        };
        const bool sized = attribute.type == AttributeType::String || attribute.type == AttributeType::Binary;
        const bool integer = attribute.type == AttributeType::Integer64;
        if (!bound("maxLength", sized, &attribute.maxLength) || !bound("minimum", integer, &attribute.minimum)
            || !bound("maximum", integer, &attribute.maximum))
            return nullptr;
        names.insert(attribute.name.toLower()); // SQLite column names ignore case
        attributes.append(attribute);
    }
    // Handled after the loop because the order refers to attributes by name, and they may be
    // declared in any sequence.
    std::optional<ListOrder> order;
    if (const QJsonValue declared = json.value(QLatin1String("order")); !declared.isUndefined()) {
        const QJsonObject object = declared.toObject();
        order = ListOrder{object.value(QLatin1String("attribute")).toString(), std::nullopt, std::nullopt};
        const auto attribute = std::find_if(attributes.cbegin(), attributes.cend(),
                                            [&](const AttributeDescription& a) { return a.name == order->attribute; });
        // An order without "attribute", or one that isn't an object, yields an empty name, finds
        // nothing and is refused here too.
        if (attribute == attributes.cend() || attribute->type != AttributeType::Integer64)
            return nullptr;
        if (const QJsonValue listedBy = object.value(QLatin1String("listedBy")); !listedBy.isUndefined()) {
            order->listedBy = listedBy.toString();
            // Any type may group the lists, so only existence is checked, unlike the key and zone
            // below, which must be text.
            if (!std::any_of(attributes.cbegin(), attributes.cend(),
                             [&](const AttributeDescription& a) { return a.name == *order->listedBy; }))
                return nullptr;
        }
        // As with the bounds, absence is success and leaves the field unset.
        const auto textAttribute = [&](const char* name, std::optional<QString>* into) {
            const QJsonValue value = object.value(QLatin1String(name));
            if (value.isUndefined())
                return true;
            *into = value.toString();
            return std::any_of(attributes.cbegin(), attributes.cend(), [&](const AttributeDescription& a) {
                return a.name == **into && a.type == AttributeType::String;
            });
        };
        if (!textAttribute("key", &order->key) || !textAttribute("zonedBy", &order->zonedBy))
            return nullptr;
    }
    return std::make_shared<EntityDescription>(name, attributes, order);
}

} // namespace

EntityDescription::EntityDescription(QString name, QList<AttributeDescription> attributes,
                                     std::optional<ListOrder> order)
    : m_name(std::move(name))
    , m_attributes(std::move(attributes))
    , m_order(std::move(order))
{
}

// The pointer refers into this entity's own list, so the entity must outlive its use.
const AttributeDescription* EntityDescription::attribute(const QString& name) const
{
    const qsizetype index = attributeIndex(name);
    return index < 0 ? nullptr : &m_attributes.at(index);
}

// Lookup is case-sensitive, although parsing refuses names that differ only in case: with "title"
// declared, "Title" gives -1.
qsizetype EntityDescription::attributeIndex(const QString& name) const
{
    for (qsizetype index = 0; index < m_attributes.size(); ++index) {
        if (m_attributes.at(index).name == name)
            return index;
    }
    return -1;
}

// Use this where a missing attribute is an error, so that -1 never reaches code that indexes with
// the result.
qsizetype EntityDescription::declaredIndex(const QString& name) const
{
    const qsizetype index = attributeIndex(name);
    if (index < 0)
        throw ObjectStoreError(ObjectStoreError::ModelMissing,
                               QStringLiteral("%1 has no attribute \"%2\"").arg(m_name, name));
    return index;
}

ManagedObjectModel::ManagedObjectModel(QList<std::shared_ptr<const EntityDescription>> entities,
                                       std::optional<QString> sharedIdentity)
    : m_entities(std::move(entities))
    , m_sharedIdentity(std::move(sharedIdentity))
{
}

// Exact match on the name, null when there is none. The shared pointer keeps the entity alive even
// after the model is gone.
std::shared_ptr<const EntityDescription> ManagedObjectModel::entity(const QString& name) const
{
    for (const auto& entity : m_entities) {
        if (entity->name() == name)
            return entity;
    }
    return nullptr;
}

// Null doesn't tell an unopenable file from invalid contents.
std::shared_ptr<const ManagedObjectModel> ManagedObjectModel::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return fromJson(file.readAll());
}

std::shared_ptr<const ManagedObjectModel> ManagedObjectModel::fromJson(const QByteArray& json)
{
    // A parse error gives a null document, which isn't an object, so malformed JSON is refused by
    // the same test.
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject() || !document.object().value(QLatin1String("entities")).isArray())
        return nullptr;
    QList<std::shared_ptr<const EntityDescription>> entities;
    QSet<QString> names;
    for (const QJsonValue& value : document.object().value(QLatin1String("entities")).toArray()) {
        auto entity = entityFromJson(value.toObject());
        if (!entity || names.contains(entity->name().toLower()))
            return nullptr;
        // The name must be recorded before the next line moves the entity away and leaves the
        // pointer null.
        names.insert(entity->name().toLower());
        entities.append(std::move(entity));
    }
    std::optional<QString> sharedIdentity;
    if (const QJsonValue shared = document.object().value(QLatin1String("sharedIdentity")); !shared.isUndefined()) {
        sharedIdentity = shared.toString();
        // Entities lacking the attribute pass this test, so a misspelt name would satisfy it
        // everywhere. The second test therefore asks for at least one entity that has it; with no
        // entities at all, a declared identity is refused.
        const bool typed = std::all_of(entities.cbegin(), entities.cend(), [&](const auto& entity) {
            const AttributeDescription* attribute = entity->attribute(*sharedIdentity);
            return !attribute || attribute->type == AttributeType::UUID;
        });
        const bool present = std::any_of(entities.cbegin(), entities.cend(),
                                         [&](const auto& entity) { return entity->attribute(*sharedIdentity); });
        if (!typed || !present)
            return nullptr;
    }
    return std::make_shared<ManagedObjectModel>(entities, sharedIdentity);
}

} // namespace Platform
