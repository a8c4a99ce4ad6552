#pragma once

#include "ZorimAppExport.h"

#include <QString>

// The text with a zero-width space between every two user-perceived characters,
// so that layout may break a line anywhere, also inside a word.
ZORIM_APP_EXPORT QString forceCharWrapping(const QString& text);
