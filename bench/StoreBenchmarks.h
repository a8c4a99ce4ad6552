#pragma once

#include "TodoStoreWorkload.h"

#include <functional>
#include <string>

namespace StoreBenchmarks {

// The workload of one way to one store, made when first asked for.
using WorkloadSource = std::function<TodoStoreWorkload&()>;

// Registers each timed work for both ways to a store of todayCount today to-dos, named
// "<work>/Provider/<todayCount>" and "<work>/Raw/<todayCount>", in real time.
void registerAll(int todayCount, WorkloadSource provider, WorkloadSource raw);

} // namespace StoreBenchmarks
