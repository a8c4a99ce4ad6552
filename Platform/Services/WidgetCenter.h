#pragma once

#include "PlatformServicesExport.h"

namespace Platform {

// Stands for the platform's home-screen widget service. There are no widgets on this
// desktop, so a reload request is only counted and logged.
class PLATFORM_SERVICES_EXPORT WidgetCenter
{
public:
    static WidgetCenter& shared();

    void reloadAllTimelines();
    // How many reloads were asked for in this run.
    int reloadCount() const;

private:
    WidgetCenter() = default;
};

} // namespace Platform
