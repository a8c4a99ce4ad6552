/*
 * Keeps one cache of parsed SVGs and their recently drawn images for the whole process, keyed by
 * file path. Both entry points hold its mutex while they look up, parse and draw, so two threads
 * never use the same renderer at once. Cache::artwork() hands out the entry and first empties the
 * cache if the resources' root has changed.
 */
#include "TemplateShapes.h"

#include "AppResources.h"

#include <QList>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>
#include <memory>
#include <unordered_map>
#include <utility>

namespace {

struct Artwork
{
    std::unique_ptr<QSvgRenderer> renderer;
    // The sizes drawn last, newest last: a file is shown at one or two.
    QList<std::pair<QSize, QImage>> shapes;
};

struct Cache
{
    QMutex mutex;
    quint64 rootRevision = 0;
    std::unordered_map<QString, Artwork> artworks;

    // The file's artwork, read on first use; the lock is held.
    Artwork& artwork(const QString& file)
    {
        // Clearing invalidates references handed out earlier, so a caller must not keep one after
        // it releases the lock.
        if (rootRevision != AppResources::rootRevision()) {
            artworks.clear();
            rootRevision = AppResources::rootRevision();
        }
        auto found = artworks.find(file);
        if (found == artworks.end()) {
            // A file that cannot be read gets an entry too, with an invalid renderer, so it is not
            // tried again until the root changes.
            auto renderer = std::make_unique<QSvgRenderer>();
            if (file.endsWith(QLatin1String(".svg")))
                renderer->load(file);
            found = artworks.emplace(file, Artwork{std::move(renderer), {}}).first;
        }
        return found->second;
    }
};

Q_GLOBAL_STATIC(Cache, cache)

} // namespace

QSize TemplateShapes::defaultSize(const QString& file)
{
    QMutexLocker locker(&cache->mutex);
    const Artwork& artwork = cache->artwork(file);
    return artwork.renderer->isValid() ? artwork.renderer->defaultSize() : QSize(0, 0);
}

QImage TemplateShapes::shape(const QString& file, QSize pixels)
{
    if (pixels.isEmpty())
        return {};
    QMutexLocker locker(&cache->mutex);
    Artwork& artwork = cache->artwork(file);
    if (!artwork.renderer->isValid())
        return {};
    for (const auto& [size, shape] : std::as_const(artwork.shapes)) {
        if (size == pixels)
            return shape;
    }
    QImage shape(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, which would show wherever the artwork does not paint.
    shape.fill(Qt::transparent);
    QPainter painter(&shape);
    artwork.renderer->render(&painter);
    painter.end();
    // An item resized step by step leaves no trail of its sizes.
    constexpr qsizetype keptSizes = 4;
    // The size drawn longest ago goes first. A hit does not move its entry, so after sizes A, B, C
    // and D, drawing E drops A even if A was just used.
    if (artwork.shapes.size() == keptSizes)
        artwork.shapes.removeFirst();
    artwork.shapes.append({pixels, shape});
    return shape;
}
