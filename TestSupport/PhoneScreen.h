#pragma once

#include <QColor>
#include <QImage>
#include <QQuickWindow>
#include <QString>

class QQuickItem;

// Shows one item on a white, phone-sized window offscreen, for screenshot tests.
class PhoneScreen
{
public:
    // Takes the item into the window and shows it; check isExposed() before grabbing.
    explicit PhoneScreen(QQuickItem* item);

    bool isExposed() const { return m_exposed; }

    // Grabs what the window shows and saves it as "<folder>/<name>.png".
    QImage shoot(const QString& folder, const QString& name);

    // Whether two colours match within what the software renderer's blending changes.
    static bool isNear(const QColor& found, const QColor& expected, int tolerance = 3);

private:
    QQuickWindow m_window;
    bool m_exposed = false;
};
