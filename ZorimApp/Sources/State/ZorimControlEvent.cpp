#include "ZorimControlEvent.h"

ZorimControlEvent ZorimControlEvent::updateTodo(const TodoModel& todo)
{
    ZorimControlEvent event(Kind::updateTodo);
    event.m_todo = todo;
    return event;
}

ZorimControlEvent ZorimControlEvent::isWritingMode(const std::optional<TodoModel>& forTodo, bool isWrite)
{
    ZorimControlEvent event(Kind::isWritingMode);
    event.m_todo = forTodo;
    event.m_isWrite = isWrite;
    return event;
}

ZorimControlEvent ZorimControlEvent::repeatEndDate(const QDateTime& date)
{
    ZorimControlEvent event(Kind::repeatEndDate);
    event.m_date = date;
    return event;
}
