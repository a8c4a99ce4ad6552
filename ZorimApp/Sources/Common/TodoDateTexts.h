#pragma once

#include "ZorimAppExport.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The to-do page's texts that depend on the current day, for QML: TodoDateTexts.headerTitle(date).
class ZORIM_APP_EXPORT TodoDateTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TodoDateTexts(QObject* parent = nullptr);

    // The day list's title: the day as "M.dd" in the sentence for today or for another day.
    Q_INVOKABLE QString headerTitle(const QDateTime& date) const;
    // A D-day badge: "-n" while the day lies n days ahead, "+n" from the day itself on.
    Q_INVOKABLE QString ddayCount(const QDateTime& ddayDate) const;
};
