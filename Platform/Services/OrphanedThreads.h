#pragma once

#include "PlatformServicesExport.h"

class QThread;

namespace Platform {

// Threads whose owner let go of them from inside the thread itself, which cannot wait for its
// own end. Each is waited for and deleted by a later adoption once it has finished, or else as
// the application object goes, so that none outlives main.
class PLATFORM_SERVICES_EXPORT OrphanedThreads
{
public:
    OrphanedThreads() = delete;

    // thread has been asked to quit. Call while the application object lives.
    static void adopt(QThread* thread);
};

} // namespace Platform
