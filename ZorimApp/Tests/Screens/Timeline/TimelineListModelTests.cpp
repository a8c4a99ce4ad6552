#include "Screens/Timeline/TimelineListModel.h"
#include "State/TodoRow.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

namespace {

const QDate firstDay(2024, 5, 1);

TodoModel todo(const QString& name, const QString& text = {})
{
    TodoModel model;
    model.id = QUuid::createUuidV5(QUuid(), name);
    model.type = TodoModel::TodoType::today;
    model.todo = text.isEmpty() ? name : text;
    return model;
}

// "1:AB* 3:C": day 1 with A and B (B with a new text), day 3 with C.
QList<TimelineRow> rows(const QString& days)
{
    QList<TimelineRow> result;
    for (const QString& day : days.split(' ', Qt::SkipEmptyParts)) {
        const QDate date = firstDay.addDays(day.section(':', 0, 0).toInt());
        const QDateTime start = date.startOfDay();
        result.append(TimelineRow{.date = date, .day = start, .todo = std::nullopt});
        const QString names = day.section(':', 1);
        for (const QChar name : names) {
            if (name == QLatin1Char('*'))
                result.last().todo->todo += QStringLiteral(" edited");
            else
                result.append(TimelineRow{.date = date, .day = start, .todo = todo(name)});
        }
    }
    return result;
}

// The same notation read back from the model.
QString shown(const TimelineListModel& model)
{
    QStringList days;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        if (index.data(TimelineListModel::IsHeaderRole).toBool()) {
            days.append(QString::number(firstDay.daysTo(index.data(TimelineListModel::DayRole).toDate())) + ':');
            continue;
        }
        const QString text = index.data(TodoRow::TodoRole).toString();
        days.last() += text.left(1) + (text.endsWith(QStringLiteral(" edited")) ? QStringLiteral("*") : QString());
    }
    return days.join(' ');
}

// Every row of the model as a view holds on to it, with the day or to-do it showed.
class HeldRows
{
public:
    explicit HeldRows(const TimelineListModel& model)
    {
        for (int row = 0; row < model.rowCount(); ++row) {
            m_held.append(model.index(row));
            m_keys.append(key(model.index(row)));
        }
    }

    // Each row still held shows what it showed.
    void verifyUnchanged() const
    {
        for (qsizetype at = 0; at < m_held.size(); ++at) {
            if (m_held.at(at).isValid())
                QCOMPARE(key(m_held.at(at)), m_keys.at(at));
        }
    }

private:
    static QString key(const QModelIndex& index)
    {
        return index.data(TodoRow::TodoIdRole).toString() + index.data(TimelineListModel::DayRole).toString();
    }

    QList<QPersistentModelIndex> m_held;
    QStringList m_keys;
};

} // namespace

class TimelineListModelTests : public QObject
{
    Q_OBJECT

private slots:
    void assignChangesOnlyWhatDiffers_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("moved");
        QTest::addColumn<int>("changed");
        QTest::newRow("first load") << ""
                                    << "1:AB 3:C" << 1 << 0 << 0 << 0;
        QTest::newRow("the same") << "1:AB 3:C"
                                  << "1:AB 3:C" << 0 << 0 << 0 << 0;
        QTest::newRow("a new text") << "1:AB 3:C"
                                    << "1:AB* 3:C" << 0 << 0 << 0 << 1;
        QTest::newRow("a new day between") << "1:AB 3:C"
                                           << "1:AB 2:D 3:C" << 1 << 0 << 0 << 0;
        QTest::newRow("a day goes") << "1:AB 2:D 3:C"
                                    << "1:AB 3:C" << 0 << 1 << 0 << 0;
        QTest::newRow("to another day") << "1:AB 3:C"
                                        << "1:A 3:CB" << 1 << 1 << 0 << 0;
        QTest::newRow("to the end of its day") << "1:ABCD"
                                               << "1:BCDA" << 0 << 0 << 3 << 0;
        QTest::newRow("one added in a day") << "1:AC"
                                            << "1:ABC" << 1 << 0 << 0 << 0;
        QTest::newRow("all gone") << "1:AB 3:C"
                                  << "" << 0 << 1 << 0 << 0;
        QTest::newRow("every day new") << "1:AB"
                                       << "2:C 4:D" << 1 << 1 << 0 << 0;
    }
    void assignChangesOnlyWhatDiffers()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, inserted);
        QFETCH(int, removed);
        QFETCH(int, moved);
        QFETCH(int, changed);
        TimelineListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.assign(rows(before));
        QCOMPARE(shown(model), before);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.assign(rows(after));
        QCOMPARE(shown(model), after);
        QCOMPARE(inserts.count(), inserted);
        QCOMPARE(removes.count(), removed);
        QCOMPARE(moves.count(), moved);
        QCOMPARE(changes.count(), changed);
        QCOMPARE(resets.count(), 0);
    }

    // Random reloads: the rows end as assigned and every row a view holds on to still shows
    // its own day or to-do.
    void randomReloadsKeepRowIdentity()
    {
        TimelineListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QRandomGenerator random(7);
        const QString names = QStringLiteral("ABCDEFGHIJKLMNOP");
        for (int round = 0; round < 300; ++round) {
            QStringList days;
            QString unused = names;
            for (int day = 0; day < 8; ++day) {
                if (random.bounded(3) == 0)
                    continue;
                QString day_ = QString::number(day) + ':';
                const int count = int(random.bounded(1, 4));
                for (int n = 0; n < count && !unused.isEmpty(); ++n) {
                    day_ += unused.at(random.bounded(int(unused.size())));
                    unused.remove(day_.back());
                    if (random.bounded(4) == 0)
                        day_ += '*';
                }
                days.append(day_);
            }
            const HeldRows held(model);
            const QString after = days.join(' ');
            model.assign(rows(after));
            QCOMPARE(shown(model), after);
            held.verifyUnchanged();
            if (QTest::currentTestFailed())
                return;
        }
    }

    // The rows of the given days become those assigned for them; every other row stays the
    // row it was, whoever holds it.
    void assignDaysTouchesOnlyThoseDays_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QString>("dayRows");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("changed");
        QTest::newRow("a completion in the middle") << "1:AB 3:CD 6:E" << QList<int>{3} << "3:C*D"
                                                    << "1:AB 3:C*D 6:E" << 1;
        QTest::newRow("the first day goes") << "1:AB 3:C" << QList<int>{1} << ""
                                            << "3:C" << 0;
        QTest::newRow("the last day goes") << "1:AB 3:C" << QList<int>{3} << ""
                                           << "1:AB" << 0;
        QTest::newRow("a new day between") << "1:AB 3:C" << QList<int>{2} << "2:D"
                                           << "1:AB 2:D 3:C" << 0;
        QTest::newRow("a new last day") << "1:AB" << QList<int>{5} << "5:D"
                                        << "1:AB 5:D" << 0;
        QTest::newRow("moved to another day") << "1:AB 3:C 6:E" << QList<int>{1, 6} << "1:A 6:EB"
                                              << "1:A 3:C 6:EB" << 0;
        QTest::newRow("reordered in its day") << "1:ABC 3:D" << QList<int>{1} << "1:BCA"
                                              << "1:BCA 3:D" << 0;
        QTest::newRow("into an empty list") << "" << QList<int>{2} << "2:A"
                                            << "2:A" << 0;
    }
    void assignDaysTouchesOnlyThoseDays()
    {
        QFETCH(QString, before);
        QFETCH(QList<int>, days);
        QFETCH(QString, dayRows);
        QFETCH(QString, after);
        QFETCH(int, changed);
        TimelineListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.assign(rows(before));
        const HeldRows held(model);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QList<QDate> dates;
        for (const int day : days)
            dates.append(firstDay.addDays(day));
        model.assignDays(dates, rows(dayRows));
        QCOMPARE(shown(model), after);
        QCOMPARE(changes.count(), changed);
        QCOMPARE(resets.count(), 0);
        held.verifyUnchanged();
    }

    void findsRows()
    {
        TimelineListModel model;
        model.assign(rows("1:AB 3:C 6:D"));
        QCOMPARE(model.rowOf(firstDay.addDays(3)), 3);
        QCOMPARE(model.rowOf(firstDay.addDays(2)), -1);
        QCOMPARE(model.firstRowFrom(firstDay.addDays(2)), 3);
        QCOMPARE(model.firstRowFrom(firstDay.addDays(7)), -1);
        QCOMPARE(model.daysOf({todo("B").id, todo("D").id, todo("Z").id}),
                 (QSet<QDate>{firstDay.addDays(1), firstDay.addDays(6)}));
        QCOMPARE(model.lastDayRow(), 5);
        QCOMPARE(model.todo(todo("C").id)->todo, "C");
        QVERIFY(!model.todo(todo("Z").id));
    }
};

QTEST_GUILESS_MAIN(TimelineListModelTests)
#include "TimelineListModelTests.moc"
