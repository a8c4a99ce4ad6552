#pragma once

#include "ZorimAppExport.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRectF>

// Reports an item's frame in a chosen coordinate space whenever that frame changes:
//     ReadRect.space: scrollView.contentItem   // none: the scene
//     ReadRect.onRectChanged: sheet.height = ReadRect.rect.height
// The space may be the item itself (its local space, changing only with its size).
// Moves of any ancestor count, so a scroll inside the space reports the new frame.
// Several changes in one pass report once, after the pass.
class ZORIM_APP_EXPORT ReadRect : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ReadRect is only available as an attached property.")
    QML_ATTACHED(ReadRect)
    Q_PROPERTY(QQuickItem* space READ space WRITE setSpace NOTIFY spaceChanged FINAL)
    Q_PROPERTY(QRectF rect READ rect NOTIFY rectChanged FINAL)

public:
    explicit ReadRect(QObject* attachee);

    static ReadRect* qmlAttachedProperties(QObject* object);

    QQuickItem* space() const { return m_space; }
    void setSpace(QQuickItem* space);
    QRectF rect() const { return m_rect; }

signals:
    void spaceChanged();
    void rectChanged(QRectF rect);

private:
    void watchAncestors();
    void scheduleUpdate();
    void update();

    QPointer<QQuickItem> m_item;
    QPointer<QQuickItem> m_space;
    QRectF m_rect;
    bool m_reported = false;
    bool m_updateScheduled = false;
    QList<QMetaObject::Connection> m_ancestorConnections;
};
