#include "LetterTodos.h"
#include "TodoListModel.h"

#include "State/TodoRow.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

namespace {

QStringList texts(const TodoListModel& model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result.append(model.data(model.index(row), TodoRow::TodoRole).toString());
    return result;
}

QStringList texts(const QList<TodoModel>& todos)
{
    QStringList result;
    for (const TodoModel& todo : todos)
        result.append(todo.todo);
    return result;
}

// Every row a view holds on to still shows its own to-do, or is gone with it.
void verifyRowsFollowed(const QList<QPersistentModelIndex>& held, const QList<TodoModel>& before,
                        const QList<TodoModel>& after)
{
    for (qsizetype at = 0; at < held.size(); ++at) {
        const QUuid id = before.at(at).id;
        const qsizetype remaining =
            std::count_if(after.cbegin(), after.cend(), [&](const TodoModel& t) { return t.id == id; });
        if (held.at(at).isValid())
            QCOMPARE(held.at(at).data(TodoRow::TodoIdRole), TodoRow::valueOf(before.at(at), TodoRow::TodoIdRole));
        else
            QVERIFY2(remaining < std::count_if(
                         before.cbegin(), before.cend(), [&](const TodoModel& t) { return t.id == id; }),
                     qPrintable(before.at(at).todo));
    }
}

} // namespace

class TodoListModelTests : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_model = std::make_unique<TodoListModel>();
        m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                              QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    void cleanup()
    {
        m_tester.reset();
        m_model.reset();
    }

    void reload_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("insertions");
        QTest::addColumn<int>("removals");
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("changedRows");
        QTest::newRow("same rows") << "ABC"
                                   << "ABC" << 0 << 0 << 0 << 0;
        QTest::newRow("insert at top") << "ABC"
                                       << "XABC" << 1 << 0 << 0 << 0;
        QTest::newRow("insert a run in the middle") << "ABC"
                                                    << "AXYBC" << 1 << 0 << 0 << 0;
        QTest::newRow("append") << "ABC"
                                << "ABCX" << 1 << 0 << 0 << 0;
        QTest::newRow("remove one") << "ABCD"
                                    << "ABD" << 0 << 1 << 0 << 0;
        QTest::newRow("remove apart") << "ABCDE"
                                      << "BD" << 0 << 3 << 0 << 0;
        QTest::newRow("move top to bottom") << "ABCD"
                                            << "BCDA" << 0 << 0 << 1 << 0;
        QTest::newRow("move bottom to top") << "ABCD"
                                            << "DABC" << 0 << 0 << 1 << 0;
        QTest::newRow("swap neighbours") << "ABCD"
                                         << "BACD" << 0 << 0 << 1 << 0;
        QTest::newRow("move into the middle") << "ABCDE"
                                              << "BCADE" << 0 << 0 << 1 << 0;
        QTest::newRow("reverse") << "ABCD"
                                 << "DCBA" << 0 << 0 << 3 << 0;
        QTest::newRow("change one") << "ABC"
                                    << "AB*C" << 0 << 0 << 0 << 1;
        QTest::newRow("change a run") << "ABCD"
                                      << "AB*C*D" << 0 << 0 << 0 << 2;
        QTest::newRow("move and change") << "ABC"
                                         << "C*AB" << 0 << 0 << 1 << 1;
        QTest::newRow("replace all") << "ABC"
                                     << "XYZ" << 1 << 1 << 0 << 0;
        QTest::newRow("from empty") << ""
                                    << "ABC" << 1 << 0 << 0 << 0;
        QTest::newRow("to empty") << "ABC"
                                  << "" << 0 << 1 << 0 << 0;
        QTest::newRow("empty to empty") << ""
                                        << "" << 0 << 0 << 0 << 0;
        QTest::newRow("everything at once") << "ABCDEF"
                                            << "FXB*DAY" << 2 << 2 << 2 << 1;
        QTest::newRow("repeated id gains a row") << "AB"
                                                 << "AAB" << 1 << 0 << 0 << 0;
        QTest::newRow("repeated id loses a row") << "AAB"
                                                 << "AB" << 0 << 1 << 0 << 0;
    }
    void reload()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, insertions);
        QFETCH(int, removals);
        QFETCH(int, moves);
        QFETCH(int, changedRows);
        const QList<TodoModel> old = list(before);
        const QList<TodoModel> fresh = list(after);
        m_model->assign(old);
        QList<QPersistentModelIndex> held;
        for (int row = 0; row < m_model->rowCount(); ++row)
            held.append(m_model->index(row));

        QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(m_model.get(), &QAbstractItemModel::rowsMoved);
        QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy countChanged(m_model.get(), &TodoListModel::countChanged);
        QSignalSpy assigned(m_model.get(), &TodoListModel::assigned);
        m_model->assign(fresh);

        QCOMPARE(texts(*m_model), texts(fresh));
        QCOMPARE(texts(m_model->todos()), texts(fresh));
        QCOMPARE(inserted.size(), insertions);
        QCOMPARE(removed.size(), removals);
        QCOMPARE(moved.size(), moves);
        int rowsChanged = 0;
        for (const auto& signal : changed)
            rowsChanged += signal.at(1).toModelIndex().row() - signal.at(0).toModelIndex().row() + 1;
        QCOMPARE(rowsChanged, changedRows);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(countChanged.size(), old.size() == fresh.size() ? 0 : 1);
        QCOMPARE(assigned.size(), 1);
        verifyRowsFollowed(held, old, fresh);
    }

    // Many random reloads of a long list, each checked against the list assigned.
    void randomReloads()
    {
        QRandomGenerator random(20240601);
        QList<TodoModel> current;
        for (int round = 0; round < 40; ++round) {
            QList<TodoModel> next = current;
            const int edits = int(random.bounded(1, 60));
            for (int edit = 0; edit < edits; ++edit) {
                const int kind = int(random.bounded(4));
                const qsizetype at = next.isEmpty() ? 0 : qsizetype(random.bounded(int(next.size())));
                if (kind == 0 || next.isEmpty())
                    next.insert(at, todo(QStringLiteral("new %1 %2").arg(round).arg(edit)));
                else if (kind == 1)
                    next.removeAt(at);
                else if (kind == 2)
                    next.move(at, qsizetype(random.bounded(int(next.size()))));
                else
                    next[at].todo += QStringLiteral(" edited");
            }
            QList<QPersistentModelIndex> held;
            for (int row = 0; row < m_model->rowCount(); ++row)
                held.append(m_model->index(row));
            m_model->assign(next);
            QCOMPARE(texts(*m_model), texts(next));
            verifyRowsFollowed(held, current, next);
            current = next;
        }
    }

    void rowsShowTheirRoles()
    {
        TodoModel someday = todo("S");
        someday.type = TodoModel::TodoType::someday;
        someday.options = {TodoOption::dday(QDateTime(QDate(2024, 6, 1), QTime(0, 0), Qt::UTC))};
        m_model->assign({todo("A"), someday});
        QCOMPARE(m_model->count(), 2);
        const QModelIndex second = m_model->index(1);
        QCOMPARE(second.data(TodoRow::HasDdayRole).toBool(), true);
        QCOMPARE(second.data(TodoRow::DdayDateRole).toDateTime(), *someday.ddayDate());
        QCOMPARE(m_model->get(1).value("todo").toString(), QStringLiteral("S"));

        // A new D-day is a change the row shows.
        QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
        someday.options = {TodoOption::dday(QDateTime(QDate(2024, 7, 1), QTime(0, 0), Qt::UTC))};
        m_model->assign({todo("A"), someday});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
    }

private:
    std::unique_ptr<TodoListModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

QTEST_GUILESS_MAIN(TodoListModelTests)
#include "TodoListModelTests.moc"
