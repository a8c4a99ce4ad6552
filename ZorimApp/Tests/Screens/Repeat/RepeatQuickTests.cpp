#include "HomeBusLog.h"

#include "Common/Clock.h"
#include "LocalTimeZone.h"
#include "State/ZorimControl.h"
#include "StateTestSupport.h"

#include <QCoroTask>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>
#include <memory>

// What the repeat screen's tests see besides the screen: a bus and what was sent on it, a
// loaded store for what confirm writes, and stored to-dos "R"
// dated Wednesday 15 May 2024 09:00 with a rule of the kind asked for.
class RepeatTestSupport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ZorimControl* control READ control CONSTANT)
    Q_PROPERTY(QStringList busLog READ busLog)

public:
    RepeatTestSupport() { Clock::pin(Platform::LocalTimeZone::at(QDate(2024, 5, 10), QTime(12, 0), false)); }
    ~RepeatTestSupport() override { Clock::unpin(); }

    ZorimControl* control() { return &m_control; }
    QStringList busLog() const { return m_log.entries; }
    Q_INVOKABLE void clearBusLog() { m_log.entries.clear(); }

    // "" for a to-do without rule, else "none", "everyday" or "custom" with the weekdays' raw values.
    Q_INVOKABLE QVariant todo(const QString& kind, const QList<int>& weekdays = {}) const
    {
        TodoModel todo{.id = QUuid::createUuid(),
                       .type = TodoModel::TodoType::today,
                       .index = 0,
                       .todo = "R",
                       .date = Platform::LocalTimeZone::at(QDate(2024, 5, 15), QTime(9, 0), false)};
        if (!kind.isEmpty()) {
            QList<WeekDay> days;
            for (const int raw : weekdays)
                days.append(*weekDayFromRawValue(raw));
            const RepeatModel::RepeatType type = kind == "everyday" ? RepeatModel::RepeatType::everyday()
                : kind == "custom"                                  ? RepeatModel::RepeatType::custom(days)
                                                                    : RepeatModel::RepeatType::none();
            todo.options = {TodoOption::repeat(RepeatModel(todo.id, type, todo.date))};
        }
        // Stored, so that what confirm writes lands.
        QCoro::waitFor(TodayTodoProvider::shared().createTodo(todo));
        return QVariant::fromValue(todo);
    }

private:
    LoadedStore m_store{LoadedStore::Mirroring::off};
    ZorimControl m_control;
    HomeBusLog m_log{m_control};
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        m_support = std::make_unique<RepeatTestSupport>();
        engine->rootContext()->setContextProperty(QStringLiteral("testSupport"), m_support.get());
    }
    // The store closes while the application still runs.
    void cleanupTestCase() { m_support.reset(); }

private:
    std::unique_ptr<RepeatTestSupport> m_support;
};

QUICK_TEST_MAIN_WITH_SETUP(RepeatQuickTests, Setup)
#include "RepeatQuickTests.moc"
