/*
 * Checks what receivers of a ZorimControl get when its signals are emitted and its execute
 * functions are called. The receivers are signal spies and lambdas, and results are compared
 * straight after the calls, with no event loop turn in between, so delivery has to be direct. Each
 * test builds its own control, but the reload count comes from WidgetCenter::shared() and is
 * compared with a value read earlier in the same test.
 */
#include "State/ZorimControl.h"
#include "WidgetCenter.h"

#include <QSignalSpy>
#include <QTest>

using Platform::WidgetCenter;

namespace {
TodoModel buyMilk()
{
    TodoModel todo;
    todo.id = QUuid::createUuid();
    todo.todo = QStringLiteral("Buy milk");
    return todo;
}
} // namespace

class ZorimControlTests : public QObject
{
    Q_OBJECT

private slots:
    void requestsReachReceiversWithinTheCall()
    {
        ZorimControl control;
        const TodoModel todo = buyMilk();
        control.present(ZorimControl::PresentType::todoSetting(todo));

        QList<ZorimControl::PresentType> presented;
        QList<ZorimControl::PresentType> dismissed;
        QSignalSpy pushed(&control, &ZorimControl::push);
        connect(&control, &ZorimControl::present, this, [&](const auto& type) { presented << type; });
        connect(&control, &ZorimControl::dismiss, this, [&](const auto& type) { dismissed << type; });
        // A default QTime is invalid, and QDateTime turns it into midnight when the date is valid,
        // so the expected value further down equals this one.
        control.present(ZorimControl::PresentType::datePickerRepeatPopup(todo, QDateTime(QDate(2024, 3, 5), QTime())));
        control.push(ZorimControl::PushType::timeline);
        control.dismiss(ZorimControl::PresentType::todoSetting(TodoModel::dummy()));

        // Nothing sent before the spies existed reaches them.
        QCOMPARE(presented.count(), 1);
        const auto& type = presented.first();
        QCOMPARE(type.kind(), ZorimControl::PresentType::Kind::datePickerRepeatPopup);
        QCOMPARE(type.todo()->id, todo.id);
        QCOMPARE(type.date(), QDateTime(QDate(2024, 3, 5), QTime()));
        QCOMPARE(pushed.count(), 1);
        QCOMPARE(pushed.at(0).at(0).value<ZorimControl::PushType>(), ZorimControl::PushType::timeline);
        QCOMPARE(dismissed.count(), 1);
    }

    void executeReloadsTheWidgetsFirst()
    {
        ZorimControl control;
        const int before = WidgetCenter::shared().reloadCount();
        // Runs with no receiver connected, which shows that the reload does not depend on anyone
        // listening to event.
        control.execute(ZorimControl::Event::todoComplete());
        QCOMPARE(WidgetCenter::shared().reloadCount(), before + 1);

        QList<int> reloadsSeen;
        QList<ZorimControl::Event::Kind> first;
        QList<ZorimControl::Event::Kind> second;
        // Reads the count while the event is being delivered. With before at 5 the count is 6
        // after the call above, so the two events have to see 7 and 8; a reload made after the
        // emit would show 6 and 7.
        connect(&control, &ZorimControl::event, this, [&](const ZorimControl::Event& event) {
            reloadsSeen << WidgetCenter::shared().reloadCount();
            first << event.kind();
        });
        connect(&control, &ZorimControl::event, this,
                [&](const ZorimControl::Event& event) { second << event.kind(); });
        control.execute(ZorimControl::Event::reloadCalendar());
        control.execute(ZorimControl::Event::repeatEndDate(QDateTime(QDate(2024, 4, 1), QTime())));

        QCOMPARE(reloadsSeen, QList<int>({before + 2, before + 3}));
        const QList<ZorimControl::Event::Kind> expected{ZorimControl::Event::Kind::reloadCalendar,
                                                        ZorimControl::Event::Kind::repeatEndDate};
        QCOMPARE(first, expected);
        QCOMPARE(second, expected);
    }

    void writingModeReachesQmlReceivers_data()
    {
        QTest::addColumn<bool>("withRow");
        QTest::addColumn<bool>("fromQml");
        QTest::addColumn<bool>("isWrite");
        QTest::newRow("row starts writing") << true << false << true;
        QTest::newRow("QML row ends writing") << true << true << false;
        // A tap outside has no row. withRow false is paired only with fromQml true, as the direct
        // execute call below always passes a row.
        QTest::newRow("tap outside ends writing") << false << true << false;
    }
    void writingModeReachesQmlReceivers()
    {
        QFETCH(bool, withRow);
        QFETCH(bool, fromQml);
        QFETCH(bool, isWrite);
        ZorimControl control;
        QSignalSpy writingMode(&control, &ZorimControl::isWritingMode);
        QList<ZorimControl::Event> events;
        connect(&control, &ZorimControl::event, this, [&](const auto& event) { events << event; });
        const TodoModel row = buyMilk();
        if (fromQml)
            control.executeIsWritingMode(withRow ? QVariant::fromValue(row) : QVariant::fromValue(nullptr), isWrite);
        else
            control.execute(ZorimControl::Event::isWritingMode(row, isWrite));
        // Has to arrive at event alone: the counts below expect two events but one isWritingMode
        // signal.
        control.execute(ZorimControl::Event::updateTodo(buyMilk()));

        QCOMPARE(writingMode.count(), 1);
        const QVariant sentRow = writingMode.at(0).at(0);
        QCOMPARE(sentRow.metaType() == QMetaType::fromType<TodoModel>(), withRow);
        if (withRow)
            QCOMPARE(sentRow.value<TodoModel>().id, row.id);
        QCOMPARE(writingMode.at(0).at(1).toBool(), isWrite);
        QCOMPARE(events.count(), 2);
        const auto& event = events.first();
        QCOMPARE(event.kind(), ZorimControl::Event::Kind::isWritingMode);
        QCOMPARE(event.todo().has_value(), withRow);
        QCOMPARE(event.isWrite(), isWrite);
    }
};

QTEST_GUILESS_MAIN(ZorimControlTests)
#include "ZorimControlTests.moc"
