/*
 * Resolves an image name to an SVG path and paints that artwork in one colour. setName() fixes the
 * path and the implicit size, and paint() later works from that path and the current colour. Both
 * setters ignore an unchanged value and otherwise request a repaint.
 */
#include "TemplateImage.h"

#include "AppResources.h"
#include "TemplateShapes.h"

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
    // Files are opened by path, not by URL: qrc:/a/b.svg becomes :/a/b.svg.
    const QString file = url.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + url.path() : url.toLocalFile();
    m_file = file.endsWith(QLatin1String(".svg")) ? file : QString();
    const QSize size = TemplateShapes::defaultSize(m_file);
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
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // The size is in device pixels: 24 x 24 at a ratio of 2 asks for 48 x 48. The image shares its
    // pixels with the cached one until the painter below detaches it, so the cache keeps the
    // untinted shape.
    QImage tinted = TemplateShapes::shape(m_file, (size() * scale).toSize());
    if (tinted.isNull())
        return;
    // The colour takes the shape's coverage, whatever colours the artwork has.
    QPainter tintPainter(&tinted);
    tintPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tintPainter.fillRect(tinted.rect(), m_fillColor);
    tintPainter.end();
    painter->drawImage(boundingRect(), tinted);
}
