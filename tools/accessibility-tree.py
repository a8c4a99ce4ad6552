#!/usr/bin/python3
"""Prints what a screen reader finds in the running planner, as the AT-SPI tree holds it.

Run the app and this script in one D-Bus session with the accessibility bridge on:

    dbus-run-session -- bash -c '
        export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
        ZORIM_HOME=$(mktemp -d) build/bin/zorim & sleep 4
        tools/accessibility-tree.py'

Each line is one node: its role and its name, indented by depth; showing nodes only. A
control a user can act on (button, check box, switch, text field one can write in, slider,
list item, spin button) without a name is marked "UNNAMED", and the script then ends with
status 1.
"""
import sys

import pyatspi

ACTIONABLE = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_LINK,
}


def actionable(node, role):
    # A text is a control only where it can be written; one that only shows words is a label.
    if role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
        return node.getState().contains(pyatspi.STATE_EDITABLE)
    return role in ACTIONABLE


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def walk(node, depth, unnamed):
    for child in node:
        if child is None or not showing(child):
            continue
        role = child.getRole()
        name = child.name or ""
        mark = ""
        if actionable(child, role) and not name.strip():
            mark = "  UNNAMED"
            unnamed.append(child.getRoleName())
        print(f"{'  ' * depth}{child.getRoleName()} '{name}'{mark}")
        walk(child, depth + 1, unnamed)


def main():
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [app for app in desktop if app is not None and app.name in ("zorim", "Zorim")]
    if not apps:
        print("no running planner on the accessibility bus", file=sys.stderr)
        return 2
    unnamed = []
    for app in apps:
        print(f"application '{app.name}'")
        walk(app, 1, unnamed)
    print(f"{len(unnamed)} controls without a name")
    return 1 if unnamed else 0


if __name__ == "__main__":
    sys.exit(main())
