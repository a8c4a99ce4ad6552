#pragma once

#include "ZorimAppExport.h"

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>
#include <QVariantList>

// The localisation lookup as QML sees it: Localization.localized("key").
class ZORIM_APP_EXPORT Localization : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Localization(QObject* parent = nullptr);

    Q_INVOKABLE QString localized(const QString& key) const;
    // The key's localised pattern filled with the arguments ("%@" and the like).
    Q_INVOKABLE QString localizedFormat(const QString& key, const QVariantList& arguments) const;
    Q_INVOKABLE QString localizedDate(const QString& key, const QDateTime& date) const;
    // The text breakable between any two characters (see ::forceCharWrapping), for a view
    // that wraps at word boundaries or anywhere.
    Q_INVOKABLE QString forceCharWrapping(const QString& text) const;
    Q_INVOKABLE QUrl image(const QString& name) const;
    Q_INVOKABLE QUrl imageNamedByLanguage(const QString& baseName) const;
};
