/*
 * Builds a Qt Quick Test runner whose start-up goes through SheetQuickSetup.
 */
#include "SheetQuickSetup.h"

#include <QtQuickTest>

QUICK_TEST_MAIN_WITH_SETUP(TodoOptionQuickTests, SheetQuickSetup)
