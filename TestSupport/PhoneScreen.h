#pragma once

#include <QColor>
#include <QImage>
#include <QQuickWindow>
#include <QString>

#include <functional>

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
    // As shoot(), once what the window shows passes `shows`, or after `timeoutMs` with the last
    // grab: on a busy machine a load or an animation can end well after its time.
    QImage shootWhen(const QString& folder, const QString& name, const std::function<bool(const QImage&)>& shows,
                     int timeoutMs = 30000);

    // Whether two colours match within what the software renderer's blending changes.
    static bool isNear(const QColor& found, const QColor& expected, int tolerance = 3);

private:
    static QImage save(const QImage& image, const QString& folder, const QString& name);

    QQuickWindow m_window;
    bool m_exposed = false;
};
