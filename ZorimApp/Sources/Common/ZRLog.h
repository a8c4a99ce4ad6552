#pragma once

#include "LogMessage.h"
#include "Logger.h"
#include "ZorimAppExport.h"

#include <QString>

// The application's categorised diagnostic lines. `in` names the caller (its type
// name); an option other than none also sends the entry as an analytics event,
// before the line is written. Callable from any thread; never fails.
class ZORIM_APP_EXPORT ZRLog
{
public:
    ZRLog() = delete;

    // "[🌱] " and the message, or "none", at the info level.
    static void i(const LogMessage& message, const Logger& category, const QString& in,
                  Logger::AnalyticsLogType option = Logger::AnalyticsLogType::none);
    // "[❌] " and the message, or "none", at the critical level.
    static void e(const LogMessage& message, const Logger& category, const QString& in,
                  Logger::AnalyticsLogType option = Logger::AnalyticsLogType::none);
    // Debug entries are dropped.
    static void d(const LogMessage& message, const Logger& category, const QString& in);

private:
    static void sendLog(const QString& message, QtMsgType type, const Logger& logger);
};
