#pragma once

class ZorimCoreData;

namespace BenchmarkStore {

// Writes the benchmark to-dos (BenchmarkTodos: todayCount today to-dos and the someday
// list) into the loaded store, then hands the changes to the mirror's log at once.
void fill(ZorimCoreData& coreData, int todayCount);

} // namespace BenchmarkStore
