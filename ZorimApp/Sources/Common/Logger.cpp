#include "Logger.h"

#include "Bundle.h"
#include "ZorimUserDefaults.h"

QString Logger::rawValue(AnalyticsLogType type)
{
    switch (type) {
    case AnalyticsLogType::coreData:
        return QStringLiteral("coreData");
    case AnalyticsLogType::deepLink:
        return QStringLiteral("deepLink");
    case AnalyticsLogType::notification:
        return QStringLiteral("notification");
    case AnalyticsLogType::auth:
        return QStringLiteral("auth");
    case AnalyticsLogType::none:
        break;
    }
    return QStringLiteral("none");
}

QString Logger::analyticsKey(AnalyticsLogType type)
{
    return (QStringLiteral("T_") + rawValue(type)).toUpper();
}

const QString& Logger::subSystem()
{
    static const QString identifier = bundleIdentifier();
    return identifier;
}

QString Logger::bundleIdentifier()
{
    // The settings framework shares the application's identifier.
    return Platform::Bundle::main().identifier().value_or(ZorimUserDefaults::serviceIdentifier());
}

Logger::Logger(const char* categoryName)
    : m_subsystem(subSystem())
    , m_category(categoryName)
{
}

const Logger& Logger::default_()
{
    static const Logger logger("ZORIM_default");
    return logger;
}

const Logger& Logger::home()
{
    static const Logger logger("ZORIM_home");
    return logger;
}

const Logger& Logger::todo()
{
    static const Logger logger("ZORIM_todolist");
    return logger;
}

const Logger& Logger::auth()
{
    static const Logger logger("ZORIM_auth");
    return logger;
}

const Logger& Logger::coreData()
{
    static const Logger logger("ZORIM_coreData");
    return logger;
}

const Logger& Logger::notification()
{
    static const Logger logger("ZORIM_notification");
    return logger;
}
