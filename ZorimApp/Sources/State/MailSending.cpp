#include "MailSending.h"

#include "MailComposer.h"

bool canSendMail()
{
    return Platform::MailComposer::canSendMail();
}

bool handMailOver(const QString& recipient, const QString& body)
{
    return Platform::MailComposer::compose(recipient, body) == Platform::MailComposer::Result::handedOver;
}
