#pragma once

#include "ZorimAppExport.h"

// Qt's own words (the buttons of its dialogs, the labels of the save dialog Qt Quick draws)
// in the app's content language: Qt's translations, and the app's tables for the labels of
// that save dialog which Qt's translations leave out. Installing again follows a change of
// the content language.
class ZORIM_APP_EXPORT QtTranslations
{
public:
    QtTranslations() = delete;
    // Needs the application object; before the views are made.
    static void install();
};
