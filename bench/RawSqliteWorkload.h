#pragma once

#include "RawSqlite.h"
#include "TodoStoreWorkload.h"

#include <QTemporaryDir>
#include <memory>

// The same work by hand: one SQLite connection with the store's journal settings (WAL,
// full sync), a table per list with indexed date and id columns, statements prepared
// once, rows read into plain values.
class RawSqliteWorkload : public TodoStoreWorkload
{
public:
    // A store of the benchmark's to-dos (BenchmarkTodos).
    explicit RawSqliteWorkload(int todayCount);
    // A store of the given to-dos, inserted in one transaction.
    RawSqliteWorkload(const QList<TodoModel>& today, const QList<TodoModel>& someday);
    ~RawSqliteWorkload() override;

    qsizetype readDay(QDate day) override;
    qsizetype readSomeday() override;
    // Every today to-do, in the order of the rows.
    qsizetype readAllToday();
    void create(const TodoModel& model) override;
    void update(const TodoModel& model) override;
    void moveTopToEnd(const QList<TodoModel>& day) override;
    void moveToTop(const TodoModel& from, const TodoModel& to) override;
    // Each new to-do's day shifted down with one statement, then the to-do inserted.
    void createSeries(const QList<TodoModel>& series) override;
    void deleteSeries(const QList<TodoModel>& series) override;
    // The series found by the rule's id in the options' text, as the app finds it by the
    // options' rule; each deleted to-do's day closed up with one statement.
    void writeRepeat(const RepeatModel& rule) override;
    void deleteRepeatSeries(const QUuid& ruleId) override;
    qint64 committedTransactions() override { return m_commits; }

private:
    struct Statements;

    void fill(const QList<TodoModel>& today, const QList<TodoModel>& someday);
    qsizetype readRows(RawStatement& statement);
    void insert(RawStatement& statement, const TodoModel& model);
    static void bindEdit(RawStatement& statement, const TodoModel& model, int first);
    // Adds step to the index of each to-do of the model's list from the index on.
    void shift(const TodoModel& listOf, qint64 fromIndex, qint64 step);
    // Within a transaction: every to-do whose options name the rule's id, but `sparing`.
    void deleteSeriesRows(const QUuid& ruleId, const std::optional<QUuid>& sparing);

    QTemporaryDir m_folder;
    RawConnection m_connection;
    std::unique_ptr<Statements> m_statements;
    qint64 m_commits = 0;
};
