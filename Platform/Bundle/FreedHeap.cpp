#include "FreedHeap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Platform {

void FreedHeap::release()
{
#if defined(__GLIBC__)
    // Every thread's heap, not only the main one.
    malloc_trim(0);
#endif
}

} // namespace Platform
