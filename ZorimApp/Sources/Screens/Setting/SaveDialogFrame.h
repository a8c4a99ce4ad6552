#pragma once

#include "ZorimAppExport.h"

#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// Sizes the save dialog that Qt Quick draws in the window for a file dialog. Qt opens it at
// a desktop size of its own, wider than the phone-sized window, and lets no view reach it.
class ZORIM_APP_EXPORT SaveDialogFrame : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SaveDialogFrame(QObject* parent = nullptr);

    // Gives the open dialog drawn for `fileDialog` the size `size`; nothing when it is not
    // open or drawn by the platform.
    Q_INVOKABLE void fit(QObject* fileDialog, const QSizeF& size) const;
};
