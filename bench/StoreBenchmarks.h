#pragma once

#include "TodoStoreWorkload.h"

class ProviderWorkload;

#include <functional>
#include <string>

namespace StoreBenchmarks {

// The workload of one way to one store, made when first asked for.
using WorkloadSource = std::function<TodoStoreWorkload&()>;

// Registers each timed work for both ways to a store of todayCount today to-dos, named
// "<work>/Provider/<todayCount>" and "<work>/Raw/<todayCount>", in real time.
void registerAll(int todayCount, WorkloadSource provider, WorkloadSource raw);

// Registers a hop onto a provider's context and back with no work ("EmptyHop/Provider/<todayCount>"):
// the floor of every figure through a provider.
void registerHop(int todayCount, std::function<ProviderWorkload&()> provider);

// Registers the everyday series of one and two years, through the use case and in one hop
// on the provider store, and by raw SQLite ("<series>/Provider/<todayCount>",
// "<series>/OneHop/<todayCount>", "<series>/Raw/<todayCount>").
void registerSeries(int todayCount, std::function<ProviderWorkload&()> provider, WorkloadSource raw);

// Registers a repeat rule's every-day series written for one, two and four years, written again,
// and switched off, each through the repeat setting's use case, in one hop and by raw SQLite
// ("<work>/Provider/<todayCount>", "<work>/OneHop/<todayCount>", "<work>/Raw/<todayCount>").
void registerRepeat(int todayCount, std::function<ProviderWorkload&()> provider, WorkloadSource raw);

// Registers the deletion of a whole every-day series of one and two years, the three ways.
void registerSeriesDelete(int todayCount, std::function<ProviderWorkload&()> provider, WorkloadSource raw);

} // namespace StoreBenchmarks
