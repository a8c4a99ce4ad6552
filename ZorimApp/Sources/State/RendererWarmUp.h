#pragma once

#include "ZorimAppExport.h"

#include <QList>
#include <QMetaObject>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <chrono>
#include <memory>

// What its children draw is drawn once, in the frame after the window's first, and then
// hidden. A software renderer pays for the first drawing of each kind of thing (its pipelines,
// glyph cache and buffers) more than for a whole screen after it; drawn so while the interface
// thread builds the next screen, that cost leaves the frame that first shows it. The children
// are meant to lie under an opaque cover of their own, so that nothing of them is seen.
class ZORIM_APP_EXPORT RendererWarmUp : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // The renderer has taken the frame that draws the children, and draws it on its own thread
    // from then on: the interface thread may go on with its own work. Also set when no frame
    // came in time (a window not shown), so that nothing waits for it for ever.
    Q_PROPERTY(bool isTaken READ isTaken NOTIFY isTakenChanged FINAL)

public:
    explicit RendererWarmUp(QQuickItem* parent = nullptr);
    ~RendererWarmUp() override;

    bool isTaken() const { return m_step == Step::taken || m_step == Step::done; }
    // How long it waits for the window's frames before it ends unseen; counted from its
    // coming into a window.
    void setPatience(std::chrono::milliseconds patience) { m_patience.setInterval(patience); }

signals:
    void isTakenChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void watch(QQuickWindow* window);
    void unwatch();
    void firstFrameDrawn();
    void taken();
    void end();

    enum class Step { waiting, shown, taken, done };
    Step m_step = Step::waiting;
    // Read on the render thread: set once the children are shown, so that a synchronisation
    // that sees it takes them into its frame.
    std::shared_ptr<std::atomic<bool>> m_shown = std::make_shared<std::atomic<bool>>(false);
    QList<QMetaObject::Connection> m_connections;
    QTimer m_patience;
};
