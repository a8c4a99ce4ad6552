#pragma once

#include "Bundle.h"

namespace Platform {

// The memory a large piece of work freed, handed back to the system. glibc keeps freed
// pages in its heaps, every thread's heap apart, for allocations the program may never
// make again: a process that once built a large state in memory stays that size.
class PLATFORM_BUNDLE_EXPORT FreedHeap
{
public:
    static void release();
};

} // namespace Platform
