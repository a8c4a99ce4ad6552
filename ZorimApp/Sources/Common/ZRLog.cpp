/*
 * Writes marked log lines through Qt's logging, with an optional analytics event ahead of each.
 * i() and e() differ in mark, level and analytics call, and both end in sendLog(), which picks the
 * category and writes the line.
 */
#include "ZRLog.h"

#include "AnalyticsLog.h"

#include <QMessageLogger>

namespace {

// Only the written line shows "none"; analytics receives the message object itself and can still
// tell that it is absent.
QString lineText(const LogMessage& message)
{
    return message.isAbsent() ? QStringLiteral("none") : message.text();
}

} // namespace

void ZRLog::i(const LogMessage& message, const Logger& category, const QString& in, Logger::AnalyticsLogType option)
{
    if (option != Logger::AnalyticsLogType::none)
        AnalyticsLog::info(option, in, message);
    sendLog(QStringLiteral("[\U0001F331] ") + lineText(message), QtInfoMsg, category);
}

void ZRLog::e(const LogMessage& message, const Logger& category, const QString& in, Logger::AnalyticsLogType option)
{
    if (option != Logger::AnalyticsLogType::none)
        AnalyticsLog::error(option, in, message);
    sendLog(QStringLiteral("[\u274C] ") + lineText(message), QtCriticalMsg, category);
}

// Nothing is written, but callers still pay for building the arguments.
void ZRLog::d(const LogMessage&, const Logger&, const QString&)
{
}

void ZRLog::sendLog(const QString& message, QtMsgType type, const Logger& logger)
{
    const QLoggingCategory& category = logger.category();
    // No file, line or function is given, since the place known here would be this helper and not
    // the caller.
    QMessageLogger writer(nullptr, 0, nullptr, category.categoryName());
    // One text argument, so the message is never read as a format.
    if (type == QtCriticalMsg)
        writer.critical(category, "%s", qUtf8Printable(message));
    else
        writer.info(category, "%s", qUtf8Printable(message));
}
