#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The shapes of the template images: each SVG read once and its shape drawn once a size for
// every item that shows it, so that a page of cells does not parse and draw its artwork once a
// cell. A shape is the artwork's coverage alone; each item tints it in its own colour. Called on
// the GUI thread and on render threads; read again after the resources' root changed.
class TemplateShapes
{
public:
    TemplateShapes() = delete;

    // The SVG's own size; empty for a file that is no SVG the renderer reads.
    static QSize defaultSize(const QString& file);
    // The artwork at that size in pixels, transparent around its shape; a null image for a
    // file that is no SVG the renderer reads, or an empty size.
    static QImage shape(const QString& file, QSize pixels);
};
