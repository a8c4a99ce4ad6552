#pragma once

#include "TimelineDays.h"
#include "ZorimAppExport.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QUuid>
#include <QtQml/qqmlregistration.h>
#include <deque>
#include <optional>

// The timeline's rows for the view: a header per day, then that day's to-dos, ascending by
// day. Rows keep their identity by day and, below a header, by the to-do's id: an assignment
// removes, moves and inserts only the rows that differ and announces a change only for rows
// that show something new, so a completion neither moves the list nor ends an open edit. An
// assignment takes time linear in the rows, plus the moves within each day; replacing the rows
// of a few days only touches theirs, besides moving the rows below them. GUI thread only.
class ZORIM_APP_EXPORT TimelineListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the timeline's view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    // The header row of the last day; -1 when there is none.
    Q_PROPERTY(int lastDayRow READ lastDayRow NOTIFY countChanged FINAL)

public:
    // The to-do rows answer the to-do list's roles too (TodoRow::Role).
    enum Role {
        IsHeaderRole = Qt::UserRole + 100, // "isHeader"
        DayRole,                           // "day": the start of the row's day
        TitleRole,                         // "title": a header's text, the day in the localised pattern
    };
    Q_ENUM(Role)

    explicit TimelineListModel(QObject* parent = nullptr);
    // The rows are freed on another thread: a long timeline takes a while.
    ~TimelineListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    int lastDayRow() const;
    const QList<TimelineRow>& rows() const { return m_rows; }
    // The header row of the day; -1 when it is not shown.
    int rowOf(QDate date) const;
    // The header row of the first day shown from that day on; -1 when there is none.
    int firstRowFrom(QDate date) const;
    std::optional<TodoModel> todo(const QUuid& id) const;
    // The days that show a to-do with one of the ids.
    QSet<QDate> daysOf(const QSet<QUuid>& ids) const;

    void assign(QList<TimelineRow> rows);
    // The rows of each of the days become the given rows of that day (none: the day goes).
    void assignDays(const QList<QDate>& days, const QList<TimelineRow>& rows);

    // The day's header, with its year when that is not the present one.
    static QString title(const QDateTime& day);

signals:
    void countChanged();

private:
    const TimelineRow& row(int row) const;
    // The rows [spanStart, spanEnd) become `rows`, whose days lie in the same span.
    void replace(qsizetype spanStart, qsizetype spanEnd, QList<TimelineRow> rows);
    // The next rows [from, to) of `rows` become placed rows.
    void insert(QList<TimelineRow>& rows, qsizetype from, qsizetype to);
    // The first `count` pending rows go.
    void removePending(qsizetype count);
    // The pending to-do rows of the day now being placed become rows [from, to) of `rows`.
    void assignDay(QList<TimelineRow>& rows, qsizetype from, qsizetype to);
    // Places the pending row at `at`, showing `values`.
    void place(qsizetype at, TimelineRow&& values);

    // The placed rows, then while an assignment runs the old rows not placed yet and the rows
    // below the replaced span: each change of an assignment happens at the boundary, so it
    // costs the same at any length.
    QList<TimelineRow> m_rows;
    std::deque<TimelineRow> m_pending;
    QList<TimelineRow> m_tail;
    // Rows placed by the assignment under way that show something new.
    QList<qsizetype> m_changed;
};
