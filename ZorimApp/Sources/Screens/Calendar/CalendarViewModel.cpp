#include "CalendarViewModel.h"

#include "Common/CalendarMonthCacheStore.h"
#include "CalendarTitle.h"
#include "CalendarUseCase.h"

#include "Common/Clock.h"
#include "Common/Date.h"
#include "Common/Logger.h"
#include "Common/ZRLog.h"
#include "Data/AppError.h"
#include "Data/TodoStoreChanges.h"

#include <algorithm>

namespace {

const QString typeName = QStringLiteral("CalendarViewModel");

} // namespace

CalendarViewModel::CalendarViewModel(QObject* parent)
    : CalendarViewModel(std::make_shared<CalendarUseCase>(), parent)
{
}

CalendarViewModel::CalendarViewModel(std::shared_ptr<CalendarUseCase> useCase, QObject* parent)
    : QObject(parent)
    , m_useCase(std::move(useCase))
    , m_currentDate(Date::startOfDay(Clock::now()))
    , m_selectedDate(Clock::now())
{
    // Last week, this week and next week, before anything is read.
    const QDateTime now = Clock::now();
    m_monthModels = {page(Date::addDay(now, -7), 0), page(now, 1), page(Date::addDay(now, 7), 2)};
    connect(&TodoStoreChanges::shared(), &TodoStoreChanges::changed, this, &CalendarViewModel::followStore);
    connect(this, &CalendarViewModel::currentDateChanged, this, &CalendarViewModel::titleTextChanged);
    connect(this, &CalendarViewModel::currentTypeChanged, this, &CalendarViewModel::titleTextChanged);
    connect(this, &CalendarViewModel::monthModelsChanged, this, &CalendarViewModel::titleTextChanged);
}

CalendarViewModel::~CalendarViewModel() = default;

void CalendarViewModel::setCurrentType(DateGenerateType type)
{
    if (m_currentType == type)
        return;
    m_currentType = type;
    emit currentTypeChanged();
}

void CalendarViewModel::setNeedsStartMonday(bool needsStartMonday)
{
    if (m_needsStartMonday == needsStartMonday)
        return;
    m_needsStartMonday = needsStartMonday;
    emit needsStartMondayChanged();
    update(m_currentType);
}

int CalendarViewModel::currentWeekNumber() const
{
    const QList<CalendarWeekModel> rows = CalendarMonthCacheStore::monthModel(m_currentDate, m_needsStartMonday);
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const QList<CalendarDayModel>& days = rows.at(row).dayModels();
        const bool holdsCurrentDate = std::any_of(days.cbegin(), days.cend(), [this](const CalendarDayModel& day) {
            return Date::isSameDay(day.asDate(), m_currentDate);
        });
        if (holdsCurrentDate)
            return int(row) + 1;
    }
    return 1;
}

int CalendarViewModel::currentWeekCount() const
{
    return m_monthModels.size() > 1 ? int(m_monthModels.at(1).weekModels().size()) : 0;
}

QString CalendarViewModel::titleText() const
{
    return CalendarTitle::text(m_currentDate, m_currentType, currentWeekNumber());
}

QString CalendarViewModel::typeLabel(DateGenerateType type)
{
    return DateGenerateHelper::localized(type);
}

void CalendarViewModel::update(DateGenerateType calendarType)
{
    const qint64 shownIndex = m_monthModels.size() > 1 ? m_monthModels.at(1).index() : 0;
    setCurrentType(calendarType);
    if (m_currentType == DateGenerateType::weekly)
        setCurrentDateValue(m_selectedDate);
    buildPages(shownIndex);
    loadPages();
}

void CalendarViewModel::fetchDate(qint64 index, DateGenerateType calendarType)
{
    if (!m_monthModels.isEmpty() && index == m_monthModels.first().index())
        fetchPrevDate(calendarType);
    else if (!m_monthModels.isEmpty() && index == m_monthModels.last().index())
        fetchNextDate(calendarType);
    loadPages();
}

void CalendarViewModel::fetchPrevDate(DateGenerateType calendarType)
{
    const qint64 shownIndex = m_monthModels.isEmpty() ? 0 : m_monthModels.first().index();
    setCurrentType(calendarType);
    moveCurrentDate(-1);
    buildPages(shownIndex);
}

void CalendarViewModel::fetchNextDate(DateGenerateType calendarType)
{
    const qint64 shownIndex = m_monthModels.isEmpty() ? 0 : m_monthModels.last().index();
    setCurrentType(calendarType);
    moveCurrentDate(1);
    buildPages(shownIndex);
}

void CalendarViewModel::moveCurrentDate(int direction)
{
    setCurrentDateValue(m_currentType == DateGenerateType::monthly ? Date::addMonth(m_currentDate, direction)
                                                                   : Date::addDay(m_currentDate, 7 * direction));
}

void CalendarViewModel::loadCalendar()
{
    read(this, std::nullopt, Marks::Fading);
}

void CalendarViewModel::loadPages()
{
    read(this, std::nullopt, Marks::AtOnce);
}

void CalendarViewModel::setSelectedDate(const QDateTime& date)
{
    if (m_pendingSelections == 0 && date == m_selectedDate)
        return;
    read(this, date, Marks::Fading);
}

void CalendarViewModel::reset()
{
    setCurrentDateValue(Date::startOfDay(Clock::now()));
    buildPages(m_monthModels.size() > 1 ? m_monthModels.at(1).index() : 0);
    loadPages();
}

QCoro::Task<> CalendarViewModel::read(QPointer<CalendarViewModel> self, std::optional<QDateTime> selection, Marks marks)
{
    if (!self)
        co_return;
    const quint64 generation = ++self->m_readGeneration;
    const quint64 selectionGeneration = selection ? ++self->m_selectionGeneration : 0;
    if (selection)
        ++self->m_pendingSelections;
    const std::shared_ptr<CalendarUseCase> useCase = self->m_useCase;
    const QDateTime anchor = self->m_currentDate;
    QList<TodoModel> todos;
    bool succeeded = false;
    try {
        QCoro::Task<QList<TodoModel>> fetch = useCase->fetchTodo(anchor);
        todos = co_await std::move(fetch);
        succeeded = true;
    } catch (const AppError& error) {
        ZRLog::e(error, Logger::home(), typeName);
    }
    if (!self)
        co_return;
    if (selection) {
        --self->m_pendingSelections;
        if (succeeded && selectionGeneration == self->m_selectionGeneration && *selection != self->m_selectedDate) {
            self->m_selectedDate = *selection;
            emit self->selectedDateChanged();
        }
    }
    if (succeeded && generation == self->m_readGeneration) {
        self->m_currentMonthTodo = todos;
        self->m_daySummaries = CalendarDaySummaries(todos);
        const bool animatesMarks = marks == Marks::Fading;
        if (!animatesMarks) {
            self->m_animatesMarks = false;
            emit self->animatesMarksChanged();
        }
        emit self->currentMonthTodoChanged();
        if (!animatesMarks) {
            self->m_animatesMarks = true;
            emit self->animatesMarksChanged();
        }
    }
}

CalendarViewModel::DayTint CalendarViewModel::dayTint(const CalendarDaySummary& summary, const QDateTime& day,
                                                      const QDateTime& selectedDate, bool usesRedColor)
{
    if (Date::isSameDay(day, selectedDate))
        return DayTint::Selected;
    if (!summary.hasTodo())
        return DayTint::Day;
    if (summary.isComplete())
        return DayTint::Complete;
    const bool isPastDate = Date::dayDiff(day, Clock::now()) > 0;
    return isPastDate && usesRedColor ? DayTint::NotComplete : DayTint::Day;
}

CalendarMonthModel CalendarViewModel::page(const QDateTime& date, qint64 index) const
{
    QList<CalendarWeekModel> rows = DateGenerateHelper(date, m_currentType, m_needsStartMonday).make();
    // A month page shows only the rows that hold a day of its month.
    if (m_currentType == DateGenerateType::monthly)
        rows.removeIf([](const CalendarWeekModel& row) { return !row.hasCurrentMonth(); });
    return CalendarMonthModel(index, rows);
}

void CalendarViewModel::buildPages(qint64 shownIndex)
{
    if (m_currentType == DateGenerateType::monthly) {
        m_monthModels = {page(Date::addMonth(m_currentDate, -1), shownIndex - 1), page(m_currentDate, shownIndex),
                         page(Date::addMonth(m_currentDate, 1), shownIndex + 1)};
    } else {
        // A week starting on Monday ends on the Sunday the generator anchors at: a shown
        // Sunday belongs to the row of the Saturday before it.
        const int offset = m_needsStartMonday && Date::weekday(m_currentDate) == 1 ? -1 : 0;
        m_monthModels = {page(Date::addDay(m_currentDate, offset - 7), shownIndex - 1),
                         page(Date::addDay(m_currentDate, offset), shownIndex),
                         page(Date::addDay(m_currentDate, offset + 7), shownIndex + 1)};
    }
    emit monthModelsChanged();
}

void CalendarViewModel::setCurrentDateValue(const QDateTime& date)
{
    if (m_currentDate == date)
        return;
    m_currentDate = date;
    emit currentDateChanged();
}

void CalendarViewModel::followStore(const TodoStoreChange& change)
{
    if (!change.today)
        return;
    const std::pair<QDateTime, QDateTime> window = CalendarUseCase::window(m_currentDate);
    const QDate first = Date::localDay(window.first);
    const QDate end = Date::localDay(window.second);
    const bool touchesWindow = change.everyDay
        || std::any_of(change.days.cbegin(), change.days.cend(),
                       [&](const QDate& day) { return day >= first && day < end; });
    if (touchesWindow)
        loadCalendar();
}
