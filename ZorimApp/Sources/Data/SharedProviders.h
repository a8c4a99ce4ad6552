#pragma once

#include "SomedayTodoProvider.h"
#include "TodayTodoProvider.h"

// Both program-wide providers let go of the store the screens handed them, saving what is
// pending. Called where the store's owner ends (the app, a test's fixture), the store closes
// with it while Qt runs: left to the statics' end, its monitor thread would go on running
// into the program's exit, past the statics it posts to.
inline void releaseSharedProviders()
{
    TodayTodoProvider::shared().configure(nullptr, nullptr);
    SomedayTodoProvider::shared().configure(nullptr, nullptr);
}
