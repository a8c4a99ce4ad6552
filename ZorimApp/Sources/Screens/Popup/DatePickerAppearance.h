#pragma once

#include "ZorimAppExport.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The look every wheel date picker of the process shares: the step of its minute column.
// A wheel that sets it sets it for every wheel shown afterwards. GUI thread only.
class ZORIM_APP_EXPORT DatePickerAppearance : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int minuteInterval READ minuteInterval WRITE setMinuteInterval NOTIFY minuteIntervalChanged FINAL)

public:
    // The one instance, for every engine.
    static DatePickerAppearance* shared();
    static DatePickerAppearance* create(QQmlEngine*, QJSEngine*);

    int minuteInterval() const { return m_minuteInterval; }
    // Minutes per step, a divisor of 60 from 1 to 30; any other value leaves the step as it is.
    void setMinuteInterval(int minuteInterval);

signals:
    void minuteIntervalChanged();

private:
    DatePickerAppearance() = default;

    int m_minuteInterval = 1;
};
