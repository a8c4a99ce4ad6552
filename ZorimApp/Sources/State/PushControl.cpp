#include "PushControl.h"

#include "CalendarControl.h"
#include "Common/Clock.h"
#include "Common/ZRLog.h"
#include "Data/AppError.h"
#include "Data/TodayTodoProvider.h"
#include "ZRNotification.h"

#include <QCoroTask>
#include <QPointer>

std::optional<QString> PushControl::receiveTodoId() const
{
    QMutexLocker lock(&m_received->mutex);
    return m_received->todoId;
}

void PushControl::setReceiveTodoId(const std::optional<QString>& identifier)
{
    QMutexLocker lock(&m_received->mutex);
    m_received->todoId = identifier;
}

namespace {

// The identifier of an opened to-do alarm, taken out of `received`; a brief's stays.
template<typename Received>
std::optional<QString> takeTodoId(Received& received)
{
    QMutexLocker lock(&received.mutex);
    if (!received.todoId || received.todoId->startsWith(ZRNotification::briefID))
        return std::nullopt;
    return std::exchange(received.todoId, std::nullopt);
}

} // namespace

void PushControl::updateDateIfNeeded(CalendarControl* calendarControl)
{
    [](std::shared_ptr<Received> received, QPointer<CalendarControl> calendar) -> QCoro::Task<> {
        const auto identifier = takeTodoId(*received);
        if (!identifier)
            co_return;
        QList<TodoModel> todos;
        try {
            auto reading = AppError::passedOn(TodayTodoProvider::shared().readTodo(*identifier));
            todos = co_await std::move(reading);
        } catch (const AppError& error) {
            ZRLog::e(error, Logger::notification(), QStringLiteral("PushControl"),
                     Logger::AnalyticsLogType::notification);
            co_return;
        }
        if (todos.isEmpty() || !calendar)
            co_return;
        const QDateTime date = todos.first().date.value_or(Clock::now());
        QMetaObject::invokeMethod(calendar.data(), [calendar, date] {
            if (calendar)
                calendar->changeSelectedDate(date);
        });
    }(m_received, calendarControl);
}
