#include "SheetQuickSetup.h"

#include <QtQuickTest>

// The date select is a page of the option sheet: its tests get the sheet's `sheet`.
QUICK_TEST_MAIN_WITH_SETUP(DateSelectQuickTests, SheetQuickSetup)
