#include "Localization.h"

#include "AppResources.h"
#include "ContentLanguage.h"
#include "WordJoining.h"
#include "Localized.h"

Localization::Localization(QObject* parent)
    : QObject(parent)
{
}

QString Localization::localized(const QString& key) const
{
    return ::localized(key);
}

QString Localization::localizedFormat(const QString& key, const QVariantList& arguments) const
{
    return ::localizedFormat(::localized(key), arguments);
}

QString Localization::localizedDate(const QString& key, const QDateTime& date) const
{
    return ::localizedDate(key, date);
}

QString Localization::keepWordsWhole(const QString& text) const
{
    return currentContentLanguage() == ContentLanguage::ko ? joinLettersOfWords(text) : text;
}

QUrl Localization::image(const QString& name) const
{
    return AppResources::imageUrl(name);
}

QUrl Localization::imageNamedByLanguage(const QString& baseName) const
{
    return imageUrlNamedByLanguage(baseName);
}
