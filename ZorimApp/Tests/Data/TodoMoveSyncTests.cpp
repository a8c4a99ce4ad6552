#include "Installation.h"
#include "PinnedTimeZone.h"

#include "Data/TodoBatch.h"
#include "Data/TodoUseCase.h"
#include "TemporaryHome.h"

#include <QTest>

// Two installations on one cloud folder move to-dos of one day before either has seen the
// other's move: each move stays where its user made it.
class TodoMoveSyncTests : public QObject
{
    Q_OBJECT

private slots:
    void init() { pinTimeZone("Europe/Berlin"); }

    // A drag that moves a to-do past its neighbour moves that to-do only: the neighbour, put
    // on another day meanwhile on the other installation, stays there.
    void aTodoDraggedPastItsNeighbourLeavesTheNeighboursMoveElsewhere_data()
    {
        QTest::addColumn<qsizetype>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("dragged down past it") << qsizetype(0) << qint64(1) << QStringList{"a", "c"};
        QTest::newRow("dragged up past it") << qsizetype(2) << qint64(1) << QStringList{"a", "c"};
    }
    void aTodoDraggedPastItsNeighbourLeavesTheNeighboursMoveElsewhere()
    {
        QFETCH(qsizetype, from);
        QFETCH(qint64, to);
        QFETCH(QStringList, expected);
        TemporaryHome home;
        Installation a(home.filePath(QStringLiteral("A")), "Europe/Berlin");
        Installation b(home.filePath(QStringLiteral("B")), "Europe/Berlin");
        const QDate day(2026, 12, 20);
        a.write([&](TodoBatch& batch) {
            for (const char* text : {"c", "b", "a"})
                TodoUseCase::create(batch, todayTodo(QString::fromLatin1(text), a.startOf(day)));
        });
        a.sync();
        b.sync();
        QCOMPARE(b.list(day), numbered({"a", "b", "c"}));

        // A puts b off to the next day; B, not knowing, drags a neighbour of b past it.
        a.write([&](TodoBatch& batch) {
            const auto place = batch.find(TodoModel::TodoType::today, batch.todayList(day).at(1)->id);
            TodoUseCase::changeDate(batch, *place, a.startOf(day.addDays(1)));
        });
        b.write([&](TodoBatch& batch) { TodoUseCase::reorder(batch, *batch.todayList(day).at(from), to); });
        a.sync();
        b.sync();
        a.sync();
        for (Installation* side : {&a, &b}) {
            QCOMPARE(side->list(day), numbered(expected));
            QCOMPARE(side->list(day.addDays(1)), numbered({"b"}));
        }
    }
};

QTEST_GUILESS_MAIN(TodoMoveSyncTests)
#include "TodoMoveSyncTests.moc"
