#include "Common/Clock.h"
#include "TemporaryHome.h"
#include "TodoPageFixture.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// Every test file gets `page`, the root state's members over a fresh installation, on a
// day pinned to 5 March 2026.
class TodoViewsSetup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        Clock::pin(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        auto* page = new TodoPageFixture(engine);
        page->calendarControl()->changeSelectedDate(Clock::now());
        engine->rootContext()->setContextProperty(QStringLiteral("page"), page);
    }

private:
    TemporaryHome m_home;
};

QUICK_TEST_MAIN_WITH_SETUP(TodoViewsQuickTests, TodoViewsSetup)

#include "TodoViewsQuickTests.moc"
