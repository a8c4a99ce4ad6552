#include "../../State/StateTestSupport.h"
#include "../Home/RecordingCoreData.h"
#include "State/ZorimState.h"
#include "ZorimUserDefaults.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>
#include <memory>

// What the settings screen's tests see besides the screen: a root state of their own, a
// loaded store in a temporary home with one open someday to-do, the stored settings and the
// centre's pending briefs.
class SettingTestSupport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* zorimState READ zorimState CONSTANT)
    Q_PROPERTY(QObject* coreData READ coreData CONSTANT)
    Q_PROPERTY(int reloadCount READ reloadCount)

public:
    SettingTestSupport()
    {
        Platform::UserNotificationCenter::current().setClock([] { return QDateTime(QDate(2000, 1, 1), QTime()); });
        m_coreData.load({});
        TodayTodoProvider::shared().configure(m_coreData.backgroundContext(), nullptr);
        SomedayTodoProvider::shared().configure(m_coreData.backgroundContext(), nullptr);
        TodoModel someday;
        someday.id = QUuid::createUuid();
        someday.type = TodoModel::TodoType::someday;
        someday.todo = QStringLiteral("open someday");
        QCoro::waitFor(SomedayTodoProvider::shared().createTodo(someday));
    }

    QObject* zorimState() { return &m_state; }
    QObject* coreData() { return &m_coreData; }
    int reloadCount() const { return m_coreData.cloudSyncAtReload.size(); }

    Q_INVOKABLE bool storedSetting(const QString& key) const
    {
        return Platform::Defaults::suite(ZorimUserDefaults::appGroupIdentidier())->value<bool>(key).value_or(true);
    }
    Q_INVOKABLE void storeSetting(const QString& key, bool value)
    {
        Platform::Defaults::suite(ZorimUserDefaults::appGroupIdentidier())->setObject(key, value);
    }
    // Once every read a brief started is over.
    Q_INVOKABLE int pendingBriefCount() const
    {
        QCoro::waitFor(TodayTodoProvider::shared().readAll());
        QCoro::waitFor(SomedayTodoProvider::shared().readTodo());
        int count = 0;
        for (const auto& request : pendingOf(Platform::UserNotificationCenter::current()))
            count += request.identifier.startsWith(QStringLiteral("Breif_"));
        return count;
    }

private:
    TemporaryHome m_home;
    RecordingCoreData m_coreData;
    ZorimState m_state{nullptr};
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        m_support = std::make_unique<SettingTestSupport>();
        engine->rootContext()->setContextProperty(QStringLiteral("testSupport"), m_support.get());
    }

private:
    std::unique_ptr<SettingTestSupport> m_support;
};

QUICK_TEST_MAIN_WITH_SETUP(SettingQuickTests, Setup)
#include "SettingQuickTests.moc"
