#include "TemplateImage.h"

#include "AppResources.h"

#include <QPainter>
#include <QQuickWindow>

TemplateImage::TemplateImage(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
}

void TemplateImage::setName(const QString& name)
{
    if (m_name == name)
        return;
    m_name = name;
    const QUrl url = AppResources::imageUrl(name);
    const QString file = url.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + url.path() : url.toLocalFile();
    m_renderer.load(file.endsWith(QLatin1String(".svg")) ? file : QString());
    m_shape = QImage();
    const QSize size = m_renderer.isValid() ? m_renderer.defaultSize() : QSize(0, 0);
    setImplicitSize(size.width(), size.height());
    emit nameChanged();
    update();
}

void TemplateImage::setFillColor(const QColor& color)
{
    if (m_fillColor == color)
        return;
    m_fillColor = color;
    emit fillColorChanged();
    update();
}

void TemplateImage::paint(QPainter* painter)
{
    if (!m_renderer.isValid())
        return;
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (size() * scale).toSize();
    if (pixels.isEmpty())
        return;
    if (m_shape.size() != pixels) {
        m_shape = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_shape.fill(Qt::transparent);
        QPainter shapePainter(&m_shape);
        m_renderer.render(&shapePainter);
    }
    // The colour takes the shape's coverage, whatever colours the artwork has.
    QImage tinted = m_shape;
    QPainter tintPainter(&tinted);
    tintPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tintPainter.fillRect(tinted.rect(), m_fillColor);
    tintPainter.end();
    painter->drawImage(boundingRect(), tinted);
}
