#include "Common/Clock.h"
#include "Data/SomedayTodoProvider.h"
#include "Data/TodayTodoProvider.h"
#include "StoredTodos.h"
#include "TemporaryHome.h"
#include "TodoPageFixture.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// Every test file gets `page`, the root state's members over a fresh installation, on a
// day pinned to 5 March 2026; the shared providers work on an empty store of their own,
// which `stored` reads back afresh.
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
        m_store = std::make_unique<TodoStoreFixture>(m_home.path());
        TodayTodoProvider::shared().configure(m_store->newContext(), nullptr);
        SomedayTodoProvider::shared().configure(m_store->newContext(), nullptr);
        engine->rootContext()->setContextProperty(QStringLiteral("stored"), new StoredTodos(*m_store, engine));
    }

private:
    TemporaryHome m_home;
    std::unique_ptr<TodoStoreFixture> m_store;
};

QUICK_TEST_MAIN_WITH_SETUP(TodoViewsQuickTests, TodoViewsSetup)

#include "TodoViewsQuickTests.moc"
