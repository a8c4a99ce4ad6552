#pragma once

#include "LogMessage.h"
#include "Logger.h"
#include "ZorimAppExport.h"

#include <QString>

// Turns a log entry into one analytics event with exactly one parameter, keyed by
// the analytics type, handed to the analytics event logger on the calling thread.
class ZORIM_APP_EXPORT AnalyticsLog
{
public:
    AnalyticsLog() = delete;

    enum class LogCategory {
        info,
        error,
    };
    static QString rawValue(LogCategory category);
    // The event name: "ZORIM_" and the raw value, upper-cased.
    static QString analyticsCategory(LogCategory category);

    // "ZORIM_INFO" with the value's text; the context does not enter the event.
    static void info(Logger::AnalyticsLogType type, const QString& in, const LogMessage& value);
    // "ZORIM_ERROR" with the context, " -> " and the value (a system error with its
    // code), cut after its 91st character and always ended with "...".
    static void error(Logger::AnalyticsLogType type, const QString& in, const LogMessage& value);

private:
    // The first n + 1 user-perceived characters when the text is longer than n.
    static QString substring(const QString& text, qsizetype n);
};
