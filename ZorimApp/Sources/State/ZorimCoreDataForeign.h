#pragma once

#include "ZorimCoreData.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The store framework's store object as QML names it: the home screen takes it as a typed
// property. Only the program entry makes one.
struct ZorimCoreDataForeign
{
    Q_GADGET
    QML_FOREIGN(ZorimCoreData)
    QML_NAMED_ELEMENT(ZorimCoreData)
    QML_UNCREATABLE("The application's store object")
};
