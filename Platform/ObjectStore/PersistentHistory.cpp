/*
 * Turns history tokens into compact JSON bytes and back, and builds the requests that read or
 * delete history. What toBytes writes, fromBytes checks field by field, so the two must change
 * together. The request constructor is private, so a delete always carries a token, while a fetch
 * may go without one.
 */
#include "PersistentHistory.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace Platform {

namespace {
const QString tokenKind = QStringLiteral("PersistentHistoryToken/1");
}

PersistentHistoryToken::PersistentHistoryToken(QString storeIdentifier, qint64 transactionNumber)
    : m_storeIdentifier(std::move(storeIdentifier))
    , m_transactionNumber(transactionNumber)
{
}

QByteArray PersistentHistoryToken::toBytes() const
{
    // The number is written as text because a JSON number is read as a double, which is exact only
    // up to 2^53.
    return QJsonDocument(QJsonObject{{QStringLiteral("kind"), tokenKind},
                                     {QStringLiteral("store"), m_storeIdentifier},
                                     {QStringLiteral("transaction"), QString::number(m_transactionNumber)}})
        .toJson(QJsonDocument::Compact);
}

std::optional<PersistentHistoryToken> PersistentHistoryToken::fromBytes(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QString store = object.value(QLatin1String("store")).toString();
    bool isNumber = false;
    const qint64 transaction = object.value(QLatin1String("transaction")).toString().toLongLong(&isNumber);
    // Exactly the three written keys are accepted, with a UUID as store and a transaction of 0 or
    // more. A transaction stored as a JSON number is refused too: toString gives an empty string
    // for it, which does not parse.
    if (object.size() != 3 || object.value(QLatin1String("kind")).toString() != tokenKind || QUuid(store).isNull()
        || !isNumber || transaction < 0)
        return std::nullopt;
    return PersistentHistoryToken(store, transaction);
}

PersistentHistoryChangeRequest::PersistentHistoryChangeRequest(Action action,
                                                               std::optional<PersistentHistoryToken> token)
    : m_action(action)
    , m_token(std::move(token))
{
}

PersistentHistoryChangeRequest PersistentHistoryChangeRequest::fetchHistory(std::optional<PersistentHistoryToken> after)
{
    return PersistentHistoryChangeRequest(Action::Fetch, std::move(after));
}

PersistentHistoryChangeRequest PersistentHistoryChangeRequest::deleteHistory(PersistentHistoryToken before)
{
    return PersistentHistoryChangeRequest(Action::Delete, std::move(before));
}

} // namespace Platform
