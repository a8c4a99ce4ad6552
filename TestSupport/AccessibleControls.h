#pragma once

#include <QAccessible>
#include <QStringList>

#include <functional>

class QWindow;

// What a screen reader finds on a window: the controls a person can act on, read from the
// accessibility interface as an assistive program reads it.
namespace AccessibleControls {

// Turns the accessibility interface on, for the controls already made too; controls() and
// unnamed() turn it on again before they read.
void activate();

// Each visible control that can be acted on, as "<role> '<name>'" in tree order.
QStringList controls(QWindow* window);

// The visible controls without a name, as "<role> (<objectName or class>)".
QStringList unnamed(QWindow* window);

// The control that has the keyboard, as "<role> '<name>'"; empty when none has.
QString focused(QWindow* window);

// Whether the role is one a person acts on (button, check box, text field, ...).
bool isInteractive(QAccessible::Role role);

// The first visible node, in tree order, that `accepts` takes; null when none.
QAccessibleInterface* find(QWindow* window, const std::function<bool(QAccessibleInterface*)>& accepts);

// The words a reader finds under the node (a window's, a dialog's): each visible text's name,
// in tree order.
QStringList texts(QAccessibleInterface* node);

// The visible controls whose size the desktop's accessibility bridge reports wrongly, as
// "<role> '<name>' <size> reported as <size>". Within its window the bridge measures a node from
// the corner of the nearest dialog around it, and moves only the node's near edges: a control in a
// dialog that starts below or right of the window's corner grows by as much.
QStringList stretched(QWindow* window);

// The visible alerts, by name: what a screen reader announces unasked as each shows.
QStringList alerts(QWindow* window);

} // namespace AccessibleControls
