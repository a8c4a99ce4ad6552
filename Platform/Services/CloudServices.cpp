#include "CloudServices.h"

#include <QLoggingCategory>
#include <atomic>

Q_LOGGING_CATEGORY(cloudServicesLog, "zorim.platform.cloudservices")

namespace Platform {

namespace {
std::atomic<int> configurations{0};
}

void CloudServices::configure()
{
    const int count = ++configurations;
    // Nothing collects crash reports on the desktop: the call is only recorded.
    qCDebug(cloudServicesLog) << "configured" << (count > 1 ? "again" : "");
}

int CloudServices::configureCount()
{
    return configurations;
}

} // namespace Platform
