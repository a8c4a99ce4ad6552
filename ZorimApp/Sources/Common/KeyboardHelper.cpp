#include "KeyboardHelper.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QRectF>

KeyboardHelper::KeyboardHelper(QObject* parent)
    : QObject(parent)
{
    QInputMethod* inputMethod = qGuiApp ? QGuiApplication::inputMethod() : nullptr;
    if (!inputMethod)
        return;
    const auto follow = [this, inputMethod] {
        if (inputMethod->isVisible())
            keyboardWillShow(inputMethod->keyboardRectangle());
        else
            keyboardWillHide();
    };
    connect(inputMethod, &QInputMethod::visibleChanged, this, follow);
    connect(inputMethod, &QInputMethod::keyboardRectangleChanged, this, [this, inputMethod] {
        if (inputMethod->isVisible())
            keyboardWillShow(inputMethod->keyboardRectangle());
    });
}

void KeyboardHelper::keyboardWillShow(const QVariant& endFrame)
{
    const QMetaType type = endFrame.metaType();
    if (type != QMetaType::fromType<QRectF>() && type != QMetaType::fromType<QRect>())
        return;
    if (m_storedHeight != 0)
        return;
    m_storedHeight = endFrame.toRectF().height();
    emit keyboardHeight(m_storedHeight);
}

void KeyboardHelper::keyboardWillHide()
{
    m_storedHeight = 0;
    emit keyboardHeight(0);
}
