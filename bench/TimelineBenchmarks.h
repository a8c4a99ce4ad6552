#pragma once

#include "ProviderWorkload.h"
#include "RawSqliteWorkload.h"

#include <functional>

// The timeline's load on the provider store against reading the same rows by raw SQLite:
// "TimelineLoad" (every dated to-do read, grouped by local day off the GUI thread and
// taken by an empty list model) and "TimelineReload" (one to-do completed, and the rows
// read, grouped and updated again on the store's change signal), named
// "<work>/App/<todayCount>" and "<work>/Raw/<todayCount>"; and, in a run of its own with one
// heap arena for every thread, "TimelineHeap/<todayCount>", the heap a loaded timeline holds
// against the provider's read list (counters in MB).
namespace TimelineBenchmarks {

void registerAll(int todayCount, std::function<ProviderWorkload&()> provider, std::function<RawSqliteWorkload&()> raw);
void registerHeap(int todayCount, std::function<ProviderWorkload&()> provider);

} // namespace TimelineBenchmarks
