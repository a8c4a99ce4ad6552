#pragma once

#include "TodoFields.h"
#include "TodoModel.h"
#include "ZorimAppExport.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QUuid>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace Platform {
class ManagedObjectContext;
class Predicate;
} // namespace Platform

class TodoManagedObject;

// The to-do lists of one store context, changed together and saved as one transaction
// (see TodoProvider::batch), so that an operation reaches the disk whole or not at all.
// Each list is read from the store when first asked for, within the batch's turn on the
// context's queue, so it is never older than the store; every list the batch changes is
// stored numbered 0, 1, 2, ... in its order, and a write changes only the fields it names.
class ZORIM_APP_EXPORT TodoBatch
{
public:
    // One list in order: a day's to-dos or the someday list.
    class ZORIM_APP_EXPORT List
    {
    public:
        TodoModel::TodoType type() const { return m_type; }
        qsizetype size() const { return m_objects.size(); }
        // None for a stored row that cannot be read as a to-do; it keeps its place.
        std::optional<TodoModel> at(qsizetype position) const;
        std::optional<qsizetype> position(const QUuid& id) const;
        QList<TodoModel> todos() const;

    private:
        friend class TodoBatch;
        List(TodoModel::TodoType type, QList<std::shared_ptr<TodoManagedObject>> objects);

        TodoModel::TodoType m_type;
        QList<std::shared_ptr<TodoManagedObject>> m_objects;
        bool m_changed = false;
    };

    struct Place
    {
        List* list;
        qsizetype position;
    };

    // The calendar day of a stored today to-do's list (see TodoDay); the invalid date for none.
    static QDate dayOf(const TodoManagedObject& object);

    explicit TodoBatch(Platform::ManagedObjectContext& context);
    TodoBatch(const TodoBatch&) = delete;
    TodoBatch& operator=(const TodoBatch&) = delete;

    List& somedayList();
    // The to-dos of a local calendar day; the invalid date stands for to-dos without a date.
    List& todayList(QDate day);
    // Reads every day of [first, end) that is not read yet with one fetch, and returns those
    // days in order.
    QList<QDate> readDays(QDate first, QDate end);
    // Finds the today to-dos the candidates predicate matches (a cheap filter in the store),
    // reads the lists of their days not read yet, and gives those of the candidates that pass
    // the test, day by day in index order.
    QList<TodoModel> todayTodosWhere(const Platform::Predicate& candidates,
                                     const std::function<bool(const TodoModel&)>& test);
    // The list a record belongs in: the someday list, or the list of its date's day.
    List& listFor(const TodoModel& todo);
    // Where the to-do with this id stands in the lists of that type.
    std::optional<Place> find(TodoModel::TodoType type, const QUuid& id);
    // Where the to-do stands in the lists of its type, looked for first on its own date's day,
    // where a caller's copy of a today to-do most often still finds it.
    std::optional<Place> find(const TodoModel& todo);

    // Positions are clamped to the list.
    void insert(List& list, qsizetype position, const TodoModel& todo);
    void move(List& list, qsizetype from, qsizetype to);
    // Never the date: a to-do changes its day by a transfer.
    void update(const Place& place, const TodoModel& values, TodoFields fields);
    void remove(const Place& place);
    // The options' bytes as stored, also when they cannot be read; none when the row has none.
    std::optional<QByteArray> storedOptions(const Place& place) const;
    // Stores the options' bytes as given, for a write that keeps elements it cannot read.
    void setStoredOptions(const Place& place, const QByteArray& options);
    // Takes the to-do out of its list into target at a position, with the fields of values
    // applied. Into the other kind of list it becomes an object of that entity carrying
    // every stored value, options included as stored.
    void transfer(const Place& from, List& target, qsizetype position, const TodoModel& values, TodoFields fields);

    struct ChangedLists
    {
        bool today = false;
        bool someday = false;
    };
    // Gives every to-do of a changed list its position as index, writing only indexes that
    // differ, and says which kinds of list changed.
    ChangedLists numberChangedLists();

private:
    List readList(TodoModel::TodoType type, std::optional<QDate> day);

    Platform::ManagedObjectContext& m_context;
    std::optional<List> m_someday;
    // A map keeps each list where it is while others are added.
    std::map<QDate, List> m_days;
};
