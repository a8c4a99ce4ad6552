#include "WatchWire.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>
#include <cmath>

namespace Platform::WatchWire {

namespace {

const QString dataKey = QStringLiteral("$data");
// Beyond this a double no longer holds every whole number exactly.
constexpr double largestExactInteger = 9007199254740992.0;

std::optional<QJsonValue> encodeValue(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return QJsonValue(value.toBool());
    case QMetaType::QString:
        return QJsonValue(value.toString());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QJsonValue(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return std::nullopt;
        return QJsonValue(number);
    }
    case QMetaType::QByteArray:
        return QJsonObject{{dataKey, QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant& element : value.toList()) {
            const auto encoded = encodeValue(element);
            if (!encoded)
                return std::nullopt;
            array.append(*encoded);
        }
        return array;
    }
    case QMetaType::QVariantMap: {
        const auto encoded = encodePayload(value.toMap());
        if (!encoded)
            return std::nullopt;
        return *encoded;
    }
    default:
        return std::nullopt;
    }
}

std::optional<QVariant> decodeValue(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return QVariant(value.toBool());
    case QJsonValue::String:
        return QVariant(value.toString());
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (number == std::floor(number) && std::fabs(number) <= largestExactInteger)
            return QVariant(qint64(number));
        return QVariant(number);
    }
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue& element : value.toArray()) {
            const auto decoded = decodeValue(element);
            if (!decoded)
                return std::nullopt;
            list.append(*decoded);
        }
        return QVariant(list);
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        if (object.size() == 1 && object.contains(dataKey)) {
            const QJsonValue encoded = object.value(dataKey);
            if (!encoded.isString())
                return std::nullopt;
            const auto result =
                QByteArray::fromBase64Encoding(encoded.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!result)
                return std::nullopt;
            return QVariant(*result);
        }
        const auto decoded = decodePayload(object);
        if (!decoded)
            return std::nullopt;
        return QVariant(*decoded);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<QByteArray> frame(const QJsonObject& envelope)
{
    const QByteArray body = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
    if (body.size() > qsizetype(maximumFrameLength))
        return std::nullopt;
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(body.size()), bytes.data());
    return bytes + body;
}

QJsonObject failedReply(qint64 id, const QString& error)
{
    return {{QStringLiteral("kind"), QStringLiteral("reply")},
            {QStringLiteral("id"), id},
            {QStringLiteral("error"), error}};
}

std::optional<QList<QByteArray>> takeFrames(QByteArray& buffer)
{
    QList<QByteArray> frames;
    qsizetype offset = 0;
    while (buffer.size() - offset >= 4) {
        const quint32 length = qFromBigEndian<quint32>(buffer.constData() + offset);
        if (length > maximumFrameLength)
            return std::nullopt;
        if (buffer.size() - offset - 4 < qsizetype(length))
            break;
        frames.append(buffer.mid(offset + 4, length));
        offset += 4 + length;
    }
    buffer.remove(0, offset);
    return frames;
}

std::optional<QJsonObject> envelope(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<qint64> unreadableRequestId(const QByteArray& body)
{
    // Invalid UTF-8 sequences become replacement characters; the rest still reads.
    const auto readable = envelope(QString::fromUtf8(body).toUtf8());
    if (!readable || readable->value(QStringLiteral("kind")).toString() != QLatin1String("message"))
        return std::nullopt;
    return messageId(readable->value(QStringLiteral("id")));
}

std::optional<qint64> messageId(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number < 0 || number > largestExactInteger || number != std::floor(number))
        return std::nullopt;
    return qint64(number);
}

std::optional<QJsonObject> encodePayload(const QVariantMap& message)
{
    QJsonObject object;
    for (auto it = message.cbegin(); it != message.cend(); ++it) {
        // A dictionary holding only this key would read back as byte data.
        if (it.key() == dataKey)
            return std::nullopt;
        const auto encoded = encodeValue(it.value());
        if (!encoded)
            return std::nullopt;
        object.insert(it.key(), *encoded);
    }
    return object;
}

std::optional<QVariantMap> decodePayload(const QJsonValue& payload)
{
    if (!payload.isObject())
        return std::nullopt;
    const QJsonObject object = payload.toObject();
    QVariantMap message;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const auto decoded = decodeValue(it.value());
        if (!decoded)
            return std::nullopt;
        message.insert(it.key(), *decoded);
    }
    return message;
}

} // namespace Platform::WatchWire
