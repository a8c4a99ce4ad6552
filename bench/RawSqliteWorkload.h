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
    explicit RawSqliteWorkload(int todayCount);
    ~RawSqliteWorkload() override;

    qsizetype readDay(QDate day) override;
    qsizetype readSomeday() override;
    // Every today to-do, in the order of the rows.
    qsizetype readAllToday();
    void create(const TodoModel& model) override;
    void update(const TodoModel& model) override;
    void moveTopToEnd(const QList<TodoModel>& day) override;
    void moveToTop(const TodoModel& from, const TodoModel& to) override;
    // The series found by the rule's id in the options' text, as the app finds it by the
    // options' rule; each deleted to-do's day closed up with one statement.
    void writeRepeat(const RepeatModel& rule) override;
    void deleteRepeatSeries(const QUuid& ruleId) override;
    qint64 committedTransactions() override { return m_commits; }

private:
    struct Statements;

    void fill();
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
