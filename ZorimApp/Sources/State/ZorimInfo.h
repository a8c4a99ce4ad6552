#pragma once

#include "ZorimAppExport.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The application's identifiers.
class ZORIM_APP_EXPORT ZorimInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through the root state")
    Q_PROPERTY(QString bundleIdentifier READ bundleIdentifier CONSTANT FINAL)
    Q_PROPERTY(QString appGroupIdentifier READ appGroupIdentifier CONSTANT FINAL)

public:
    // The main bundle's identifier, or the application's own when the bundle has none.
    explicit ZorimInfo(QObject* parent = nullptr);

    QString bundleIdentifier() const { return m_bundleIdentifier; }
    QString appGroupIdentifier() const { return QStringLiteral("group.") + m_bundleIdentifier; }

private:
    const QString m_bundleIdentifier;
};
