#pragma once

#include "ProviderWorkload.h"

#include <functional>

// One month-grid swipe of the calendar on the provider store against the window read
// alone: "CalendarSwipe/App/<todayCount>" moves the view model a month on (pages rebuilt,
// the window around the new month read, the days summarised) and marks every cell of its
// three pages; "CalendarSwipe/WindowRead/<todayCount>" only reads the same windows through
// the calendar's use case. Swipes go forward and back in turn, so every store gives the
// same months.
namespace CalendarBenchmarks {

void registerAll(int todayCount, std::function<ProviderWorkload&()> provider);

} // namespace CalendarBenchmarks
