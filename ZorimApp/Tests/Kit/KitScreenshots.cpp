#include "Common/ContentLanguage.h"

#include <QDir>
#include "PhoneScreen.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

struct Point
{
    int x;
    int y;
    QColor colour;
};
Q_DECLARE_METATYPE(Point)

// Renders each overlay of the kit over a phone-sized screen and keeps the picture in
// KIT_SHOTS_DIR, checking a few points of it.
class KitScreenshots : public QObject
{
    Q_OBJECT

private slots:
    // One engine for every scene, as in the application.
    void initTestCase() { m_engine.addImportPath(QStringLiteral(ZORIM_QML_DIR)); }

    void shots_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QList<Point>>("points");

        QTest::newRow("bottomSheet") << QStringLiteral("ko") << QStringLiteral("bottomSheet")
                                     << QList<Point>{{195, 800, Qt::white}, {5, 5, QColor(102, 102, 102)}};
        QTest::newRow("popup") << QStringLiteral("ko") << QStringLiteral("popup")
                               << QList<Point>{{40, 422, Qt::white},
                                               {5, 5, QColor(122, 122, 122)},
                                               {26, 422, QColor(122, 122, 122)}};
        QTest::newRow("messageToast") << QStringLiteral("ko") << QStringLiteral("messageToast")
                                      << QList<Point>{{195, 826, QColor(246, 97, 97)}};
        QTest::newRow("imageToast") << QStringLiteral("en") << QStringLiteral("imageToast")
                                    << QList<Point>{{195, 826, QColor(246, 97, 97)}};
        // The congratulation is picked at random and its badge animates, so where the toast's
        // parts fall differs from shot to shot: these pictures are for looking at.
        QTest::newRow("completeTodayTodoToast")
            << QStringLiteral("ko") << QStringLiteral("completeTodayTodoToast") << QList<Point>{};
        QTest::newRow("completeTodayTodoToastEnglish")
            << QStringLiteral("en") << QStringLiteral("completeTodayTodoToast") << QList<Point>{};
    }

    void shots()
    {
        QFETCH(QString, language);
        QFETCH(QString, scene);
        QFETCH(QList<Point>, points);
        PreferredLanguages::override(QStringList{language});
        // Also when a check fails, so that no later row inherits the language.
        const auto restoreLanguage = qScopeGuard([] { PreferredLanguages::override(std::nullopt); });

        QQmlComponent component(&m_engine);
        component.loadUrl(QUrl::fromLocalFile(QStringLiteral(KIT_SHOTS_SCENES "/%1.qml").arg(scene)));
        QScopedPointer<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));

        PhoneScreen screen(qobject_cast<QQuickItem*>(object.get()));
        QVERIFY(screen.isExposed());
        // Past the presentation spring and the congratulation's animation.
        QTest::qWait(1800);

        const QImage image = screen.shoot(QStringLiteral(KIT_SHOTS_DIR), QString::fromLatin1(QTest::currentDataTag()));
        for (const Point& point : points) {
            const QColor found = image.pixelColor(point.x, point.y);
            QVERIFY2(PhoneScreen::isNear(found, point.colour),
                     qPrintable(QStringLiteral("(%1, %2) is %3").arg(point.x).arg(point.y).arg(found.name())));
        }
    }

private:
    QQmlEngine m_engine;
};

QTEST_MAIN(KitScreenshots)
#include "KitScreenshots.moc"
