#pragma once

#include "ZorimAppExport.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>

// Text that people can read on a given fill: the contrast ratio of two colours as the web
// content accessibility guidelines define it, and the palette colour that reaches the ratio
// small text needs (4.5:1) on a fill.
class ZORIM_APP_EXPORT TextContrast : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr double smallTextRatio = 4.5;

    explicit TextContrast(QObject* parent = nullptr);

    // From 1 (the same light) to 21 (black on white), whichever colour is the lighter.
    Q_INVOKABLE static double ratio(const QColor& first, const QColor& second);
    // White where it reads, else the palette's near black, else black.
    Q_INVOKABLE static QColor readableOn(const QColor& background);
};
