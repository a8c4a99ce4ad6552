#include "DateSelectViewModel.h"

#include "Common/Clock.h"
#include "Common/Date.h"
#include "Common/Localized.h"
#include "Common/Logger.h"
#include "Common/ZRLog.h"
#include "Common/CalendarMonthCacheStore.h"
#include "Data/AppError.h"
#include "Data/TodoUseCase.h"
#include "Data/TodoOptionSettingUseCase.h"

#include "ZorimUserDefaults.h"

namespace {

const QString typeName = QStringLiteral("DateSelectViewModel");

QCoro::Task<> move(std::shared_ptr<TodoOptionSettingUseCase> useCase, TodoModel todo, QDateTime date,
                   QPointer<ZRNotification> notification, QPointer<DateSelectViewModel> self)
{
    try {
        auto task = AppError::passedOn(useCase->changeDate(todo, date));
        const auto change = co_await std::move(task);
        if (!change)
            co_return;
        if (notification)
            notification->addBriefNotificationsOn(change->days());
        if (self)
            emit self->didSuccessUpdateDate(change->todo);
    } catch (const AppError& error) {
        ZRLog::e(error, Logger::todo(), typeName);
    }
}

} // namespace

DateSelectViewModel::DateSelectViewModel(QObject* parent)
    : DateSelectViewModel(TodoUseCase::shared(), parent)
{
}

DateSelectViewModel::DateSelectViewModel(std::shared_ptr<TodoUseCase> useCase, QObject* parent)
    : QObject(parent)
    , m_useCase(std::make_shared<TodoOptionSettingUseCase>(std::move(useCase)))
{
}

DateSelectViewModel::~DateSelectViewModel() = default;

void DateSelectViewModel::setNotification(ZRNotification* notification)
{
    if (m_notification == notification)
        return;
    m_notification = notification;
    emit notificationChanged();
}

QString DateSelectViewModel::monthTitle() const
{
    return localizedDate(QStringLiteral("bottom_sheet_date_select_title"), m_currentDate);
}

void DateSelectViewModel::open(const TodoModel& todo)
{
    m_todoModel = todo;
    emit todoModelChanged();
    m_selectedDate = todo.date.value_or(Clock::now());
    emit selectedDateChanged();
    setCurrentDate(todo.date ? Date::startOfMonth(*todo.date) : Clock::now());
}

void DateSelectViewModel::setCurrentDate(const QDateTime& date)
{
    m_currentDate = date;
    // Read afresh at each step, as the calendar's pages are.
    const bool needsMondayStart = ZorimUserDefaults::Setting::needsStartWithMonday().wrappedValue();
    m_weekModels = CalendarMonthCacheStore::monthModel(date, needsMondayStart);
    emit currentDateChanged();
}

void DateSelectViewModel::showPreviousMonth()
{
    setCurrentDate(Date::addMonth(m_currentDate, -1));
}

void DateSelectViewModel::showNextMonth()
{
    setCurrentDate(Date::addMonth(m_currentDate, 1));
}

void DateSelectViewModel::select(const CalendarDayModel& day)
{
    if (!day.isCurrentMonth())
        return;
    m_selectedDate = day.asDate();
    emit selectedDateChanged();
}

void DateSelectViewModel::moveSelection(int days)
{
    m_selectedDate = Date::startOfDay(Date::addDay(m_selectedDate, days));
    emit selectedDateChanged();
    if (Date::year(m_selectedDate) != Date::year(m_currentDate)
        || Date::month(m_selectedDate) != Date::month(m_currentDate))
        setCurrentDate(Date::startOfMonth(m_selectedDate));
}

bool DateSelectViewModel::isSameDay(const CalendarDayModel& day, const QDateTime& date)
{
    return Date::isSameDay(day.asDate(), date);
}

void DateSelectViewModel::confirm()
{
    move(m_useCase, m_todoModel, m_selectedDate, m_notification, this);
}
