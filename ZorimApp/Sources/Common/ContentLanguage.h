#pragma once

#include "ZorimAppExport.h"

#include <QString>
#include <QStringList>
#include <optional>

// The language the application shows its texts in, chosen by the app itself from
// the user's first preferred language.
enum class ContentLanguage {
    en,
    ko,
};

// Korean when the first preferred language is Korean, whatever its region; else
// English, also for an empty list. Read afresh on every call.
ZORIM_APP_EXPORT ContentLanguage currentContentLanguage();

// "en" or "ko", also the name of the language's resource folder ("<code>.lproj").
ZORIM_APP_EXPORT QString code(ContentLanguage language);

// The user's preferred languages, most preferred first: the system's UI languages
// unless a test has put a list in their place.
class ZORIM_APP_EXPORT PreferredLanguages
{
public:
    PreferredLanguages() = delete;
    static QStringList list();
    static void override(const std::optional<QStringList>& languages);
};
