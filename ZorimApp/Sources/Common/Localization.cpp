#include "Localization.h"

#include "AppResources.h"
#include "CharWrapping.h"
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

QString Localization::forceCharWrapping(const QString& text) const
{
    return ::forceCharWrapping(text);
}

QUrl Localization::image(const QString& name) const
{
    return AppResources::imageUrl(name);
}

QUrl Localization::imageNamedByLanguage(const QString& baseName) const
{
    return imageUrlNamedByLanguage(baseName);
}
