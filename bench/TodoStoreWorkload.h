#pragma once

#include "Data/RepeatModel.h"
#include "Data/TodoModel.h"

#include <QDate>
#include <QList>

// One way to a store of the benchmark to-dos (BenchmarkTodos): through the providers, or
// by raw SQLite statements. Every call does its work completely before it returns.
class TodoStoreWorkload
{
public:
    virtual ~TodoStoreWorkload() = default;

    int todayCount() const { return m_todayCount; }

    // How many to-dos were read.
    virtual qsizetype readDay(QDate day) = 0;
    virtual qsizetype readSomeday() = 0;
    // Each one saving transaction.
    virtual void create(const TodoModel& model) = 0;
    virtual void update(const TodoModel& model) = 0;
    // The to-do at the top of a day's list (given as stored) goes to its end.
    virtual void moveTopToEnd(const QList<TodoModel>& day) = 0;
    // The to-do `from`, at the top of its list, goes to the top of the list of `to`'s type
    // (and day) with `to`'s values.
    virtual void moveToTop(const TodoModel& from, const TodoModel& to) = 0;

    // Each one transaction. New to-dos, each at the top of its day (days after each other);
    // then the same to-dos taken out again, each day closed up.
    virtual void createSeries(const QList<TodoModel>& series) = 0;
    virtual void deleteSeries(const QList<TodoModel>& series) = 0;
    // Each one transaction. Gives the stored origin (the today to-do whose id is the rule's)
    // the rule and writes its every-day series at the top of each day after the origin's
    // through the rule's end date, in place of every other to-do of the series; a rule of
    // kind none only takes the series out.
    virtual void writeRepeat(const RepeatModel& rule) = 0;
    // Deletes every to-do of the series, the origin included, closing up each day.
    virtual void deleteRepeatSeries(const QUuid& ruleId) = 0;

    // How many write transactions the store has committed so far.
    virtual qint64 committedTransactions() = 0;

protected:
    explicit TodoStoreWorkload(int todayCount)
        : m_todayCount(todayCount)
    {
    }

private:
    const int m_todayCount;
};
