#include "State/RendererWarmUp.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <chrono>
#include <memory>

// The warm-up's children are drawn in one frame, after the first, and hidden again; what waits
// for the renderer to take them never waits for ever.
class RendererWarmUpTests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qmlRegisterType<RendererWarmUp>("WarmUpTest", 1, 0, "RendererWarmUp"); }

    void itsChildrenAreDrawnInOneFrameAfterTheFirst()
    {
        auto window = load("Window { width: 200; height: 200;"
                           " RendererWarmUp { anchors.fill: parent;"
                           "   Rectangle { width: 80; height: 40; radius: 20; color: 'tan' }"
                           "   Text { text: 'Milk' } } }");
        QVERIFY(window);
        auto* warmUp = qobject_cast<RendererWarmUp*>(window->contentItem()->childItems().value(0));
        QVERIFY(warmUp);
        // However slow the machine, the frames come before it would give up.
        warmUp->setPatience(std::chrono::minutes(5));

        // Whether the warm-up was shown as each frame was synchronised; the interface thread
        // waits meanwhile, so reading it there is safe.
        QList<bool> shownAtSyncs;
        connect(
            window.get(), &QQuickWindow::afterSynchronizing, this, [&] { shownAtSyncs.append(warmUp->isVisible()); },
            Qt::DirectConnection);
        qsizetype shownSyncsWhenTaken = -1;
        connect(warmUp, &RendererWarmUp::isTakenChanged, this, [&] { shownSyncsWhenTaken = shownAtSyncs.count(true); });
        window->show();

        QTRY_VERIFY_WITH_TIMEOUT(warmUp->isTaken(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!warmUp->isVisible(), 60000);
        QVERIFY(!shownAtSyncs.isEmpty());
        QCOMPARE(shownAtSyncs.first(), false);
        QVERIFY(shownSyncsWhenTaken >= 1);
        // Hidden once its frame is drawn: the frames after it no longer draw it.
        QTRY_COMPARE_WITH_TIMEOUT(shownAtSyncs.last(), false, 60000);
    }

    // A window that is never shown draws no frame: the warm-up gives up, hidden, and what
    // waits for it goes on.
    void aWindowNeverShownHoldsNothingBack()
    {
        auto window = load("Window { width: 200; height: 200;"
                           " RendererWarmUp { anchors.fill: parent; Text { text: 'Milk' } } }");
        QVERIFY(window);
        auto* warmUp = qobject_cast<RendererWarmUp*>(window->contentItem()->childItems().value(0));
        QVERIFY(warmUp);
        warmUp->setPatience(std::chrono::milliseconds(200));
        QVERIFY(!warmUp->isTaken());
        QTRY_VERIFY(warmUp->isTaken());
        QVERIFY(!warmUp->isVisible());
    }

private:
    std::unique_ptr<QQuickWindow> load(const QByteArray& qml)
    {
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport WarmUpTest\n" + qml, QUrl());
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
        if (!window)
            qWarning() << component.errors();
        return window;
    }

    QQmlEngine m_engine;
};

QTEST_MAIN(RendererWarmUpTests)
#include "RendererWarmUpTests.moc"
