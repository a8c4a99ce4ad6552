#pragma once

#include "PlatformServicesExport.h"

#include <QString>
#include <QUrl>
#include <QtGlobal>

namespace Platform {

// Stands for the platform's mail composer. The desktop's mail program takes a "mailto:"
// address with the recipient and the body (no subject); what the user then does with the
// mail is not known here, so a mail that was handed over is never reported as sent.
class PLATFORM_SERVICES_EXPORT MailComposer
{
public:
    enum class Result { handedOver, failed };

    // Whether the desktop names a program for "mailto:" addresses.
    static bool canSendMail();
    // The address that opens a new mail to the recipient with the body.
    static QUrl mailUrl(const QString& recipient, const QString& body);
    // Opens a new mail in the desktop's mail program.
    static Result compose(const QString& recipient, const QString& body);
};

} // namespace Platform
