#pragma once

#include "CalendarDaySummary.h"
#include "Common/CalendarMonthModel.h"
#include "Data/TodoModel.h"
#include "Common/DateGenerateHelper.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class CalendarUseCase;
struct TodoStoreChange;

// The calendar's pages and marks: three pages (previous, shown, next) with running
// indexes, the day the calendar has selected, and the dated to-dos of the window
// around the shown page, read again whenever the store changes them. Lives and is
// called on the GUI thread.
class ZORIM_APP_EXPORT CalendarViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // A day of the shown page: of its month in the grid, of its week in the strip.
    Q_PROPERTY(QDateTime currentDate READ currentDate NOTIFY currentDateChanged FINAL)
    Q_PROPERTY(QDateTime selectedDate READ selectedDate NOTIFY selectedDateChanged FINAL)
    // Previous, shown and next page.
    Q_PROPERTY(QList<CalendarMonthModel> monthModels READ monthModels NOTIFY monthModelsChanged FINAL)
    // The marks of the days of currentMonthTodo, made once per read.
    Q_PROPERTY(CalendarDaySummaries daySummaries READ daySummaries NOTIFY currentMonthTodoChanged FINAL)
    // Announced only when it changes; the pages follow update().
    Q_PROPERTY(DateGenerateTypeValues::DateGenerateType currentType READ currentType WRITE setCurrentType NOTIFY
                   currentTypeChanged FINAL)
    // The month grid is shown, not the week strip.
    Q_PROPERTY(bool isMonthView READ isMonthView NOTIFY currentTypeChanged FINAL)
    Q_PROPERTY(
        bool needsStartMonday READ needsStartMonday WRITE setNeedsStartMonday NOTIFY needsStartMondayChanged FINAL)
    Q_PROPERTY(int currentWeekNumber READ currentWeekNumber NOTIFY monthModelsChanged FINAL)
    Q_PROPERTY(int currentWeekCount READ currentWeekCount NOTIFY monthModelsChanged FINAL)
    // The month of currentDate, and in the week strip its week of the month.
    Q_PROPERTY(QString titleText READ titleText NOTIFY titleTextChanged FINAL)
    // False while the marks read for newly built pages are handed over: the pages show them at
    // once, where a reload's and a selection's changes of the marks fade.
    Q_PROPERTY(bool animatesMarks READ animatesMarks NOTIFY animatesMarksChanged FINAL)

public:
    using DateGenerateType = DateGenerateHelper::DateGenerateType;

    // The tint of a cell's mark.
    enum class DayTint { Day, Selected, Complete, NotComplete };
    Q_ENUM(DayTint)

    explicit CalendarViewModel(QObject* parent = nullptr);
    // For tests: a use case over another reader.
    CalendarViewModel(std::shared_ptr<CalendarUseCase> useCase, QObject* parent = nullptr);
    ~CalendarViewModel() override;

    QDateTime currentDate() const { return m_currentDate; }
    QDateTime selectedDate() const { return m_selectedDate; }
    const QList<CalendarMonthModel>& monthModels() const { return m_monthModels; }
    const QList<TodoModel>& currentMonthTodo() const { return m_currentMonthTodo; }
    const CalendarDaySummaries& daySummaries() const { return m_daySummaries; }
    DateGenerateType currentType() const { return m_currentType; }
    void setCurrentType(DateGenerateType type);
    bool isMonthView() const { return m_currentType == DateGenerateType::monthly; }
    bool needsStartMonday() const { return m_needsStartMonday; }
    // A change rebuilds the pages.
    void setNeedsStartMonday(bool needsStartMonday);
    // The row of currentDate in its month's full grid, from 1.
    int currentWeekNumber() const;
    // The shown page's rows.
    int currentWeekCount() const;
    QString titleText() const;
    bool animatesMarks() const { return m_animatesMarks; }

    // Rebuilds the pages around the shown date, the strip around the selected week, and
    // reads their window.
    Q_INVOKABLE void update(DateGenerateTypeValues::DateGenerateType calendarType);
    // The pager moved to the page with that index: the first or last page becomes the
    // shown one, keeping its index. Then the window is read.
    Q_INVOKABLE void fetchDate(qint64 index, DateGenerateTypeValues::DateGenerateType calendarType);
    void fetchPrevDate(DateGenerateType calendarType);
    void fetchNextDate(DateGenerateType calendarType);
    // Reads the window around the shown page. The newest read's list wins.
    Q_INVOKABLE void loadCalendar();
    // The selection is applied once the window has been read, unless a newer selection
    // was asked for meanwhile; a failed read keeps the old one.
    Q_INVOKABLE void setSelectedDate(const QDateTime& date);
    // The selected day is dark; else a day with to-dos all done is green, and a day
    // before today with open ones red when the setting asks for it.
    Q_INVOKABLE static CalendarViewModel::DayTint dayTint(const CalendarDaySummary& summary, const QDateTime& day,
                                                          const QDateTime& selectedDate, bool usesRedColor);
    // Back to today's page, in the strip too, and reads its window.
    Q_INVOKABLE void reset();
    // The label of a display type's segment in the switch.
    Q_INVOKABLE static QString typeLabel(DateGenerateTypeValues::DateGenerateType type);

signals:
    void currentDateChanged();
    void selectedDateChanged();
    void monthModelsChanged();
    void currentMonthTodoChanged();
    void currentTypeChanged();
    void needsStartMondayChanged();
    void titleTextChanged();
    void animatesMarksChanged();

private:
    // How the marks of a read come on screen.
    enum class Marks { Fading, AtOnce };

    static QCoro::Task<> read(QPointer<CalendarViewModel> self, std::optional<QDateTime> selection, Marks marks);
    // Reads the window of pages just built.
    void loadPages();

    CalendarMonthModel page(const QDateTime& date, qint64 index) const;
    // The three pages around currentDate with the shown one keeping `shownIndex`.
    void buildPages(qint64 shownIndex);
    void moveCurrentDate(int direction);
    void setCurrentDateValue(const QDateTime& date);
    void followStore(const TodoStoreChange& change);

    std::shared_ptr<CalendarUseCase> m_useCase;
    QDateTime m_currentDate;
    QDateTime m_selectedDate;
    QList<CalendarMonthModel> m_monthModels;
    QList<TodoModel> m_currentMonthTodo;
    CalendarDaySummaries m_daySummaries;
    DateGenerateType m_currentType = DateGenerateType::weekly;
    bool m_needsStartMonday = false;
    quint64 m_readGeneration = 0;
    quint64 m_selectionGeneration = 0;
    int m_pendingSelections = 0;
    bool m_animatesMarks = true;
};
