/*
 * Picks the app's language from the first entry of the preferred list, which an override can
 * replace.
 */
#include "ContentLanguage.h"

#include "Override.h"

#include <QLocale>

namespace {
Override<QStringList> overriddenLanguages;
} // namespace

QStringList PreferredLanguages::list()
{
    return overriddenLanguages.value().value_or(QLocale::system().uiLanguages());
}

// Passing nullopt brings the system's list back.
void PreferredLanguages::override(const std::optional<QStringList>& languages)
{
    overriddenLanguages.set(languages);
}

ContentLanguage currentContentLanguage()
{
    const QStringList languages = PreferredLanguages::list();
    const QString first = languages.isEmpty() ? QStringLiteral("en") : languages.first();
    // Comparing the parsed language ignores the region: "ko-KR" and "ko" both give Korean, "fr-FR"
    // gives English.
    return QLocale(first).language() == QLocale::Korean ? ContentLanguage::ko : ContentLanguage::en;
}

QString code(ContentLanguage language)
{
    return language == ContentLanguage::ko ? QStringLiteral("ko") : QStringLiteral("en");
}
