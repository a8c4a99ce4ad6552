#include "TodoStoreFixture.h"
#include "TodoPageFixture.h"

#include "Common/Clock.h"
#include "Data/TodayTodoProvider.h"

#include <QDateTime>
#include <QHash>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>
#include <memory>

// A store of dated to-dos for one test at a time, under the shared provider the timeline
// reads, and the to-dos as the disk holds them.
class TimelineStore : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // An empty store, with "now" at that moment.
    Q_INVOKABLE void reset(const QDateTime& now)
    {
        Clock::pin(now);
        m_folder = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<TodoStoreFixture>(m_folder->path());
        TodayTodoProvider::shared().configure(m_store->newContext(), nullptr);
        m_nextIndex.clear();
    }

    // A to-do at the end of its day.
    Q_INVOKABLE void seed(const QString& text, const QDateTime& date, bool completed = false)
    {
        const qint64 index = m_nextIndex[date.date()]++;
        m_store->insert(
            QStringLiteral("TodayTodo"),
            {{"id", QUuid::createUuid()}, {"todo", text}, {"index", index}, {"date", date}, {"completed", completed}});
    }

    // Deletes every dated to-do behind the app's back, as another device's deletes arrive.
    Q_INVOKABLE void removeAll() { m_store->removeAll(QStringLiteral("TodayTodo")); }

    // `perDay` to-dos on each of `days` days from `first` on, in one save.
    Q_INVOKABLE void seedDays(const QDateTime& first, int days, int perDay)
    {
        const auto context = m_store->newContext();
        context->performAndWait([&] {
            for (int day = 0; day < days; ++day) {
                const QDateTime date = first.addDays(day);
                for (int number = 0; number < perDay; ++number) {
                    const auto object = context->insertNewObject(QStringLiteral("TodayTodo"));
                    object->setValue(QStringLiteral("id"), QUuid::createUuid());
                    object->setValue(QStringLiteral("todo"), QStringLiteral("day %1 to-do %2").arg(day).arg(number));
                    object->setValue(QStringLiteral("index"), m_nextIndex[date.date()]++);
                    object->setValue(QStringLiteral("date"), date);
                    object->setValue(QStringLiteral("completed"), false);
                }
            }
            context->save();
        });
    }

    // Every stored dated to-do as {todo, completed}, by index.
    Q_INVOKABLE QVariantList stored() const
    {
        TodayTodoProvider reader;
        reader.configure(m_store->newContext(), nullptr);
        QVariantList rows;
        for (const TodoModel& todo : QCoro::waitFor(reader.readAll()))
            rows.append(
                QVariantMap{{QStringLiteral("todo"), todo.todo}, {QStringLiteral("completed"), todo.completed}});
        return rows;
    }

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<TodoStoreFixture> m_store;
    QHash<QDate, qint64> m_nextIndex;
};

// Every test file gets `page`, the root state's bus with a record of what reached it, and
// `timelineStore`.
class TimelineQuickSetup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("page"), new TodoPageFixture(engine));
        auto* store = new TimelineStore(engine);
        store->reset(QDateTime::currentDateTime());
        engine->rootContext()->setContextProperty(QStringLiteral("timelineStore"), store);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(TimelineQuickTests, TimelineQuickSetup)

#include "TimelineQuickTests.moc"
