#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QVariantMap>
#include <optional>

namespace Platform::WatchWire {

// The link carries frames: a 4-byte big-endian length, then one compact JSON object,
// the envelope: {"kind": "state" | "message" | "reply" | "userInfo", ...}.
// Payloads are dictionaries of property-list values; byte data travels as
// {"$data": "<base64>"}. A reply carries either a payload or, when the request could
// not be answered, an error text: {"kind": "reply", "id": n, "error": "..."}.

inline constexpr quint32 maximumFrameLength = 16u * 1024u * 1024u;

// None when the envelope is longer than a frame may be: the other end would refuse it.
std::optional<QByteArray> frame(const QJsonObject& envelope);

QJsonObject failedReply(qint64 id, const QString& error);

// Removes every complete frame from the front of the buffer and returns their bodies;
// none when the stream announces a frame longer than the maximum.
std::optional<QList<QByteArray>> takeFrames(QByteArray& buffer);

// The envelope of a frame body, or none when the body is no JSON object.
std::optional<QJsonObject> envelope(const QByteArray& body);

// The id of a request whose body is no envelope, when it can still be found, so that the
// request can be answered with a failure (a text that is not UTF-8, for instance).
std::optional<qint64> unreadableRequestId(const QByteArray& body);

// A message id: a whole, non-negative number.
std::optional<qint64> messageId(const QJsonValue& value);

// None when the message holds a value that is no property-list value.
std::optional<QJsonObject> encodePayload(const QVariantMap& message);
// None when the value is no object of property-list values.
std::optional<QVariantMap> decodePayload(const QJsonValue& payload);

} // namespace Platform::WatchWire
