#include "ContentLanguage.h"

#include <QLocale>
#include <QMutex>

namespace {
QMutex overrideMutex;
std::optional<QStringList> overriddenLanguages;
} // namespace

QStringList PreferredLanguages::list()
{
    {
        QMutexLocker lock(&overrideMutex);
        if (overriddenLanguages)
            return *overriddenLanguages;
    }
    return QLocale::system().uiLanguages();
}

void PreferredLanguages::override(const std::optional<QStringList>& languages)
{
    QMutexLocker lock(&overrideMutex);
    overriddenLanguages = languages;
}

ContentLanguage currentContentLanguage()
{
    const QStringList languages = PreferredLanguages::list();
    const QString first = languages.isEmpty() ? QStringLiteral("en") : languages.first();
    return QLocale(first).language() == QLocale::Korean ? ContentLanguage::ko : ContentLanguage::en;
}

QString code(ContentLanguage language)
{
    return language == ContentLanguage::ko ? QStringLiteral("ko") : QStringLiteral("en");
}
