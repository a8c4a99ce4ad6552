#include "State/ZorimControl.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// Every test file gets `kitBus`, an event bus of its own run, for the modifiers that follow one.
class KitSetup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("kitBus"), new ZorimControl(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(KitQuickTests, KitSetup)
#include "KitQuickTests.moc"
