#include "MailComposer.h"

#include "UrlOpener.h"

namespace Platform {

bool MailComposer::canSendMail()
{
    return UrlOpener::canOpen(QUrl(QStringLiteral("mailto:")));
}

QUrl MailComposer::mailUrl(const QString& recipient, const QString& body)
{
    // Every reserved character of the body is escaped, so "+", "&" and "=" stay text.
    const QByteArray encoded =
        "mailto:" + QUrl::toPercentEncoding(recipient, "@") + "?body=" + QUrl::toPercentEncoding(body);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

MailComposer::Result MailComposer::compose(const QString& recipient, const QString& body)
{
    return UrlOpener::open(mailUrl(recipient, body)) ? Result::handedOver : Result::failed;
}

} // namespace Platform
