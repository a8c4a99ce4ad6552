#pragma once

#include "PlatformServicesExport.h"

namespace Platform {

// Stands for the cloud-services bootstrap that also starts crash reporting. Nothing leaves
// the machine: configuring is recorded and logged.
class PLATFORM_SERVICES_EXPORT CloudServices
{
public:
    static void configure();
    // How many times the app configured the services in this run.
    static int configureCount();
};

} // namespace Platform
