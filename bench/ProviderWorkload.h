#pragma once

#include "BenchmarkTodos.h"
#include "TodoStoreWorkload.h"

#include "Data/RepeatModel.h"
#include "Data/SomedayTodoProvider.h"
#include "Data/TodayTodoProvider.h"
#include "Data/TodoUseCase.h"

#include <QTemporaryDir>
#include <memory>

class RepeatSettingUseCase;
class ZorimCoreData;

namespace Platform {
class ManagedObjectContext;
} // namespace Platform

// The app's own way: the store as the app loads it with its default settings (history
// tracking and the cloud mirror on) in a temporary ZORIM_HOME, filled once, read through
// a today and a someday provider on background contexts of their own, and written
// through a to-do use case over them, as the screens write. No watch is linked.
class ProviderWorkload : public TodoStoreWorkload
{
public:
    explicit ProviderWorkload(int todayCount, int somedayCount = BenchmarkTodos::somedayCount);
    ~ProviderWorkload() override;

    qsizetype readDay(QDate day) override;
    qsizetype readSomeday() override;
    void create(const TodoModel& model) override;
    void update(const TodoModel& model) override;
    void moveTopToEnd(const QList<TodoModel>& day) override;
    void moveToTop(const TodoModel& from, const TodoModel& to) override;
    // The to-do goes to that place of its list.
    void move(const TodoModel& todo, qint64 place);
    qint64 committedTransactions() override;
    // A hop onto the today provider's context and back with no work: what every call through
    // a provider costs before its own.
    void hop();

    // The days read together, then one create step each, through the use case.
    void createSeries(const QList<TodoModel>& series) override;
    // The least the same writes can cost through the store: one hop onto the context,
    // one fetch of the days, every index shifted, the to-dos inserted, one save.
    void createSeriesInOneHop(const QList<TodoModel>& series);
    // Through the use case.
    void deleteSeries(const QList<TodoModel>& series) override;
    // Through the repeat setting's use case and the series deletion of the to-do use case.
    void writeRepeat(const RepeatModel& rule) override;
    void deleteRepeatSeries(const QUuid& ruleId) override;
    // The least the same writes can cost through the store, where the series lies on the days
    // from the origin's through lastDay: one hop onto the context, one fetch of those days,
    // the origin given the rule (or deleted with its series), the series' old to-dos deleted,
    // the new ones inserted, those days numbered 0..n-1, one save.
    void writeRepeatInOneHop(const TodoModel& origin, const RepeatModel& rule, const QDateTime& lastDay);
    void deleteRepeatSeriesInOneHop(const TodoModel& origin, const QDateTime& lastDay);

    // The store's own change log once everything saved has gone to it: its length, and its
    // first line, which tells whether it was written anew.
    struct ChangeLog
    {
        qint64 bytes = 0;
        QByteArray firstLine;
    };
    ChangeLog exportedLog();

    // The screens' ways to the store, for benchmarks of a screen's own loads and writes.
    TodayTodoProvider& todayProvider() { return m_today; }
    TodoUseCase& todoUseCase() { return m_todos; }

private:
    void rewriteSeriesInOneHop(const TodoModel& origin, const std::optional<RepeatModel>& rule,
                               const QDateTime& lastDay);

    QTemporaryDir m_home;
    std::unique_ptr<ZorimCoreData> m_coreData;
    QString m_storePath;
    // The today provider's: the use case writes both lists through it.
    std::shared_ptr<Platform::ManagedObjectContext> m_context;
    TodayTodoProvider m_today;
    SomedayTodoProvider m_someday;
    TodoUseCase m_todos;
    std::unique_ptr<RepeatSettingUseCase> m_repeat;
};
