#pragma once

#include "BenchmarkTodos.h"

#include <QDate>
#include <optional>

class ZorimCoreData;

namespace BenchmarkStore {

// Writes the benchmark to-dos (BenchmarkTodos: todayCount today to-dos and somedayCount of the
// someday list) into the loaded store, then hands the changes to the mirror's log at once. The
// to-dos of leftOutDay, when given, are left out.
void fill(ZorimCoreData& coreData, int todayCount, std::optional<QDate> leftOutDay = std::nullopt,
          int somedayCount = BenchmarkTodos::somedayCount);

} // namespace BenchmarkStore
