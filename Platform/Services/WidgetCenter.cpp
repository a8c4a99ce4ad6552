#include "WidgetCenter.h"

#include <QLoggingCategory>
#include <atomic>

Q_LOGGING_CATEGORY(widgetCenterLog, "zorim.platform.widgets")

namespace Platform {

namespace {
std::atomic<int> reloads{0};
}

WidgetCenter& WidgetCenter::shared()
{
    static WidgetCenter center;
    return center;
}

void WidgetCenter::reloadAllTimelines()
{
    const int count = ++reloads;
    qCDebug(widgetCenterLog) << "reload all timelines, request" << count;
}

int WidgetCenter::reloadCount() const
{
    return reloads;
}

} // namespace Platform
