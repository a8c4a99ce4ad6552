#pragma once

#include "ZorimAppExport.h"

// Runs the application: the window, its engine and the event loop.
ZORIM_APP_EXPORT int runZorimApp(int argc, char* argv[]);
