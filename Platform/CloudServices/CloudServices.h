#pragma once

#include <QtGlobal>

#if defined(PLATFORM_CLOUDSERVICES_LIBRARY)
#define PLATFORM_CLOUDSERVICES_EXPORT Q_DECL_EXPORT
#else
#define PLATFORM_CLOUDSERVICES_EXPORT Q_DECL_IMPORT
#endif

namespace Platform {

// Stands for the cloud-services bootstrap that also starts crash reporting. Nothing leaves
// the machine: configuring is recorded and logged.
class PLATFORM_CLOUDSERVICES_EXPORT CloudServices
{
public:
    static void configure();
    // How many times the app configured the services in this run.
    static int configureCount();
};

} // namespace Platform
