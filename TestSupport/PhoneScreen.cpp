#include "PhoneScreen.h"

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
    const QImage image = m_window.grabWindow();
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
