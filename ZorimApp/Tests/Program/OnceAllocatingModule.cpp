// A library that allocates a table once for the process, keeps it in a variable of its own
// and never frees it, as the graphics driver does with what it learns of the processor.
#include <pthread.h>
#include <cstdlib>

namespace {

void* table = nullptr;
pthread_once_t tableOnce = PTHREAD_ONCE_INIT;

void makeTable()
{
    table = std::realloc(nullptr, 128);
}

} // namespace

extern "C" __attribute__((visibility("default"))) void* onceAllocatedTable()
{
    pthread_once(&tableOnce, makeTable);
    return table;
}
