#include "AccessibleControls.h"

#include <QAccessibleInterface>
#include <QMetaEnum>
#include <QWindow>

#include <functional>

namespace AccessibleControls {

namespace {

QString roleName(QAccessible::Role role)
{
    return QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(role));
}

QString describe(QAccessibleInterface* node)
{
    QObject* object = node->object();
    if (object == nullptr)
        return QStringLiteral("?");
    return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                          : object->objectName();
}

void visit(QAccessibleInterface* node, const std::function<void(QAccessibleInterface*)>& action)
{
    if (node == nullptr || !node->isValid())
        return;
    const QAccessible::State state = node->state();
    if (state.invisible || state.offscreen)
        return;
    action(node);
    for (int i = 0; i < node->childCount(); ++i)
        visit(node->child(i), action);
}

} // namespace

void activate()
{
    QAccessible::setActive(true);
}

bool isInteractive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::ScrollBar:
    case QAccessible::PageTab:
    case QAccessible::ListItem:
    case QAccessible::Cell:
    case QAccessible::MenuItem:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

QString focused(QWindow* window)
{
    activate();
    QString found;
    visit(QAccessible::queryAccessibleInterface(window), [&found](QAccessibleInterface* node) {
        if (found.isEmpty() && node->state().focused && isInteractive(node->role()))
            found = QStringLiteral("%1 '%2'").arg(roleName(node->role()), node->text(QAccessible::Name));
    });
    return found;
}

QStringList controls(QWindow* window)
{
    // Without a platform bridge (offscreen) nothing reports the interface active: the
    // controls made so far give themselves their role and name only when told so.
    activate();
    QStringList found;
    visit(QAccessible::queryAccessibleInterface(window), [&found](QAccessibleInterface* node) {
        if (isInteractive(node->role()))
            found << QStringLiteral("%1 '%2'").arg(roleName(node->role()), node->text(QAccessible::Name));
    });
    return found;
}

QAccessibleInterface* find(QWindow* window, const std::function<bool(QAccessibleInterface*)>& accepts)
{
    activate();
    QAccessibleInterface* found = nullptr;
    visit(QAccessible::queryAccessibleInterface(window), [&](QAccessibleInterface* node) {
        if (found == nullptr && accepts(node))
            found = node;
    });
    return found;
}

QStringList texts(QAccessibleInterface* node)
{
    activate();
    QStringList found;
    visit(node, [&found](QAccessibleInterface* each) {
        if (each->role() == QAccessible::StaticText)
            found << each->text(QAccessible::Name);
    });
    return found;
}

QStringList stretched(QWindow* window)
{
    activate();
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(window);
    const QPoint corner = top->rect().topLeft();
    QStringList found;
    visit(top, [&](QAccessibleInterface* node) {
        if (!isInteractive(node->role()))
            return;
        QAccessibleInterface* frame = node->parent();
        while (frame != nullptr && frame->role() != QAccessible::Dialog && frame->role() != QAccessible::Window)
            frame = frame->parent();
        if (frame == nullptr)
            return;
        const QPoint stretch = frame->rect().topLeft() - corner;
        const QSize size = node->rect().size();
        const QSize reported = size + QSize(stretch.x(), stretch.y());
        if (reported != size)
            found << QStringLiteral("%1 '%2' %3x%4 reported as %5x%6")
                         .arg(roleName(node->role()), node->text(QAccessible::Name))
                         .arg(size.width())
                         .arg(size.height())
                         .arg(reported.width())
                         .arg(reported.height());
    });
    return found;
}

QStringList alerts(QWindow* window)
{
    activate();
    QStringList found;
    visit(QAccessible::queryAccessibleInterface(window), [&found](QAccessibleInterface* node) {
        if (node->role() == QAccessible::AlertMessage)
            found << node->text(QAccessible::Name);
    });
    return found;
}

QStringList unnamed(QWindow* window)
{
    activate();
    QStringList found;
    visit(QAccessible::queryAccessibleInterface(window), [&found](QAccessibleInterface* node) {
        if (isInteractive(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty())
            found << QStringLiteral("%1 (%2)").arg(roleName(node->role()), describe(node));
    });
    return found;
}

} // namespace AccessibleControls
