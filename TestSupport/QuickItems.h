#pragma once

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QUrl>

// The item named `name` at or under `item`, through the visual tree: what a Repeater builds
// has no object parent.
inline QQuickItem* findItem(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// The window of Main.qml, loaded by the engine as the app loads it, with the build's QML module
// at qmlFolder.
inline QQuickWindow* launchedWindow(QQmlApplicationEngine& engine, const QString& qmlFolder)
{
    engine.addImportPath(qmlFolder);
    engine.load(QUrl(QStringLiteral("qrc:/ZorimApp/Sources/State/Main.qml")));
    return engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
}
