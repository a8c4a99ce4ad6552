#include "TimelineViewModel.h"
#include "TimelineUseCase.h"

#include "Common/Clock.h"
#include "Common/Date.h"
#include "Common/Localized.h"
#include "Common/Logger.h"
#include "Common/ZRLog.h"
#include "Data/AppError.h"
#include "Data/TodoStoreChanges.h"
#include "Data/UuidText.h"
#include "State/TodoRowRequests.h"

#include "ImpactFeedbackGenerator.h"

namespace {

const QString typeName = QStringLiteral("TimelineViewModel");

} // namespace

TimelineViewModel::TimelineViewModel(QObject* parent)
    : TimelineViewModel(std::make_shared<TimelineUseCase>(), parent)
{
}

TimelineViewModel::TimelineViewModel(std::shared_ptr<TimelineUseCase> useCase, QObject* parent)
    : QObject(parent)
    , m_useCase(std::move(useCase))
    , m_list(new TimelineListModel(this))
    , m_date(Clock::now())
{
    connect(&TodoStoreChanges::shared(), &TodoStoreChanges::changed, this, &TimelineViewModel::followStore);
}

TimelineViewModel::~TimelineViewModel() = default;

QString TimelineViewModel::monthTitle() const
{
    return contentLocale().toUpper(localizedDate(QStringLiteral("timeline_month_title_format"), m_date));
}

QString TimelineViewModel::countText() const
{
    if (m_count.total == 0)
        return QStringLiteral("0");
    return localizedFormat(localized(QStringLiteral("%d/%d")), {m_count.done, m_count.total});
}

int TimelineViewModel::upcomingRow() const
{
    return m_upcomingDay ? m_list->rowOf(*m_upcomingDay) : -1;
}

void TimelineViewModel::setControl(ZorimControl* control)
{
    disconnect(m_controlConnection);
    m_control = control;
    if (control)
        m_controlConnection = connect(control, &ZorimControl::event, this, &TimelineViewModel::followEvent);
    emit controlChanged();
}

void TimelineViewModel::followEvent(const ZorimControl::Event& event)
{
    if (event.kind() == ZorimControl::Event::Kind::reloadCalendar)
        fetch();
}

void TimelineViewModel::followStore(const TodoStoreChange& change)
{
    if (!change.today)
        return;
    if (!m_isLoaded || m_fullLoadPending || !change.todayIds) {
        fetch();
        return;
    }
    // The new day of a to-do that moved comes with the change; its old day is where it is shown.
    QSet<QDate> days = change.days;
    days.unite(m_list->daysOf(*change.todayIds));
    if (!days.isEmpty())
        fetchDays(days);
}

// Loading

void TimelineViewModel::fetch()
{
    m_fullLoadPending = true;
    fetchTask(this);
}

QCoro::Task<> TimelineViewModel::fetchTask(QPointer<TimelineViewModel> self)
{
    const quint64 generation = ++self->m_loadGeneration;
    const std::shared_ptr<TimelineUseCase> useCase = self->m_useCase;
    try {
        QCoro::Task<TimelineDays> reading = useCase->fetch();
        TimelineDays days = co_await std::move(reading);
        if (!self || generation != self->m_loadGeneration)
            co_return;
        self->m_months = std::move(days.months);
        self->m_list->assign(std::move(days.rows));
        self->m_fullLoadPending = false;
        self->applied();
    } catch (const AppError& error) {
        ZRLog::e(error, Logger::todo(), typeName);
    }
}

void TimelineViewModel::fetchDays(const QSet<QDate>& days)
{
    m_staleDays.unite(days);
    fetchDaysTask(this, m_staleDays.values());
}

QCoro::Task<> TimelineViewModel::fetchDaysTask(QPointer<TimelineViewModel> self, QList<QDate> days)
{
    const quint64 generation = ++self->m_loadGeneration;
    const std::shared_ptr<TimelineUseCase> useCase = self->m_useCase;
    try {
        QCoro::Task<QList<TodoModel>> reading = useCase->fetchDays(days);
        QList<TodoModel> todos = co_await std::move(reading);
        if (!self || generation != self->m_loadGeneration)
            co_return;
        // A few days' to-dos: grouped here, and the months counted again over every row.
        std::sort(days.begin(), days.end());
        self->m_list->assignDays(days, TimelineDays::group(std::move(todos)).rows);
        self->m_months = TimelineDays::countMonths(self->m_list->rows());
        self->applied();
    } catch (const AppError& error) {
        ZRLog::e(error, Logger::todo(), typeName);
    }
}

void TimelineViewModel::applied()
{
    m_staleDays.clear();
    const int upcoming = m_list->firstRowFrom(Date::localDay(Clock::now()));
    m_upcomingDay = upcoming >= 0 ? std::optional(m_list->rows().at(upcoming).date) : std::nullopt;
    updateDate(m_date);
    m_isLoaded = true;
    emit loaded();
}

void TimelineViewModel::updateDate(const QDateTime& date)
{
    m_date = date;
    m_count = m_months.value(TimelineDays::monthKey(Date::localDay(date)));
    emit monthChanged();
}

void TimelineViewModel::trackMonth(int row)
{
    if (row < 0 || row >= m_list->count())
        return;
    const TimelineRow& passed = m_list->rows().at(row);
    const QDate shown = Date::localDay(m_date);
    if (passed.date.year() == shown.year() && passed.date.month() == shown.month())
        return;
    updateDate(passed.todo && passed.todo->date ? *passed.todo->date : passed.day);
}

// Writing

std::optional<TodoModel> TimelineViewModel::shownTodo(const QString& todoId) const
{
    const auto id = uuidFromText(todoId);
    return id ? m_list->todo(*id) : std::nullopt;
}

void TimelineViewModel::completeTodo(const QString& todoId)
{
    Platform::ImpactFeedbackGenerator(Platform::ImpactFeedbackGenerator::Style::medium).impactOccurred();
    write(todoId, TodoField::completed, [](TodoModel& todo) { todo.completed = !todo.completed; });
}

void TimelineViewModel::updateTodo(const QString& todoId, const QString& text)
{
    write(todoId, TodoField::text, [&text](TodoModel& todo) { todo.todo = text; });
}

void TimelineViewModel::write(const QString& todoId, TodoFields fields, const std::function<void(TodoModel&)>& change)
{
    auto todo = shownTodo(todoId);
    if (!todo)
        return;
    change(*todo);
    // The store's change signal brings the rows up to date.
    writeTask(m_useCase, *todo, fields, m_control);
}

QCoro::Task<> TimelineViewModel::writeTask(std::shared_ptr<TimelineUseCase> useCase, TodoModel todo, TodoFields fields,
                                           QPointer<ZorimControl> control)
{
    try {
        QCoro::Task<> writing = useCase->update(std::move(todo), fields);
        co_await std::move(writing);
    } catch (const AppError& error) {
        ZRLog::e(error, Logger::todo(), typeName);
        TodoRowRequests::tellWriteFailure(control, error);
    }
}

// Results

void TimelineViewModel::goToToday()
{
    emit showGoToTodayButton(false);
    // The empty timeline has nowhere to go and nothing to say.
    if (m_list->count() == 0)
        return;
    const int row = upcomingRow();
    if (row >= 0)
        emit scrollToToday(row, m_list->rows().at(row).day);
    else if (m_control)
        emit m_control->present(
            ZorimControl::PresentType::messageToast(localized(QStringLiteral("timeline_no_today_todo"))));
}

void TimelineViewModel::showTodayButton(bool isShow)
{
    emit showGoToTodayButton(isShow);
}

// Row requests

void TimelineViewModel::presentTodoSetting(const QString& todoId)
{
    TodoRowRequests::present(m_control, &ZorimControl::PresentType::todoSetting, shownTodo(todoId));
}

void TimelineViewModel::presentRepeatSetting(const QString& todoId)
{
    TodoRowRequests::present(m_control, &ZorimControl::PresentType::repeatSetting, shownTodo(todoId));
}

void TimelineViewModel::executeWritingMode(const QString& todoId, bool isWrite)
{
    TodoRowRequests::executeWritingMode(m_control, shownTodo(todoId), isWrite);
}
