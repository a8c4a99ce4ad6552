#include "UrlOpener.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QProcess>

Q_LOGGING_CATEGORY(urlOpenerLog, "zorim.platform.urlopener")

namespace Platform {

namespace {

// xdg-mime reads a few local files; one that hangs counts as no answer rather than
// holding the window longer.
constexpr int answerTimeout = 5000;

} // namespace

bool UrlOpener::canOpen(const QUrl& url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"),
                 QStringLiteral("x-scheme-handler/") + url.scheme().toLower()});
    if (!query.waitForStarted()) {
        qCInfo(urlOpenerLog) << "xdg-mime cannot be started:" << query.errorString();
        return false;
    }
    if (!query.waitForFinished(answerTimeout)) {
        qCInfo(urlOpenerLog) << "xdg-mime gave no answer for" << url.scheme();
        query.kill();
        query.waitForFinished();
        return false;
    }
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0
        && !query.readAllStandardOutput().trimmed().isEmpty();
}

bool UrlOpener::open(const QUrl& url)
{
    if (url.isValid() && QDesktopServices::openUrl(url))
        return true;
    qCInfo(urlOpenerLog) << "the desktop cannot open" << url.toString();
    return false;
}

} // namespace Platform
