#include "Installation.h"

#include "BundleModel.h"
#include "Data/TodoDay.h"
#include "Data/TodoFetch.h"
#include "ManagedObjectContext.h"
#include "PersistenceController.h"
#include "PersistentStoreCoordinator.h"
#include "PinnedTimeZone.h"
#include "TodayTodo.h"

#include <QTest>

Installation::Installation(const QString& folder, QByteArray zone)
    : m_zone(std::move(zone))
{
    pinTimeZone(m_zone);
    m_controller = std::make_unique<PersistenceController>(QStringLiteral("Zorim"), folder, true, true,
                                                           bundleModel(QStringLiteral("Zorim")));
    m_controller->configure();
    m_controller->container()->loadPersistentStores(
        [](const Platform::PersistentStoreDescription&, const std::optional<Platform::ObjectStoreError>& error) {
            QVERIFY(!error);
        });
    coordinator()->holdImports(true);
    m_context = m_controller->container()->newBackgroundContext();
}

Installation::~Installation() = default;

void Installation::write(const std::function<void(TodoBatch&)>& work)
{
    pinTimeZone(m_zone);
    m_context->performAndWait([&] {
        TodoBatch batch(*m_context);
        work(batch);
        batch.numberChangedLists();
        m_context->save();
    });
}

QStringList Installation::list(QDate day)
{
    pinTimeZone(m_zone);
    QStringList read;
    m_context->performAndWait([&] {
        TodoBatch batch(*m_context);
        for (const TodoModel& todo : batch.todayList(day).todos())
            read.append(todo.todo + QLatin1Char(':') + QString::number(todo.index));
    });
    return read;
}

QStringList Installation::fetched(QDate day)
{
    pinTimeZone(m_zone);
    QStringList read;
    m_context->performAndWait([&] {
        const auto request = TodoFetch::sorted(TodayTodo::entityName, TodoFetch::dayWindow(day, day.addDays(1)));
        for (const TodoModel& todo : TodoFetch::records(*m_context, request))
            read.append(todo.todo + QLatin1Char(':') + QString::number(todo.index));
    });
    return read;
}

QDateTime Installation::startOf(QDate day)
{
    pinTimeZone(m_zone);
    return TodoDay::startOf(day, std::nullopt);
}

void Installation::sync()
{
    pinTimeZone(m_zone);
    coordinator()->syncNow();
}

Platform::PersistentStoreCoordinator* Installation::coordinator() const
{
    return m_controller->container()->persistentStoreCoordinator().get();
}

TodoModel todayTodo(const QString& text, const QDateTime& date)
{
    return TodoModel{.id = QUuid::createUuid(), .type = TodoModel::TodoType::today, .todo = text, .date = date};
}

QStringList numbered(const QStringList& titles)
{
    QStringList list;
    for (qsizetype position = 0; position < titles.size(); ++position)
        list.append(titles.at(position) + QLatin1Char(':') + QString::number(position));
    return list;
}
