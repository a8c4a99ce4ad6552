#pragma once

#include "ZorimAppExport.h"

#include <QString>

// The text with a word joiner (U+2060) between every two user-perceived characters of a word,
// so that layout breaks a line only at spaces and other breaks between words. Unicode's line
// breaking lets Korean break between any two syllables; Korean separates its words with
// spaces, as English does. A view that wraps at word boundaries or anywhere still breaks a
// word longer than the line.
ZORIM_APP_EXPORT QString joinLettersOfWords(const QString& text);
