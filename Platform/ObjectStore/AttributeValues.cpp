/*
 * Converts attribute values between the canonical in-memory form, the SQLite storage form and
 * JSON, and checks and orders them. coerce is the gate into the canonical form: the readers of
 * rows and JSON fall back on it, while toStorage, toJson, withinBounds and compare take their
 * arguments as already canonical. An invalid QVariant stands for no value, whereas an empty
 * optional from coerce or fromJson means the value was refused. Reading a row refuses nothing: a
 * misfit becomes no value. The functions share no state.
 */
#include "AttributeValues.h"

#include <QDateTime>
#include <QUuid>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace Platform::AttributeValues {

namespace {

// Bool counts as an integer, so coerce turns true into 1 for Integer64 and takes 7 as true for
// Boolean. The held type decides, not convertibility: the string "7" is no integer.
bool isInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isNumber(const QVariant& value)
{
    return isInteger(value) || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

} // namespace

// Goes by the type the value holds, so text is refused for a number rather than parsed. Callers
// must tell two results apart: nullopt is a refusal, an optional holding an invalid QVariant is an
// accepted no value.
std::optional<QVariant> coerce(AttributeType type, const QVariant& value)
{
    // A null QUuid is no value whichever type is asked for. Text that parses to a null UUID does
    // not come this way: the UUID case refuses it.
    if (!value.isValid() || (value.typeId() == QMetaType::QUuid && value.toUuid().isNull()))
        return QVariant();
    switch (type) {
    case AttributeType::Boolean:
        return isInteger(value) ? std::optional(QVariant(value.toLongLong() != 0)) : std::nullopt;
    case AttributeType::Integer64:
        if (isInteger(value))
            return QVariant(value.toLongLong());
        // 3.0 is taken as 3; 3.5 is refused because trunc gives 3. NaN fails the equality and
        // infinity the limit, which lies just below 2^63 (about 9.223e18) so that the cast to
        // qint64 cannot overflow.
        if (isNumber(value) && std::trunc(value.toDouble()) == value.toDouble() && std::abs(value.toDouble()) < 9.2e18)
            return QVariant(qint64(value.toDouble()));
        return std::nullopt;
    case AttributeType::Double:
        return isNumber(value) ? std::optional(QVariant(value.toDouble())) : std::nullopt;
    case AttributeType::String:
        return value.typeId() == QMetaType::QString ? std::optional(value) : std::nullopt;
    case AttributeType::Date:
        // Brought to UTC, so that one instant has one canonical form whatever zone it came in.
        if (value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid())
            return QVariant(value.toDateTime().toUTC());
        return std::nullopt;
    case AttributeType::UUID: {
        QUuid uuid;
        if (value.typeId() == QMetaType::QUuid)
            uuid = value.toUuid();
        else if (value.typeId() == QMetaType::QString)
            uuid = QUuid::fromString(value.toString());
        else
            return std::nullopt;
        return uuid.isNull() ? std::nullopt : std::optional(QVariant(uuid));
    }
    case AttributeType::Binary:
        return value.typeId() == QMetaType::QByteArray ? std::optional(value) : std::nullopt;
    }
    return std::nullopt;
}

// Boolean is stored as 0 or 1, Date as milliseconds since the epoch and UUID as text.
// canonicalFromStorage reads these same forms back, so the two must change together.
QVariant toStorage(AttributeType type, const QVariant& canonical)
{
    if (!canonical.isValid())
        return {};
    switch (type) {
    case AttributeType::Boolean:
        return qint64(canonical.toBool() ? 1 : 0);
    case AttributeType::Date:
        return canonical.toDateTime().toMSecsSinceEpoch();
    case AttributeType::UUID:
        return uuidText(canonical.toUuid());
    default:
        return canonical;
    }
}

namespace {

template<typename T>
std::optional<T> typedOf(const QVariant& value)
{
    // Converts when T is not the held type: a Boolean attribute's true asked for as qint64 gives
    // 1. Where QVariant knows no conversion, the result is a default T, not an empty optional.
    return value.isValid() ? std::optional<T>(value.value<T>()) : std::nullopt;
}

template<typename T>
QVariant variantOf(const std::optional<T>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

// The canonical type of each attribute type, as C++ types.
template<typename T>
constexpr std::optional<AttributeType> attributeTypeOf()
{
    if constexpr (std::is_same_v<T, bool>)
        return AttributeType::Boolean;
    else if constexpr (std::is_same_v<T, qint64>)
        return AttributeType::Integer64;
    else if constexpr (std::is_same_v<T, QDateTime>)
        return AttributeType::Date;
    else if constexpr (std::is_same_v<T, QString>)
        return AttributeType::String;
    else if constexpr (std::is_same_v<T, QByteArray>)
        return AttributeType::Binary;
    else if constexpr (std::is_same_v<T, QUuid>)
        return AttributeType::UUID;
    return std::nullopt;
}

// The column read as the canonical type T of `type`: the usual storage class of each type
// straight from the row; anything else goes through the general conversion.
template<typename T>
std::optional<T> canonicalFromStorage(AttributeType type, const SqliteStatement& row, int column)
{
    using Storage = SqliteStatement::StorageClass;
    const Storage stored = row.storageClass(column);
    if (stored == Storage::Null)
        return std::nullopt;
    // T picks the branch and `type` steers the fallback, so both must name the same attribute
    // type; the callers see to that. A branch that does not return falls through to coerce at the
    // end.
    if constexpr (std::is_same_v<T, bool>) {
        if (stored == Storage::Integer)
            return row.columnInt(column) != 0;
    } else if constexpr (std::is_same_v<T, qint64>) {
        if (stored == Storage::Integer)
            return row.columnInt(column);
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        // Dates are stored as integers, so any other storage class gives no value at once, without
        // the general conversion.
        if (stored != Storage::Integer)
            return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(row.columnInt(column), Qt::UTC);
    } else if constexpr (std::is_same_v<T, QString>) {
        if (stored == Storage::Text)
            return row.columnText(column);
        // A blob in a string column is read as UTF-8 here, because coerce would refuse a
        // QByteArray for String.
        if (stored == Storage::Blob)
            return QString::fromUtf8(row.columnBlob(column));
    } else if constexpr (std::is_same_v<T, QByteArray>) {
        if (stored == Storage::Text || stored == Storage::Blob)
            return row.columnBlob(column);
    } else if constexpr (std::is_same_v<T, QUuid>) {
        if (stored == Storage::Text) {
            const QUuid uuid = row.columnUuid(column);
            return uuid.isNull() ? std::nullopt : std::optional<QUuid>(uuid);
        }
    }
    // A refusal becomes an invalid QVariant and then an empty optional, so a misfit and a missing
    // value look the same to the caller.
    return typedOf<T>(coerce(type, row.column(column)).value_or(QVariant()));
}

} // namespace

QVariant fromStorage(AttributeType type, const SqliteStatement& row, int column)
{
    switch (type) {
    case AttributeType::Boolean:
        return variantOf(canonicalFromStorage<bool>(type, row, column));
    case AttributeType::Integer64:
        return variantOf(canonicalFromStorage<qint64>(type, row, column));
    case AttributeType::Date:
        return variantOf(canonicalFromStorage<QDateTime>(type, row, column));
    case AttributeType::String:
        return variantOf(canonicalFromStorage<QString>(type, row, column));
    case AttributeType::Binary:
        return variantOf(canonicalFromStorage<QByteArray>(type, row, column));
    case AttributeType::UUID:
        return variantOf(canonicalFromStorage<QUuid>(type, row, column));
    case AttributeType::Double:
        break;
    }
    // Double alone gets here. It has no typed branch, and coerce accepts integers as well as reals
    // for it.
    if (row.storageClass(column) == SqliteStatement::StorageClass::Null)
        return QVariant();
    return coerce(type, row.column(column)).value_or(QVariant());
}

template<typename T>
std::optional<T> typedFromStorage(AttributeType type, const SqliteStatement& row, int column)
{
    if (attributeTypeOf<T>() == type)
        return canonicalFromStorage<T>(type, row, column);
    return typedOf<T>(fromStorage(type, row, column));
}

// The template's body is in this source file, so other files can link just the types instantiated
// here; a further T needs its own line.
template std::optional<bool> typedFromStorage(AttributeType, const SqliteStatement&, int);
template std::optional<qint64> typedFromStorage(AttributeType, const SqliteStatement&, int);
template std::optional<QString> typedFromStorage(AttributeType, const SqliteStatement&, int);
template std::optional<QDateTime> typedFromStorage(AttributeType, const SqliteStatement&, int);
template std::optional<QUuid> typedFromStorage(AttributeType, const SqliteStatement&, int);
template std::optional<QByteArray> typedFromStorage(AttributeType, const SqliteStatement&, int);

// Integer64 and Date go out as decimal strings, since many JSON readers hold numbers as doubles:
// 9007199254740993 (2^53 + 1) would come back as 9007199254740992. fromJson expects the same
// strings.
QJsonValue toJson(AttributeType type, const QVariant& canonical)
{
    if (!canonical.isValid())
        return QJsonValue::Null;
    switch (type) {
    case AttributeType::Boolean:
        return canonical.toBool();
    case AttributeType::Integer64:
        return QString::number(canonical.toLongLong()); // exact beyond 2^53
    case AttributeType::Double:
        return canonical.toDouble();
    case AttributeType::String:
        return canonical.toString();
    case AttributeType::Date:
        return QString::number(canonical.toDateTime().toMSecsSinceEpoch());
    case AttributeType::UUID:
        return uuidText(canonical.toUuid());
    case AttributeType::Binary:
        return QString::fromLatin1(canonical.toByteArray().toBase64());
    }
    return QJsonValue::Null;
}

// Limits are inclusive and an absent one does not restrict. String length counts UTF-16 units, so
// a character beyond U+FFFF counts as two; Binary counts bytes.
bool withinBounds(const AttributeDescription& attribute, const QVariant& canonical)
{
    if (!canonical.isValid() || canonical.isNull())
        return true;
    switch (attribute.type) {
    case AttributeType::String:
        return !attribute.maxLength || canonical.toString().size() <= *attribute.maxLength;
    case AttributeType::Binary:
        return !attribute.maxLength || canonical.toByteArray().size() <= *attribute.maxLength;
    case AttributeType::Integer64: {
        const qint64 value = canonical.toLongLong();
        return (!attribute.minimum || value >= *attribute.minimum)
            && (!attribute.maximum || value <= *attribute.maximum);
    }
    default:
        return true;
    }
}

std::optional<QVariant> fromJson(AttributeType type, const QJsonValue& json)
{
    // JSON null is an accepted no value. An undefined value, as from a missing key, is not null
    // and is refused further down.
    if (json.isNull())
        return QVariant();
    bool ok = false;
    switch (type) {
    case AttributeType::Boolean:
        return json.isBool() ? std::optional(QVariant(json.toBool())) : std::nullopt;
    case AttributeType::Integer64: {
        // toString gives empty text for anything but a JSON string, and empty text does not parse:
        // "5" is read, the number 5 is refused.
        const qint64 number = json.toString().toLongLong(&ok);
        return ok ? std::optional(QVariant(number)) : std::nullopt;
    }
    case AttributeType::Double:
        return json.isDouble() ? std::optional(QVariant(json.toDouble())) : std::nullopt;
    case AttributeType::String:
        return json.isString() ? std::optional(QVariant(json.toString())) : std::nullopt;
    case AttributeType::Date: {
        const qint64 msecs = json.toString().toLongLong(&ok);
        return ok ? std::optional(QVariant(QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC))) : std::nullopt;
    }
    case AttributeType::UUID:
        return json.isString() ? coerce(type, json.toString()) : std::nullopt;
    case AttributeType::Binary: {
        const auto decoded =
            QByteArray::fromBase64Encoding(json.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // The isString test is needed because a value of another kind arrives as empty text, which
        // decodes without error to empty bytes.
        return json.isString() && decoded ? std::optional(QVariant(*decoded)) : std::nullopt;
    }
    }
    return std::nullopt;
}

std::weak_ordering compare(AttributeType type, const QVariant& left, const QVariant& right)
{
    // false orders before true, which puts no value first and makes two missing values equivalent.
    if (!left.isValid() || !right.isValid())
        return left.isValid() <=> right.isValid();
    switch (type) {
    case AttributeType::Boolean:
    case AttributeType::Integer64:
        return left.toLongLong() <=> right.toLongLong();
    case AttributeType::Double: {
        const double a = left.toDouble();
        const double b = right.toDouble();
        // Spelled out because <=> on doubles gives a partial_ordering, which does not convert to
        // weak_ordering.
        return a < b ? std::weak_ordering::less : b < a ? std::weak_ordering::greater : std::weak_ordering::equivalent;
    }
    case AttributeType::String:
        // UTF-8 and UTF-16 order differ: U+1F600 follows U+FF5E by its first byte (F0 against EF),
        // though its first UTF-16 unit, D83D, is smaller.
        return left.toString().toUtf8().compare(right.toString().toUtf8()) <=> 0; // as SQLite's binary collation
    case AttributeType::Date:
        return left.toDateTime().toMSecsSinceEpoch() <=> right.toDateTime().toMSecsSinceEpoch();
    case AttributeType::UUID: {
        // Field by field, most significant first: the order of their upper-case texts.
        const QUuid a = left.toUuid();
        const QUuid b = right.toUuid();
        if (a.data1 != b.data1)
            return a.data1 <=> b.data1;
        if (a.data2 != b.data2)
            return a.data2 <=> b.data2;
        if (a.data3 != b.data3)
            return a.data3 <=> b.data3;
        return std::memcmp(a.data4, b.data4, sizeof a.data4) <=> 0;
    }
    case AttributeType::Binary:
        return left.toByteArray().compare(right.toByteArray()) <=> 0;
    }
    return std::weak_ordering::equivalent;
}

QString uuidText(const QUuid& uuid)
{
    // Written digit by digit: the store writes this for every row it touches, and Qt's
    // form followed by an upper-casing costs two allocations and two passes.
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    // Shifts take the most significant byte first, so the text does not depend on the machine's
    // byte order.
    const uchar bytes[16] = {
        uchar(uuid.data1 >> 24), uchar(uuid.data1 >> 16), uchar(uuid.data1 >> 8), uchar(uuid.data1),
        uchar(uuid.data2 >> 8),  uchar(uuid.data2),       uchar(uuid.data3 >> 8), uchar(uuid.data3),
        uuid.data4[0],           uuid.data4[1],           uuid.data4[2],          uuid.data4[3],
        uuid.data4[4],           uuid.data4[5],           uuid.data4[6],          uuid.data4[7]};
    // 32 digits and 4 hyphens. The text starts uninitialized, so the loop must write exactly 36
    // characters.
    QString text(36, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (int at = 0; at < 16; ++at) {
        // Hyphens before bytes 4, 6, 8 and 10 cut the 16 bytes into groups of 4, 2, 2, 2 and 6.
        // Each byte gives its high half first: 0xA7 becomes A7.
        if (at == 4 || at == 6 || at == 8 || at == 10)
            *out++ = u'-';
        *out++ = digits[bytes[at] >> 4];
        *out++ = digits[bytes[at] & 0xF];
    }
    return text;
}

} // namespace Platform::AttributeValues
