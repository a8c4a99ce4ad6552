#include "PhoneScreen.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QQuickItem>
#include <QTest>

PhoneScreen::PhoneScreen(QQuickItem* item)
{
    m_window.setColor(Qt::white);
    m_window.resize(390, 844);
    item->setParentItem(m_window.contentItem());
    m_window.show();
    m_exposed = QTest::qWaitForWindowExposed(&m_window);
}

QImage PhoneScreen::shoot(const QString& folder, const QString& name)
{
    return save(m_window.grabWindow(), folder, name);
}

QImage PhoneScreen::shootWhen(const QString& folder, const QString& name,
                              const std::function<bool(const QImage&)>& shows, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QImage image = m_window.grabWindow();
    while (!shows(image) && !deadline.hasExpired()) {
        QTest::qWait(100);
        image = m_window.grabWindow();
    }
    return save(image, folder, name);
}

QImage PhoneScreen::save(const QImage& image, const QString& folder, const QString& name)
{
    QDir().mkpath(folder);
    if (!image.save(QDir(folder).filePath(name + QStringLiteral(".png"))))
        qWarning() << "cannot save the screenshot" << name << "in" << folder;
    return image;
}

bool PhoneScreen::isNear(const QColor& found, const QColor& expected, int tolerance)
{
    return qAbs(found.red() - expected.red()) <= tolerance && qAbs(found.green() - expected.green()) <= tolerance
        && qAbs(found.blue() - expected.blue()) <= tolerance;
}
