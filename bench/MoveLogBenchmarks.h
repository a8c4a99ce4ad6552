#pragma once

#include <functional>

class ProviderWorkload;

// What a move adds to the store's own change log, on stores whose someday list is long: the
// list's top moved to its end ("MoveLog/WithinList/<n>") and to the top of a day of 20
// ("MoveLog/SomedayToDay/<n>"), n the someday list's length, through the to-do use case.
namespace MoveLogBenchmarks {

// Registers both moves on the store given, whose someday list holds somedayCount to-dos.
void registerAll(int somedayCount, std::function<ProviderWorkload&()> store);

} // namespace MoveLogBenchmarks
