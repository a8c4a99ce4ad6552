#include "ReadRect.h"

ReadRect::ReadRect(QObject* attachee)
    : QObject(attachee)
    , m_item(qobject_cast<QQuickItem*>(attachee))
{
    watchAncestors();
}

ReadRect* ReadRect::qmlAttachedProperties(QObject* object)
{
    return new ReadRect(object);
}

void ReadRect::setSpace(QQuickItem* space)
{
    if (m_space == space)
        return;
    m_space = space;
    emit spaceChanged();
    scheduleUpdate();
}

void ReadRect::watchAncestors()
{
    for (const auto& connection : std::as_const(m_ancestorConnections))
        disconnect(connection);
    m_ancestorConnections.clear();
    for (QQuickItem* item = m_item; item; item = item->parentItem()) {
        for (auto signal :
             {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged, &QQuickItem::heightChanged})
            m_ancestorConnections.append(connect(item, signal, this, &ReadRect::scheduleUpdate));
        // A new parent anywhere above changes the chain to watch.
        m_ancestorConnections.append(connect(item, &QQuickItem::parentChanged, this, [this] { watchAncestors(); }));
    }
    scheduleUpdate();
}

void ReadRect::scheduleUpdate()
{
    if (m_updateScheduled)
        return;
    m_updateScheduled = true;
    QMetaObject::invokeMethod(this, &ReadRect::update, Qt::QueuedConnection);
}

void ReadRect::update()
{
    m_updateScheduled = false;
    if (!m_item)
        return;
    const QRectF bounds(0, 0, m_item->width(), m_item->height());
    const QRectF frame = m_space ? m_item->mapRectToItem(m_space, bounds) : m_item->mapRectToScene(bounds);
    if (m_reported && frame == m_rect)
        return;
    m_reported = true;
    m_rect = frame;
    emit rectChanged(m_rect);
}
