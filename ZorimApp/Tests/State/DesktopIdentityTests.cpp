#include "Bundle.h"
#include "State/DesktopIdentity.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QTest>

// Docks and task switchers group the app's windows under its menu entry and show its icon.
class DesktopIdentityTests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Platform::Bundle::setMain(Platform::Bundle(QStringLiteral("com.zorim.planner.beta")));
        DesktopIdentity::apply();
    }

    void theWindowsBelongToTheMenuEntry()
    {
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("com.zorim.planner.beta"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Zorim"));
    }

    void everyWindowShowsTheIcon_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 32, 48, 64, 128, 256})
            QTest::addRow("%d px", size) << size;
    }
    void everyWindowShowsTheIcon()
    {
        QFETCH(int, size);
        const QImage icon = QGuiApplication::windowIcon().pixmap(size, size).toImage();
        QCOMPARE(icon.size(), QSize(size, size));
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        QVERIFY(qAlpha(icon.pixel(size / 2, size / 2)) > 0);
    }
};

QTEST_MAIN(DesktopIdentityTests)
#include "DesktopIdentityTests.moc"
