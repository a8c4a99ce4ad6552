#pragma once

#include "Data/SomedayTodoProvider.h"
#include "Data/TodayTodoProvider.h"

// Both program-wide providers let go of the store they were handed, as the app does when it
// ends. Called where a fixture ends, its store then closes with it, and the store's monitor
// thread does not run on into the program's exit, past the statics it posts to.
inline void releaseSharedProviders()
{
    TodayTodoProvider::shared().configure(nullptr, nullptr);
    SomedayTodoProvider::shared().configure(nullptr, nullptr);
}
