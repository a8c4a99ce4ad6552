#pragma once

#include "Data/TodoModel.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QObject>
#include <optional>

// An announcement on the bus (ZorimControl::Event): what happened to the to-dos.
class ZORIM_APP_EXPORT ZorimControlEvent
{
    Q_GADGET
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(bool isWrite READ isWrite CONSTANT)

public:
    enum class Kind {
        updateTodo,
        isWritingMode,
        repeatEndDate,
        resetTodos,
        updateRepeat,
        deleteRepeat,
        todoComplete,
        reloadCalendar,
    };
    Q_ENUM(Kind)

    static ZorimControlEvent updateTodo(const TodoModel& todo);
    // `forTodo` is the row being edited; none for the new-to-do writer or a tap outside.
    static ZorimControlEvent isWritingMode(const std::optional<TodoModel>& forTodo, bool isWrite);
    static ZorimControlEvent repeatEndDate(const QDateTime& date);
    static ZorimControlEvent resetTodos() { return ZorimControlEvent(Kind::resetTodos); }
    static ZorimControlEvent updateRepeat() { return ZorimControlEvent(Kind::updateRepeat); }
    static ZorimControlEvent deleteRepeat() { return ZorimControlEvent(Kind::deleteRepeat); }
    static ZorimControlEvent todoComplete() { return ZorimControlEvent(Kind::todoComplete); }
    static ZorimControlEvent reloadCalendar() { return ZorimControlEvent(Kind::reloadCalendar); }

    Kind kind() const { return m_kind; }
    // The to-do of `updateTodo`, or the row of `isWritingMode` when there is one.
    const std::optional<TodoModel>& todo() const { return m_todo; }
    // The flag of `isWritingMode`; false for the other cases.
    bool isWrite() const { return m_isWrite; }
    // The end date of `repeatEndDate`.
    const std::optional<QDateTime>& date() const { return m_date; }

private:
    explicit ZorimControlEvent(Kind kind)
        : m_kind(kind)
    {
    }

    Kind m_kind;
    std::optional<TodoModel> m_todo;
    bool m_isWrite = false;
    std::optional<QDateTime> m_date;
};
