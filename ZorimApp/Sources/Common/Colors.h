/*
 * Offers one set of fixed colours to C++ as static functions and to QML as constant properties of
 * a singleton. Both sides end in the same functions, so a changed value reaches both, and no
 * instance holds any colour state. Since the properties are CONSTANT and have no change signal,
 * QML bindings would not notice a value that varied at run time.
 */
#pragma once

#include "ZorimAppExport.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>

// The application's palette: opaque sRGB colours, the same for C++ (Colors::zorimPink())
// and QML (Colors.zorimPink). The light greys lean slightly to blue on purpose.
class ZORIM_APP_EXPORT Colors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor zorimPink READ zorimPink CONSTANT FINAL)
    Q_PROPERTY(QColor zorimGreen READ zorimGreen CONSTANT FINAL)
    Q_PROPERTY(QColor vembaRed READ vembaRed CONSTANT FINAL)
    Q_PROPERTY(QColor vembaBlue READ vembaBlue CONSTANT FINAL)
    Q_PROPERTY(QColor white READ white CONSTANT FINAL)
    Q_PROPERTY(QColor gray100 READ gray100 CONSTANT FINAL)
    Q_PROPERTY(QColor gray200 READ gray200 CONSTANT FINAL)
    Q_PROPERTY(QColor gray300 READ gray300 CONSTANT FINAL)
    Q_PROPERTY(QColor gray400 READ gray400 CONSTANT FINAL)
    Q_PROPERTY(QColor gray700 READ gray700 CONSTANT FINAL)
    Q_PROPERTY(QColor gray800 READ gray800 CONSTANT FINAL)
    Q_PROPERTY(QColor gray900 READ gray900 CONSTANT FINAL)
    Q_PROPERTY(QColor black READ black CONSTANT FINAL)

public:
    // The default argument lets the QML engine create the singleton by itself.
    explicit Colors(QObject* parent = nullptr);

    static QColor zorimPink() { return QColor(246, 97, 97); }
    static QColor zorimGreen() { return QColor(39, 174, 108); }
    static QColor vembaRed() { return QColor(233, 77, 77); }
    static QColor vembaBlue() { return QColor(41, 85, 230); }
    static QColor white() { return QColor(255, 255, 255); }
    // In the greys a higher number is darker. From 100 to 300 the blue channel is the highest;
    // from 400 on all three channels are equal.
    static QColor gray100() { return QColor(246, 248, 250); }
    static QColor gray200() { return QColor(240, 242, 244); }
    static QColor gray300() { return QColor(232, 234, 238); }
    static QColor gray400() { return whiteLevel(216); }
    static QColor gray700() { return whiteLevel(153); }
    static QColor gray800() { return whiteLevel(102); }
    static QColor gray900() { return whiteLevel(34); }
    static QColor black() { return whiteLevel(0); }

private:
    // Takes 0 for black to 255 for white; QColor is invalid outside that range.
    static QColor whiteLevel(int level) { return QColor(level, level, level); }
};
