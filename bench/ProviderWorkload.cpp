#include "ProviderWorkload.h"
#include "BenchmarkStore.h"
#include "BenchmarkTodos.h"
#include "Finish.h"
#include "RawSqlite.h"

#include "Common/Date.h"
#include "Data/TodoBatch.h"
#include "Data/TodoDay.h"
#include "Data/TodoEntity.h"
#include "Data/TodoFetch.h"
#include "Data/TodoOptionList.h"
#include "Data/RepeatSettingUseCase.h"

#include "TodayTodo.h"
#include "TodoManagedObject.h"
#include "ZorimCoreData.h"

#include <QDirIterator>
#include <QFile>
#include <map>
#include <set>
#include <sqlite3.h>
#include <stdexcept>

ProviderWorkload::ProviderWorkload(int todayCount, int somedayCount)
    : TodoStoreWorkload(todayCount)
    , m_todos(m_today, m_someday)
{
    if (!m_home.isValid())
        throw std::runtime_error("no temporary folder for the store");
    // The store's place is read from the environment when the store object is made.
    qputenv("ZORIM_HOME", m_home.path().toUtf8());
    m_coreData = std::make_unique<ZorimCoreData>();
    bool loaded = false;
    m_coreData->setLogHandler([&loaded](const ZorimCoreData::LoadReport& report) {
        if (const auto* location = std::get_if<QString>(&report))
            loaded = !location->isEmpty();
    });
    m_coreData->load({});
    const auto descriptions = m_coreData->persistenceController().container()->persistentStoreDescriptions();
    if (!loaded || descriptions.isEmpty() || !descriptions.first().url())
        throw std::runtime_error("the store did not load");
    m_storePath = *descriptions.first().url();
    BenchmarkStore::fill(*m_coreData, todayCount, std::nullopt, somedayCount);
    m_context = m_coreData->backgroundContext();
    m_today.configure(m_context, nullptr);
    m_someday.configure(m_coreData->backgroundContext(), nullptr);
}

ProviderWorkload::~ProviderWorkload() = default;

qsizetype ProviderWorkload::readDay(QDate day)
{
    const QDateTime start = Date::startOfDay(day);
    return finish(m_today.readTodo(start, Date::startOfNextDay(start))).size();
}

void ProviderWorkload::hop()
{
    auto nothing = [] {};
    finish(m_context->run(std::move(nothing)));
}

qsizetype ProviderWorkload::readSomeday()
{
    return finish(m_someday.readTodo()).size();
}

void ProviderWorkload::create(const TodoModel& model)
{
    finish(m_today.createTodo(model));
}

void ProviderWorkload::update(const TodoModel& model)
{
    finish(m_today.updateTodo(model));
}

void ProviderWorkload::moveTopToEnd(const QList<TodoModel>& day)
{
    finish(m_todos.reorder(day.first(), day.size() - 1));
}

void ProviderWorkload::move(const TodoModel& todo, qint64 place)
{
    finish(m_todos.reorder(todo, place));
}

void ProviderWorkload::moveToTop(const TodoModel& from, const TodoModel& to)
{
    finish(m_todos.updateType(from, {0, to}, to.date.value_or(QDateTime())));
}

void ProviderWorkload::createSeries(const QList<TodoModel>& series)
{
    finish(m_todos.perform([&series](TodoBatch& batch) {
        batch.readDays(TodoDay::of(series.first()), TodoDay::of(series.last()).addDays(1));
        for (const TodoModel& todo : series)
            TodoUseCase::create(batch, todo);
    }));
}

void ProviderWorkload::createSeriesInOneHop(const QList<TodoModel>& series)
{
    auto work = [this, &series] {
        const auto days = TodoFetch::dayWindow(TodoDay::of(series.first()), TodoDay::of(series.last()).addDays(1));
        for (const auto& object : m_context->fetch<TodoManagedObject>(TodoFetch::sorted(TodayTodo::entityName, days)))
            object->setIndex(object->index() + 1);
        for (const TodoModel& todo : series)
            TodoEntity::make(*m_context->insertNewObject<TodoManagedObject>(TodayTodo::entityName), todo);
        m_context->save();
    };
    finish(m_context->run(std::move(work)));
}

void ProviderWorkload::deleteSeries(const QList<TodoModel>& series)
{
    finish(m_todos.perform([&series](TodoBatch& batch) {
        batch.readDays(TodoDay::of(series.first()), TodoDay::of(series.last()).addDays(1));
        for (const TodoModel& todo : series)
            TodoUseCase::deleteTodo(batch, todo);
    }));
}

void ProviderWorkload::writeRepeat(const RepeatModel& rule)
{
    if (!m_repeat) {
        // The use case shares the ordering it is given; this one lives as long as the workload.
        m_repeat =
            std::make_unique<RepeatSettingUseCase>(std::shared_ptr<TodoUseCase>(std::shared_ptr<void>(), &m_todos));
    }
    const bool written = rule.type.kind() == RepeatModel::RepeatType::Kind::none
        ? finish(m_repeat->createNoneRepeatTodo(rule))
        : finish(m_repeat->createEverydayTodo(rule));
    if (!written)
        throw std::runtime_error("the series' origin is not stored");
}

void ProviderWorkload::deleteRepeatSeries(const QUuid& ruleId)
{
    finish(m_todos.deleteSeries(ruleId));
}

void ProviderWorkload::writeRepeatInOneHop(const TodoModel& origin, const RepeatModel& rule, const QDateTime& lastDay)
{
    rewriteSeriesInOneHop(origin, rule, lastDay);
}

void ProviderWorkload::deleteRepeatSeriesInOneHop(const TodoModel& origin, const QDateTime& lastDay)
{
    rewriteSeriesInOneHop(origin, std::nullopt, lastDay);
}

void ProviderWorkload::rewriteSeriesInOneHop(const TodoModel& origin, const std::optional<RepeatModel>& rule,
                                             const QDateTime& lastDay)
{
    auto work = [&] {
        const QList<QDateTime> dates = rule && rule->endDate
            ? RepeatSettingUseCase::occurrenceDates(*origin.date, origin.timeZone, 1, *rule->endDate, allWeekDays())
            : QList<QDateTime>();
        const QByteArray options = rule ? TodoOptionList::encode({TodoOption::repeat(*rule)}) : QByteArray();
        const auto days = TodoFetch::dayWindow(TodoDay::of(origin), TodoDay::chosen(lastDay).addDays(1));
        std::map<QDate, QList<std::shared_ptr<TodoManagedObject>>> kept;
        for (auto& object : m_context->fetch<TodoManagedObject>(TodoFetch::sorted(TodayTodo::entityName, days))) {
            const auto stored = TodoEntity::toModel(*object);
            const auto storedRule = stored ? stored->repeatModel() : std::nullopt;
            const bool isOrigin = object->id() == origin.id;
            if (isOrigin ? !rule : storedRule && storedRule->id == origin.id) {
                m_context->deleteObject(object);
                continue;
            }
            if (isOrigin)
                object->setOptions(options);
            kept[TodoBatch::dayOf(*object)].append(std::move(object));
        }
        std::set<QDate> topTaken;
        for (const QDateTime& date : dates) {
            TodoModel occurrence = origin;
            occurrence.id = QUuid::createUuid();
            occurrence.index = 0;
            occurrence.date = date;
            occurrence.options = {TodoOption::repeat(*rule)};
            TodoEntity::make(*m_context->insertNewObject<TodoManagedObject>(TodayTodo::entityName), occurrence);
            topTaken.insert(TodoDay::of(date, origin.timeZone));
        }
        for (auto& [day, objects] : kept) {
            qint64 index = topTaken.contains(day) ? 1 : 0;
            for (const auto& object : objects) {
                if (object->index() != index)
                    object->setIndex(index);
                ++index;
            }
        }
        m_context->save();
    };
    finish(m_context->run(std::move(work)));
}

ProviderWorkload::ChangeLog ProviderWorkload::exportedLog()
{
    m_coreData->persistenceController().container()->persistentStoreCoordinator()->syncNow();
    // The only log in the cloud folder: no other installation writes one.
    QDirIterator logs(m_home.path(), {QStringLiteral("*.jsonl")}, QDir::Files, QDirIterator::Subdirectories);
    if (!logs.hasNext())
        return {};
    QFile log(logs.next());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return {log.size(), log.readLine()};
}

qint64 ProviderWorkload::committedTransactions()
{
    // Each saving transaction leaves one history transaction.
    RawConnection reader(m_storePath, SQLITE_OPEN_READONLY);
    return reader.number("SELECT IFNULL(MAX(Z_PK), 0) FROM Z_TRANSACTION");
}
