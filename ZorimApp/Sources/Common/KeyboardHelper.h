#pragma once

#include "ZorimAppExport.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariant>

// Turns the input method's keyboard appearing and disappearing into a stream of
// keyboard heights: the height of the first appearance, then 0 when it goes away.
// Changes of size while the keyboard stays up are not passed on.
class ZORIM_APP_EXPORT KeyboardHelper : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit KeyboardHelper(QObject* parent = nullptr);

public slots:
    // The keyboard is about to show with this end frame (a rectangle); anything
    // else is ignored.
    void keyboardWillShow(const QVariant& endFrame);
    void keyboardWillHide();

signals:
    // Only values sent after connecting arrive; there is no current value.
    void keyboardHeight(qreal height);

private:
    qreal m_storedHeight = 0;
};
