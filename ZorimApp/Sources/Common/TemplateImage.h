#pragma once

#include "ZorimAppExport.h"

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// An image of the app's resources drawn as a template: its shape filled with one colour, at
// the image's own size unless sized otherwise. Tinted here, not by a shader effect, which the
// software renderer does not have; the shape is drawn once for every item of its size
// (TemplateShapes).
class ZORIM_APP_EXPORT TemplateImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // The name of an SVG among the resources' images.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged FINAL)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY fillColorChanged FINAL)

public:
    explicit TemplateImage(QQuickItem* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& color);

    // Called by the scene graph while the GUI thread waits.
    void paint(QPainter* painter) override;

signals:
    void nameChanged();
    void fillColorChanged();

private:
    QString m_name;
    QColor m_fillColor = Qt::black;
    // The SVG file of the name; empty for none.
    QString m_file;
};
