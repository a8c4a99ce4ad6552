#pragma once

#include "RawSqliteWorkload.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <string>

// Registers "<work>/App/<todayCount>", timing `app`, beside "<work>/Raw/<todayCount>", one
// raw SQLite read of every today to-do of a store of that size: what the app's work on the
// same rows is set against. Both in real time, in milliseconds.
void registerAgainstRawRead(const std::string& work, int todayCount, std::function<void(benchmark::State&)> app,
                            std::function<RawSqliteWorkload&()> raw);
