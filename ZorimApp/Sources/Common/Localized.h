#pragma once

#include "ZorimAppExport.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QUrl>
#include <QVariantList>

// The text of a localisation key in the current content language, from the table
// "Localizable" of that language's folder; the key itself when the table lacks it
// (or is unreadable).
// Without that language's folder, the English text; without either, the empty text.
// Each language's table is read at its first lookup and kept until the resource root
// is set again.
ZORIM_APP_EXPORT QString localized(const QString& key);

// Fills a localised pattern: "%@" and "%d" (also "%ld", "%lld", "%i") take the
// arguments in turn, "%1$@" and "%2$d" name one by position, "%%" is a percent sign.
// A placeholder without an argument gives the empty text.
ZORIM_APP_EXPORT QString localizedFormat(const QString& pattern, const QVariantList& arguments);

// The key's localised pattern filled with the counts as decimal text, in the plural form
// that the content language gives those counts. A table holds a key's forms under the key
// followed by one category per count, in turn ("key#one", "key#one#other"); the key itself
// holds the form of "other" for every count, and stands in for any form the table lacks.
// English says "one" for exactly 1 and "other" else; Korean has the one form "other".
ZORIM_APP_EXPORT QString localizedCount(const QString& key, const QList<qint64>& counts);

// The locale of the content language: the names of months and weekdays and the morning and
// afternoon markers of a formatted date are in the language of the texts around them,
// whatever the system's locale.
ZORIM_APP_EXPORT QLocale contentLocale();

// The date in local time, formatted by the Qt date pattern that the key's localised text
// holds ("MMMM yyyy"), in the content language's locale.
ZORIM_APP_EXPORT QString localizedDate(const QString& key, const QDateTime& date);

// The image named by the base name and "_kr" when the content language is Korean,
// "_en" otherwise.
ZORIM_APP_EXPORT QUrl imageUrlNamedByLanguage(const QString& baseName);
