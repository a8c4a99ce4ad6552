#pragma once

#include "ZorimAppExport.h"

#include <QString>

// The text with a zero-width space (U+200B) between every two user-perceived characters, so
// that layout may break a line between any two of them, also inside a word.
ZORIM_APP_EXPORT QString forceCharWrapping(const QString& text);
