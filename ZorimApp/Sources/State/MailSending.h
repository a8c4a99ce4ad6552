#pragma once

#include "ZorimAppExport.h"

#include <QString>

// Whether the desktop names a program for mail.
ZORIM_APP_EXPORT bool canSendMail();
// Opens a new mail to the recipient with the body in the desktop's mail program; whether it
// was handed over, never whether it was sent.
ZORIM_APP_EXPORT bool handMailOver(const QString& recipient, const QString& body);
