#pragma once

#include "ZorimAppExport.h"

#include <QLoggingCategory>
#include <QString>

// A category logger of the application: lines go to Qt's logging under the
// category name, and the logger carries the application's subsystem identifier.
class ZORIM_APP_EXPORT Logger
{
public:
    // Under which analytics type a log entry is also sent as an event; none sends nothing.
    enum class AnalyticsLogType {
        coreData,
        deepLink,
        notification,
        auth,
        none,
    };
    static QString rawValue(AnalyticsLogType type);
    // "T_" and the raw value, upper-cased.
    static QString analyticsKey(AnalyticsLogType type);

    // The main bundle's identifier, or the application's own when the bundle has none;
    // worked out once, on first use.
    static const QString& subSystem();
    // The same, worked out afresh.
    static QString bundleIdentifier();

    static const Logger& default_();     // "ZORIM_default"
    static const Logger& home();         // "ZORIM_home"
    static const Logger& todo();         // "ZORIM_todolist"
    static const Logger& auth();         // "ZORIM_auth"
    static const Logger& coreData();     // "ZORIM_coreData"
    static const Logger& notification(); // "ZORIM_notification"

    const QString& subsystem() const { return m_subsystem; }
    const QLoggingCategory& category() const { return m_category; }

    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

private:
    explicit Logger(const char* categoryName);

    QString m_subsystem;
    QLoggingCategory m_category;
};
