#pragma once

#include "RawSqliteWorkload.h"

#include <functional>

// What the to-do page does in memory with many rows, each against reading the same rows
// by raw SQLite: "DayGrouping" (to-dos into their local calendar days, through the date
// helpers) and "ListReload" (a list model taking a reloaded list of them), named
// "<work>/App/<todayCount>" and "<work>/Raw/<todayCount>".
namespace ListBenchmarks {

void registerAll(int todayCount, std::function<RawSqliteWorkload&()> raw);

} // namespace ListBenchmarks
