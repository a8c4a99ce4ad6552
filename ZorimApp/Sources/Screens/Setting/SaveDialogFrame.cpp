#include "SaveDialogFrame.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QVariant>
#include <QWindow>

namespace {
// The margin Qt's dialog keeps right of its buttons.
constexpr qreal nameFieldTrailing = 20;
} // namespace

SaveDialogFrame::SaveDialogFrame(QObject* parent)
    : QObject(parent)
{
}

void SaveDialogFrame::fit(QObject* fileDialog, const QSizeF& size) const
{
    const auto* window = fileDialog ? fileDialog->property("parentWindow").value<QWindow*>() : nullptr;
    if (!window)
        return;
    // Once open, Qt's drawn dialog belongs to the window.
    for (QObject* child : window->children()) {
        if (!child->inherits("QQuickFileDialogImpl") || !child->property("visible").toBool())
            continue;
        child->setProperty("width", size.width());
        child->setProperty("height", size.height());
        // The name field shares its column with the filter and would show a few letters
        // only; the place beside it, above the buttons, is free. It ends where they end.
        if (auto* name = child->findChild<QQuickItem*>(QStringLiteral("fileNameTextField"))) {
            QQmlProperty(name, QStringLiteral("Layout.columnSpan"), qmlContext(name)).write(2);
            QQmlProperty(name, QStringLiteral("Layout.rightMargin"), qmlContext(name)).write(nameFieldTrailing);
        }
    }
}
