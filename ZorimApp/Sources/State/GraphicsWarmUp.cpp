#include "GraphicsWarmUp.h"

#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSGRendererInterface>

GraphicsWarmUp::GraphicsWarmUp()
{
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return;
    // Made and destroyed on its thread: the driver stays loaded for the window's context.
    m_thread = std::thread([] {
        QOpenGLContext context;
        context.create();
    });
}

GraphicsWarmUp::~GraphicsWarmUp()
{
    if (m_thread.joinable())
        m_thread.join();
}
