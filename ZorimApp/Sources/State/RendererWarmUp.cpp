#include "RendererWarmUp.h"

#include <QQuickWindow>
#include <chrono>
#include <utility>

using namespace std::chrono_literals;

namespace {

// What the render thread has seen of the warm-up, read and written on that thread only.
struct RenderedSteps
{
    bool firstSwap = false;
    bool synced = false;
    bool drawn = false;
};

} // namespace

RendererWarmUp::RendererWarmUp(QQuickItem* parent)
    : QQuickItem(parent)
{
    setVisible(false);
    // A window shown draws its first frame well within this, even on a busy machine.
    m_patience.setSingleShot(true);
    m_patience.setInterval(3s);
    connect(&m_patience, &QTimer::timeout, this, &RendererWarmUp::end);
}

RendererWarmUp::~RendererWarmUp()
{
    unwatch();
}

void RendererWarmUp::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange || m_step == Step::done)
        return;
    unwatch();
    if (value.window)
        watch(value.window);
}

void RendererWarmUp::watch(QQuickWindow* window)
{
    // The window's signals come on the render thread, or on this one where the scene graph
    // draws here: each step is handed to this thread.
    auto steps = std::make_shared<RenderedSteps>();
    auto shown = m_shown;
    m_connections << connect(
        window, &QQuickWindow::afterSynchronizing, this,
        [this, steps, shown] {
            // This thread waits while a frame is synchronised, so a synchronisation that sees
            // the children shown takes them into its frame.
            if (*shown && !std::exchange(steps->synced, true))
                QMetaObject::invokeMethod(this, &RendererWarmUp::taken, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    m_connections << connect(
        window, &QQuickWindow::frameSwapped, this,
        [this, steps] {
            if (!std::exchange(steps->firstSwap, true))
                QMetaObject::invokeMethod(this, &RendererWarmUp::firstFrameDrawn, Qt::QueuedConnection);
            else if (steps->synced && !std::exchange(steps->drawn, true))
                QMetaObject::invokeMethod(this, &RendererWarmUp::end, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    m_patience.start();
}

void RendererWarmUp::unwatch()
{
    m_patience.stop();
    for (const QMetaObject::Connection& connection : std::exchange(m_connections, {}))
        disconnect(connection);
}

void RendererWarmUp::firstFrameDrawn()
{
    // Not in the first frame itself: this thread waits for that one to be drawn.
    if (m_step != Step::waiting)
        return;
    m_step = Step::shown;
    setVisible(true);
    *m_shown = true;
}

void RendererWarmUp::taken()
{
    if (m_step != Step::shown)
        return;
    m_step = Step::taken;
    emit isTakenChanged();
}

void RendererWarmUp::end()
{
    if (m_step == Step::done)
        return;
    const bool wasTaken = isTaken();
    m_step = Step::done;
    unwatch();
    setVisible(false);
    if (!wasTaken)
        emit isTakenChanged();
}
