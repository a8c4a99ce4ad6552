#include "LinkOpening.h"

#include "UrlOpener.h"
#include "ZorimControl.h"

bool canOpenLink(const QUrl& url)
{
    return Platform::UrlOpener::canOpen(url);
}

void openLinkOrTell(ZorimControl* control, const QUrl& url, const QString& unavailableText)
{
    // Opening alone proves nothing: the desktop's opener starts even without a program.
    if (canOpenLink(url) && Platform::UrlOpener::open(url))
        return;
    if (control)
        emit control->present(ZorimControl::PresentType::messageToast(unavailableText));
}
