#include "LetterTodos.h"
#include "TodoListModel.h"
#include "TodoListWindow.h"

#include "State/TodoRow.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <random>

namespace {

QString texts(const TodoListModel& model)
{
    QString result;
    for (int row = 0; row < model.rowCount(); ++row)
        result += model.data(model.index(row), TodoRow::TodoRole).toString();
    return result;
}

// The list change or the window's: "assign XYZ", "move 0 5", "remove C", "append X", "first 3",
// "end 2".
void apply(const QString& change, TodoListModel& source, TodoListWindow& window)
{
    const QStringList words = change.split(QLatin1Char(' '));
    const QString& verb = words.at(0);
    if (verb == QLatin1String("assign"))
        source.assign(list(words.value(1)));
    else if (verb == QLatin1String("move"))
        source.move(words.at(1).toInt(), words.at(2).toInt());
    else if (verb == QLatin1String("remove"))
        source.removeAll(todo(words.at(1)).id);
    else if (verb == QLatin1String("append"))
        source.append(todo(words.at(1)));
    else if (verb == QLatin1String("first"))
        window.setFirst(words.at(1).toInt());
    else if (verb == QLatin1String("end"))
        window.setEnd(words.at(1).toInt());
    else
        QFAIL(qPrintable(change));
}

} // namespace

class TodoListWindowTests : public QObject
{
    Q_OBJECT

private slots:
    void followsTheList_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("as it is") << 2 << 5 << "assign ABCDEFGH"
                                  << "CDE" << 2 << 3;
        QTest::newRow("whole list") << 0 << 100 << "assign ABCDEFGH"
                                    << "ABCDEFGH" << 0 << 0;
        QTest::newRow("past the end") << 6 << 11 << "assign ABCDEFGH"
                                      << "GH" << 6 << 0;
        QTest::newRow("all past the end") << 20 << 25 << "assign ABCDEFGH"
                                          << "" << 8 << 0;
        QTest::newRow("end before first") << 4 << 2 << "assign ABCDEFGH"
                                          << "" << 4 << 4;
        QTest::newRow("scrolled down") << 2 << 5 << "first 4"
                                       << "E" << 4 << 3;
        QTest::newRow("longer") << 2 << 5 << "end 7"
                                << "CDEFG" << 2 << 1;
        QTest::newRow("negative first") << 2 << 5 << "first -4"
                                        << "ABCDE" << 0 << 3;
        QTest::newRow("moved within") << 2 << 5 << "move 2 4"
                                      << "DEC" << 2 << 3;
        QTest::newRow("moved in from above") << 2 << 5 << "move 0 3"
                                             << "DAE" << 2 << 3;
        QTest::newRow("moved out below") << 2 << 5 << "move 2 7"
                                         << "DEF" << 2 << 3;
        QTest::newRow("moved above it") << 2 << 5 << "move 0 1"
                                        << "CDE" << 2 << 3;
        QTest::newRow("removed above") << 2 << 5 << "remove A"
                                       << "DEF" << 2 << 2;
        QTest::newRow("removed within") << 2 << 5 << "remove D"
                                        << "CEF" << 2 << 2;
        QTest::newRow("appended below") << 2 << 5 << "append X"
                                        << "CDE" << 2 << 4;
        QTest::newRow("list replaced") << 2 << 5 << "assign XYZ"
                                       << "Z" << 2 << 0;
        QTest::newRow("list emptied") << 2 << 5 << "assign"
                                      << "" << 0 << 0;
    }
    void followsTheList()
    {
        QFETCH(int, first);
        QFETCH(int, end);
        QFETCH(QString, change);
        QFETCH(QString, shown);
        QFETCH(int, before);
        QFETCH(int, after);
        TodoListModel source;
        source.assign(list(QStringLiteral("ABCDEFGH")));
        TodoListWindow window;
        QAbstractItemModelTester tester(window.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        window.setFirst(first);
        window.setEnd(end);
        window.setSource(&source);

        apply(change, source, window);
        QCOMPARE(texts(*window.rows()), shown);
        QCOMPARE(window.before(), before);
        QCOMPARE(window.after(), after);
    }

    // The kept to-do's row stays in the window wherever the window goes, with the rows between;
    // once let go of, the window is the shown part alone again.
    void theKeptRowStaysWhereverTheWindowGoes_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("shown");
        QTest::newRow("above") << "B" << 4 << 6 << "BCDEF";
        QTest::newRow("below") << "G" << 1 << 3 << "BCDEFG";
        QTest::newRow("within") << "D" << 2 << 5 << "CDE";
        QTest::newRow("not in the list") << "X" << 4 << 6 << "EF";
    }
    void theKeptRowStaysWhereverTheWindowGoes()
    {
        QFETCH(QString, kept);
        QFETCH(int, first);
        QFETCH(int, end);
        QFETCH(QString, shown);
        TodoListModel source;
        source.assign(list(QStringLiteral("ABCDEFGH")));
        TodoListWindow window;
        QAbstractItemModelTester tester(window.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        window.setSource(&source);
        window.setFirst(2);
        window.setEnd(5);
        window.setKeptId(TodoRow::valueOf(todo(kept), TodoRow::TodoIdRole).toString());
        window.setFirst(first);
        window.setEnd(end);
        QCOMPARE(texts(*window.rows()), shown);
        QCOMPARE(window.before() + window.rows()->count() + window.after(), source.count());
        QCOMPARE(window.before(), QStringLiteral("ABCDEFGH").indexOf(shown.left(1)));

        window.setKeptId(QString());
        QCOMPARE(texts(*window.rows()), QStringLiteral("ABCDEFGH").mid(first, end - first));
    }

    // A row that moves within the window stays the same row: its item slides, never rebuilt.
    void aRowMovedWithinStaysItsRow()
    {
        TodoListModel source;
        source.assign(list(QStringLiteral("ABCDEFGH")));
        TodoListWindow window;
        window.setFirst(2);
        window.setEnd(6);
        window.setSource(&source);
        const QPersistentModelIndex held = window.rows()->index(0);
        QSignalSpy removed(window.rows(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(window.rows(), &QAbstractItemModel::rowsMoved);

        source.move(2, 4);
        QCOMPARE(texts(*window.rows()), QStringLiteral("DECF"));
        QCOMPARE(held.row(), 2);
        QCOMPARE(held.data(TodoRow::TodoRole).toString(), QStringLiteral("C"));
        QCOMPARE(removed.size(), 0);
        QCOMPARE(moved.size(), 1);
    }

    // At every step of every change the window shows the list's rows from `first`.
    void randomChanges()
    {
        QRandomGenerator random(20261215);
        TodoListModel source;
        TodoListWindow window;
        QAbstractItemModelTester tester(window.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        window.setEnd(6);
        window.setSource(&source);
        const auto checkShown = [&] {
            const int count = source.count();
            const int begin = std::min(window.first(), count);
            const int end = std::clamp(window.end(), begin, count);
            QString expected;
            for (int row = begin; row < end; ++row)
                expected += source.at(row).todo;
            QCOMPARE(texts(*window.rows()), expected);
            QCOMPARE(window.before(), begin);
            QCOMPARE(window.after(), count - end);
        };
        // Checked after the window took each step, as a view reading both would see them.
        connect(&source, &QAbstractItemModel::rowsInserted, this, checkShown);
        connect(&source, &QAbstractItemModel::rowsRemoved, this, checkShown);
        connect(&source, &QAbstractItemModel::rowsMoved, this, checkShown);
        connect(&source, &QAbstractItemModel::dataChanged, this, checkShown);

        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        for (int round = 0; round < 200; ++round) {
            const int kind = int(random.bounded(5));
            if (kind == 0) {
                QString names;
                for (const QChar letter : letters) {
                    if (random.bounded(3) > 0)
                        names += letter;
                }
                std::shuffle(names.begin(), names.end(), std::mt19937(round));
                source.assign(list(names));
            } else if (kind == 1 && source.count() > 1) {
                const int from = int(random.bounded(source.count()));
                source.move(from, (from + int(random.bounded(1, source.count()))) % source.count());
            } else if (kind == 2 && source.count() > 0) {
                source.removeAll(source.at(int(random.bounded(source.count()))).id);
            } else if (kind == 3) {
                window.setFirst(int(random.bounded(20)));
            } else {
                window.setEnd(int(random.bounded(25)));
            }
            checkShown();
        }
    }
};

QTEST_GUILESS_MAIN(TodoListWindowTests)
#include "TodoListWindowTests.moc"
