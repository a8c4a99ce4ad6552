#include "LogCapture.h"
#include "PinnedTimeZone.h"
#include "TodoWriteTest.h"

#include "Common/Localized.h"
#include "Data/TodoOptionList.h"
#include "Data/UuidText.h"
#include "State/TodoOptionPopupViewModel.h"
#include "Data/TodoUseCase.h"
#include "Screens/Todo/TodoViewModel.h"
#include "State/Watch/ZorimWatchDependencyRepository.h"

#include "ZorimUserDefaults.h"

#include <QSignalSpy>
#include <QTest>

using Type = TodoModel::TodoType;
using ListType = TodoViewModel::ListType;
using Result = TodoViewModel::Result;

namespace {

// Seeding, loading and dropping share this value, and the other dates are derived from it with
// addDays, so changing it moves them together.
const QDateTime day = QDateTime(QDate(2024, 5, 2), QTime(9, 0));

// Takes the rows in their current order, so one comparison covers both which to-dos are shown and
// how they are sorted.
QStringList texts(const TodoListModel* list)
{
    return TodoWriteFixture::texts(list->todos());
}

QString idOf(const TodoModel& todo)
{
    return uuidText(todo.id);
}

} // namespace

// Qt Test runs the private slots as tests, with init and cleanup around each one, and feeds a test
// from the slot of the same name ending in _data. Helpers therefore stay above the private slots
// section, or they would be run as tests too.
class TodoViewModelTests : public TodoWriteTest
{
    Q_OBJECT

    std::unique_ptr<TodoViewModel> m_viewModel;

    // Today A, B, C on the day; someday S, T.
    void seedAndFetch()
    {
        // The counter gives both letter and position: i = 1 seeds "B" at index 1. The positions
        // run from 0 without gaps.
        for (int i = 0; i < 3; ++i)
            m_store->seed(Type::today, QString(QChar(char16_t('A' + i))), i, day);
        // Someday rows are seeded without a date; only the today rows belong to a day.
        m_store->seed(Type::someday, "S", 0);
        m_store->seed(Type::someday, "T", 1);
        fetch(day);
    }

    // Loads a date and returns once the someday list has been assigned. Callers read both lists
    // right afterwards, so they rely on the today list being filled by then as well.
    void fetch(const QDateTime& date)
    {
        // The spy has to exist before the load starts, or an assignment could pass uncounted.
        QSignalSpy assigned(m_viewModel->somedayTodoList(), &TodoListModel::assigned);
        m_viewModel->fetch(date);
        QTRY_COMPARE(assigned.count(), 1);
    }

    // Asks the store and not the view model, so a test can tell the saved order from the shown
    // one; the two differ during a drag. The day is fixed, so rows of other days need another
    // check.
    QStringList saved(Type type) const { return m_store->savedContiguous(type, day); }

private slots:
    // Runs once, before the first test. Dates here are built without a zone and so mean local
    // time; a fixed zone keeps them from depending on the machine.
    void initTestCase() { pinTimeZone("Europe/Berlin"); }

    void init()
    {
        // The base class goes first because the view model is built on the use case of its store.
        TodoWriteTest::init();
        m_viewModel = std::make_unique<TodoViewModel>(m_store->useCase());
    }
    void cleanup()
    {
        // The reverse order of init: the view model goes before the base class cleans up what it
        // was built on.
        m_viewModel.reset();
        TodoWriteTest::cleanup();
    }

    void fetchPublishesBothLists()
    {
        seedAndFetch();
        QCOMPARE(texts(m_viewModel->todayTodoList()), (QStringList{"A", "B", "C"}));
        QCOMPARE(texts(m_viewModel->somedayTodoList()), (QStringList{"S", "T"}));
        QCOMPARE(m_viewModel->selectedDate(), day);
        QVERIFY(!m_viewModel->allCompletion());
        // Row 1 is the second row, "B". The map must carry its id, text and list type.
        const QVariantMap row = m_viewModel->todayTodoList()->get(1);
        QCOMPARE(row.value("todo").toString(), "B");
        QCOMPARE(row.value("todoId").toString(), idOf(m_store->find("B")));
        QCOMPARE(row.value("type").value<ListType>(), ListType::Today);
    }

    // The option is given to the dragged row only. An empty enteredRow stands for the list's
    // header, and the last two columns hold the expected texts separated by spaces. For a drop
    // that needs confirmation they describe the stored lists, which stay as seeded.
    void dropDecision_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<TodoOption>("option");
        QTest::addColumn<ListType>("enteredList");
        QTest::addColumn<QString>("enteredRow");
        QTest::addColumn<bool>("needsConfirmation");
        QTest::addColumn<ListType>("resultType");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("someday");

        const TodoOption none = TodoOption::none();
        const TodoOption dday = TodoOption::dday(day.addDays(10));
        const TodoOption repeat =
            TodoOption::repeat(RepeatModel(QUuid::createUuid(), RepeatModel::RepeatType::everyday()));
        // Dragging upwards puts the row before the one it enters: "C" over "A" turns A B C into C
        // A B.
        QTest::newRow("same list: reorder")
            << "C" << none << ListType::Today << "A" << false << ListType::Today << "C A B"
            << "S T";
        QTest::newRow("same list onto itself")
            << "B" << none << ListType::Today << "B" << false << ListType::Today << "A B C"
            << "S T";
        // A header names no row, so the dragged one goes to the end: "A" leaves the front and the
        // list reads B C A.
        QTest::newRow("same list, its header")
            << "A" << none << ListType::Today << "" << false << ListType::Today << "B C A"
            << "S T";
        // Coming from the other list, the row goes to the end whichever row it enters: "S" over
        // "B" gives A B C S, not A S B C.
        QTest::newRow("someday onto a today row: move")
            << "S" << none << ListType::Today << "B" << false << ListType::Today << "A B C S"
            << "T";
        QTest::newRow("today onto the someday header: move")
            << "A" << none << ListType::Someday << "" << false << ListType::Someday << "B C"
            << "S T A";
        // A to-do with a D-day or a repeat rule does not change lists by the drop alone, so both
        // stored lists are expected unchanged.
        QTest::newRow("someday with a D-day: confirmation")
            << "S" << dday << ListType::Today << "" << true << ListType::Today << "A B C"
            << "S T";
        QTest::newRow("today with a repeat rule: confirmation")
            << "B" << repeat << ListType::Someday << "S" << true << ListType::Someday << "A B C"
            << "S T";
    }
    void dropDecision()
    {
        QFETCH(QString, dragged);
        QFETCH(TodoOption, option);
        QFETCH(ListType, enteredList);
        QFETCH(QString, enteredRow);
        QFETCH(bool, needsConfirmation);
        QFETCH(ListType, resultType);
        QFETCH(QString, today);
        QFETCH(QString, someday);
        // Encodes the row's option as a list of one for the dragged text, even when that option is
        // none. The other rows get no options at all.
        const auto optionsOf = [&](const QString& text) {
            return text == dragged ? std::optional(TodoOptionList::encode({option})) : std::nullopt;
        };
        for (int i = 0; i < 3; ++i) {
            const QString text(QChar(char16_t('A' + i)));
            m_store->seed(Type::today, text, i, day, false, optionsOf(text));
        }
        m_store->seed(Type::someday, "S", 0, std::nullopt, false, optionsOf("S"));
        m_store->seed(Type::someday, "T", 1, std::nullopt, false, optionsOf("T"));
        fetch(day);
        // Counted after seeding and loading, so any later difference comes from the drag and drop.
        const int seeded = m_store->transactions();
        // A copy from before the drag. The confirmation must still name this type as the source
        // although the shown row has already changed lists.
        const TodoModel source = m_store->find(dragged);

        // Both spies are set up before the drag, so a signal sent from inside drop is counted too.
        QSignalSpy results(m_viewModel.get(), &TodoViewModel::result);
        QSignalSpy confirmations(m_viewModel.get(), &TodoViewModel::changeTypeConfirmationNeeded);
        m_viewModel->startDrag(idOf(source));
        QCOMPARE(m_viewModel->property("draggingTodo").value<TodoModel>().todo, dragged);
        // The empty text is passed on as it is, because there is no to-do to look up for a header.
        m_viewModel->dragEnter(enteredList, enteredRow.isEmpty() ? QString() : idOf(m_store->find(enteredRow)));
        m_viewModel->drop(day);
        // Checked without waiting: the drag is over when drop returns, even though the result may
        // still be on its way.
        QVERIFY(!m_viewModel->isDragging());

        QTRY_COMPARE(results.count(), 1);
        QCOMPARE(results.at(0).at(0).value<Result>(), Result::DidSuccessUpdate);
        QCOMPARE(results.at(0).at(1).value<ListType>(), resultType);
        QCOMPARE(confirmations.count(), needsConfirmation ? 1 : 0);
        if (needsConfirmation) {
            // The signal carries the to-do twice with the same id: first with the type it has in
            // the store, then with the type of the list it was dropped on.
            const TodoModel sourceTodo = confirmations.at(0).at(0).value<TodoModel>();
            const TodoModel destinationTodo = confirmations.at(0).at(1).value<TodoModel>();
            QCOMPARE(sourceTodo.id, source.id);
            QCOMPARE(sourceTodo.type, source.type);
            QCOMPARE(destinationTodo.id, source.id);
            QCOMPARE(destinationTodo.type, TodoLists::todoType(enteredList));
            // Asking is all that happened: the store ran no transaction since the lists were
            // loaded.
            QCOMPARE(m_store->transactions(), seeded);
        } else {
            // The lists shown after the result are the stored ones.
            QCOMPARE(texts(m_viewModel->todayTodoList()), today.split(' ', Qt::SkipEmptyParts));
            QCOMPARE(texts(m_viewModel->somedayTodoList()), someday.split(' ', Qt::SkipEmptyParts));
        }
        // Holds for both branches: the new order after a plain drop, the seeded order while a
        // confirmation is pending.
        QCOMPARE(saved(Type::today), today.split(' ', Qt::SkipEmptyParts));
        QCOMPARE(saved(Type::someday), someday.split(' ', Qt::SkipEmptyParts));
    }

    // dragEnter rearranges the shown lists at once, without waiting, and leaves the store alone
    // until a drop. It returns true for a move within one list and false when the row changes
    // lists.
    void dragMovesRowsWhileHovering()
    {
        seedAndFetch();
        m_viewModel->startDrag(idOf(m_store->find("A")));
        QVERIFY(m_viewModel->dragEnter(ListType::Today, idOf(m_store->find("C"))));
        // Dragging downwards puts the row after the one it enters, so "A" over "C" ends last.
        QCOMPARE(texts(m_viewModel->todayTodoList()), (QStringList{"B", "C", "A"}));
        QVERIFY(!m_viewModel->dragEnter(ListType::Someday, idOf(m_store->find("S"))));
        QCOMPARE(texts(m_viewModel->todayTodoList()), (QStringList{"B", "C"}));
        QCOMPARE(texts(m_viewModel->somedayTodoList()), (QStringList{"S", "T", "A"}));
        // The moved row is adapted to its new list and does not keep its old type: it becomes a
        // someday to-do at index 2, behind S and T.
        QCOMPARE(m_viewModel->somedayTodoList()->at(2).type, Type::someday);
        QCOMPARE(m_viewModel->somedayTodoList()->at(2).index, 2);
        // And back: the end of its first list.
        QVERIFY(!m_viewModel->dragEnter(ListType::Today, QString()));
        QCOMPARE(texts(m_viewModel->todayTodoList()), (QStringList{"B", "C", "A"}));
        // Three moves later the store still has the seeded order, since nothing was dropped.
        QCOMPARE(saved(Type::today), (QStringList{"A", "B", "C"}));
    }

    // Ending a drag without a drop has to undo the hovering, which is done by reading the store
    // again; hence the wait for the today list.
    void dragEndedWithoutDropReloads()
    {
        seedAndFetch();
        QSignalSpy dragging(m_viewModel.get(), &TodoViewModel::draggingTodoChanged);
        m_viewModel->startDrag(idOf(m_store->find("A")));
        m_viewModel->dragEnter(ListType::Someday, QString());
        m_viewModel->endDrag();
        QVERIFY(!m_viewModel->isDragging());
        // One change when the drag starts and one when it ends. Entering the other list in between
        // sends none.
        QCOMPARE(dragging.count(), 2);
        QTRY_COMPARE(texts(m_viewModel->todayTodoList()), (QStringList{"A", "B", "C"}));
        QCOMPARE(texts(m_viewModel->somedayTodoList()), (QStringList{"S", "T"}));
        QCOMPARE(saved(Type::someday), (QStringList{"S", "T"}));
    }

    void cancelledListChangeShowsTheStoreAgain()
    {
        // The D-day makes the drop stop at the confirmation. Without it the move would be written
        // and there would be nothing to cancel.
        m_store->seed(Type::someday, "S", 0, std::nullopt, false, TodoOptionList::encode({TodoOption::dday(day)}));
        m_store->seed(Type::today, "A", 0, day);
        fetch(day);
        ZorimControl control;
        m_viewModel->setControl(&control);
        m_viewModel->startDrag(idOf(m_store->find("S")));
        m_viewModel->dragEnter(ListType::Today, QString());
        m_viewModel->drop(day);
        // While the question is open the page keeps the dragged arrangement, with "S" behind "A".
        QCOMPARE(texts(m_viewModel->todayTodoList()), (QStringList{"A", "S"}));
        // The request to reload arrives over the control, which is why it had to be attached
        // before the drag.
        control.execute(ZorimControl::Event::resetTodos());
        QTRY_COMPARE(texts(m_viewModel->todayTodoList()), QStringList{"A"});
        QCOMPARE(texts(m_viewModel->somedayTodoList()), QStringList{"S"});
    }

    void listsPublishedBeforeResult()
    {
        // With this setting a completed row moves to the end of its list, so completing "A" turns
        // A B into B A.
        ZorimUserDefaults::Setting::needsReorderCompleteTodoToLast().setWrappedValue(true);
        m_store->seed(Type::today, "A", 0, day);
        m_store->seed(Type::today, "B", 1, day, true);
        fetch(day);
        QStringList shownAtResult;
        bool allCompletionAtResult = false;
        // Takes the lists and the flag inside the signal. Reading them after the wait below would
        // also pass if they were updated later than the result.
        connect(m_viewModel.get(), &TodoViewModel::result, this, [&] {
            shownAtResult = texts(m_viewModel->todayTodoList());
            allCompletionAtResult = m_viewModel->allCompletion();
        });
        QSignalSpy results(m_viewModel.get(), &TodoViewModel::result);
        m_viewModel->updateCompletion(idOf(m_store->find("A")));
        QTRY_COMPARE(results.count(), 1);
        QCOMPARE(shownAtResult, (QStringList{"B", "A"}));
        // "B" was seeded as completed, so completing "A" finishes the day.
        QVERIFY(allCompletionAtResult);
        QCOMPARE(results.at(0).at(1).value<ListType>(), ListType::Today);
        QCOMPARE(saved(Type::today), (QStringList{"B", "A"}));
    }

    // A new to-do takes the first place of its list and pushes the others down. Three calls give
    // two results, because a text of only spaces creates nothing and reports nothing.
    void createAppearsAtTheTop()
    {
        seedAndFetch();
        QSignalSpy results(m_viewModel.get(), &TodoViewModel::result);
        m_viewModel->create("N", ListType::Today, day);
        m_viewModel->create("M", ListType::Someday, day);
        m_viewModel->create("  ", ListType::Today, day);
        QTRY_COMPARE(results.count(), 2);
        QCOMPARE(results.at(0).at(0).value<Result>(), Result::DidSuccessCreate);
        QCOMPARE(texts(m_viewModel->todayTodoList()), (QStringList{"N", "A", "B", "C"}));
        QCOMPARE(texts(m_viewModel->somedayTodoList()), (QStringList{"M", "S", "T"}));
        QCOMPARE(saved(Type::today), (QStringList{"N", "A", "B", "C"}));
        QCOMPARE(m_store->find("N").date, day);
        // The day is passed for both lists, but a someday to-do is stored without a date.
        QCOMPARE(m_store->find("M").date, std::nullopt);
    }

    // A rename must reach the view as changed data on the existing row. Removing and inserting the
    // row would make a view discard its delegate and build a new one.
    void renameKeepsRowIdentity()
    {
        seedAndFetch();
        // The spies start after the load, so the rows it inserted are not counted.
        QSignalSpy removed(m_viewModel->todayTodoList(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(m_viewModel->todayTodoList(), &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(m_viewModel->todayTodoList(), &QAbstractItemModel::dataChanged);
        QSignalSpy results(m_viewModel.get(), &TodoViewModel::result);
        m_viewModel->updateText(idOf(m_store->find("B")), "renamed");
        QTRY_COMPARE(results.count(), 1);
        QCOMPARE(texts(m_viewModel->todayTodoList()), (QStringList{"A", "renamed", "C"}));
        QCOMPARE(removed.count(), 0);
        QCOMPARE(inserted.count(), 0);
        QVERIFY(changed.count() > 0);
    }

    void failedFetchLogsOneLineAndKeepsLists()
    {
        seedAndFetch();
        // Capturing starts after the successful load, so the one line expected below belongs to
        // the failed one.
        LogCapture capture;
        m_store->breakReads();
        // Asks for a different day, so the unchanged lists below are really the ones kept from
        // before and not an empty result for the new day.
        m_viewModel->fetch(day.addDays(1));
        QTRY_COMPARE(capture.lines().size(), 1);
        const auto line = capture.lines().first();
        QCOMPARE(line.category, "ZORIM_todolist");
        QVERIFY2(line.message.startsWith("[❌] "), qPrintable(line.message));
        QCOMPARE(texts(m_viewModel->todayTodoList()), (QStringList{"A", "B", "C"}));
        QCOMPARE(texts(m_viewModel->somedayTodoList()), (QStringList{"S", "T"}));
    }

    // A write the disk refuses sends no result and counts nothing; it is logged, and the
    // lists go back to what the store holds, dragged order included.
    void failedWriteIsLoggedAndTheListsShowTheStore()
    {
        seedAndFetch();
        ZorimUserDefaultState userDefaults;
        m_viewModel->setUserDefaults(&userDefaults);
        ZorimUserDefaults::AppReview::createdCompletedTodoCount().setWrappedValue(0);
        // Both actions below need to write "A": completing it, and dragging "C" above it, which
        // shifts "A" from index 0 to 1. So refusing this one row makes each of them fail.
        m_store->refuseWritesOf(Type::today, "A");
        QSignalSpy results(m_viewModel.get(), &TodoViewModel::result);
        LogCapture capture;
        // Counts only the lines in the page's own category, as a refused write may be logged
        // elsewhere too.
        const auto pageLines = [&capture] {
            int count = 0;
            for (const auto& line : capture.lines())
                count += line.category == "ZORIM_todolist" ? 1 : 0;
            return count;
        };
        m_viewModel->updateCompletion(idOf(m_store->find("A")));
        QTRY_COMPARE(pageLines(), 1);

        QSignalSpy assigned(m_viewModel->todayTodoList(), &TodoListModel::assigned);
        m_viewModel->startDrag(idOf(m_store->find("C")));
        m_viewModel->dragEnter(ListType::Today, idOf(m_store->find("A")));
        QCOMPARE(texts(m_viewModel->todayTodoList()), (QStringList{"C", "A", "B"}));
        m_viewModel->drop(day);
        // The count goes on from the first failure: one line for the completion and one for the
        // drop.
        QTRY_COMPARE(pageLines(), 2);
        QTRY_COMPARE(texts(m_viewModel->todayTodoList()), (QStringList{"A", "B", "C"}));
        QCOMPARE(results.count(), 0);
        QVERIFY(!m_store->find("A").completed);
        QCOMPARE(ZorimUserDefaults::AppReview::createdCompletedTodoCount().wrappedValue(), 0);
    }

    // Where the user changed a to-do, a write that did not reach the store says so.
    void aRefusedWriteIsToldInWords()
    {
        seedAndFetch();
        ZorimControl control;
        m_viewModel->setControl(&control);
        QList<ZorimControl::PresentType> presented;
        // Keeps the whole request and not just its kind, as the message is examined too.
        connect(&control, &ZorimControl::present, this,
                [&](const ZorimControl::PresentType& type) { presented.append(type); });
        m_store->refuseWritesOf(Type::today, "A");
        // The page reads the store again after the failure; the test ends once it has.
        QSignalSpy reloaded(m_viewModel->todayTodoList(), &TodoListModel::assigned);
        m_viewModel->updateCompletion(idOf(m_store->find("A")));
        QTRY_COMPARE(presented.size(), 1);
        QTRY_VERIFY(reloaded.count() > 0);
        QCOMPARE(presented.first().kind(), ZorimControl::PresentType::Kind::messageToast);
        // Takes the translated text up to its placeholder, the part that does not depend on the
        // failure.
        const QString words = localized("todo_write_failed").section("%@", 0, 0);
        // Guards the comparison below: an empty text would match any message, and a text starting
        // with the key would mean no translation was found.
        QVERIFY(!words.isEmpty() && !words.startsWith("todo_write_failed"));
        QVERIFY2(presented.first().message().startsWith(words), qPrintable(presented.first().message()));
        QVERIFY(presented.first().message().contains("refused"));
    }

    // What another writer stores shows on the page without anything done there: a
    // completion from the watch, a to-do added elsewhere.
    void showsWhatOthersStore()
    {
        seedAndFetch();
        ZorimUserDefaultState userDefaults;
        const auto watchRepository = std::make_shared<ZorimWatchDependencyRepository>();
        // The watch side writes through a context of its own on the same store, so the change does
        // not pass through the view model.
        watchRepository->configure(m_store->store().newContext(), userDefaults);
        const TodoModel b = m_store->find("B");
        const WatchTodoModel completed{
            .id = b.id, .completed = true, .type = WatchTodoModel::TodoType::today, .todo = "B"};
        // Blocks until the coroutine has finished, so the write is done before the page is
        // checked.
        QVERIFY(QCoro::waitFor(watchRepository->updateTodo(completed)));
        QTRY_VERIFY(m_viewModel->todayTodoList()->at(1).completed);
        // Seeded after the load and with no call on the view model; the page has to notice it by
        // itself.
        m_store->seed(Type::someday, "U", 2);
        QTRY_COMPARE(texts(m_viewModel->somedayTodoList()), (QStringList{"S", "T", "U"}));
    }

    // Created and completed to-dos are counted for the review request once stored; a text
    // of only spaces is no to-do.
    void countsWhatWasStored()
    {
        seedAndFetch();
        ZorimUserDefaultState userDefaults;
        m_viewModel->setUserDefaults(&userDefaults);
        // The counters are kept in the user defaults, so they are set to zero before the absolute
        // values below are compared.
        ZorimUserDefaults::AppReview::createdTodoCount().setWrappedValue(0);
        ZorimUserDefaults::AppReview::createdCompletedTodoCount().setWrappedValue(0);
        QSignalSpy results(m_viewModel.get(), &TodoViewModel::result);
        m_viewModel->create("   ", ListType::Today, day);
        m_viewModel->create("N", ListType::Today, day);
        m_viewModel->updateCompletion(idOf(m_store->find("A")));
        // Two results from three calls: the blank text is dropped, and "N" and the completion of
        // "A" each report one.
        QTRY_COMPARE(results.count(), 2);
        QCOMPARE(ZorimUserDefaults::AppReview::createdTodoCount().wrappedValue(), 1);
        QCOMPARE(ZorimUserDefaults::AppReview::createdCompletedTodoCount().wrappedValue(), 1);
    }

    // Completing the day's last open to-do asks for the all-done toast, once.
    void allDoneToastAfterTheLastCompletion()
    {
        m_store->seed(Type::today, "A", 0, day, true);
        m_store->seed(Type::today, "B", 1, day);
        fetch(day);
        ZorimControl control;
        m_viewModel->setControl(&control);
        QList<ZorimControl::PresentType::Kind> presented;
        connect(&control, &ZorimControl::present, this,
                [&](const ZorimControl::PresentType& type) { presented.append(type.kind()); });
        QSignalSpy results(m_viewModel.get(), &TodoViewModel::result);
        // A stored change that leaves "B" open must not bring up the toast.
        m_viewModel->updateText(idOf(m_store->find("B")), "B2");
        QTRY_COMPARE(results.count(), 1);
        QVERIFY(presented.isEmpty());
        // Looked up by the new text, which the store has by now because the result of the rename
        // was awaited.
        m_viewModel->updateCompletion(idOf(m_store->find("B2")));
        QTRY_COMPARE(results.count(), 2);
        // Comparing the whole list also proves that the toast was requested just once.
        QCOMPARE(presented, QList{ZorimControl::PresentType::Kind::completeTodayTodoToast});
    }

    // A completed someday to-do with a D-day dropped on an all-done day only asks for the
    // list-change confirmation, and the day is all done as the drag left it.
    void allDoneToastAfterADropThatAsksForConfirmation()
    {
        m_store->seed(Type::today, "A", 0, day, true);
        // Completed, so that the day stays all done with "S" in it; the D-day makes the drop ask
        // first.
        m_store->seed(Type::someday, "S", 0, std::nullopt, true,
                      TodoOptionList::encode({TodoOption::dday(day.addDays(10))}));
        fetch(day);
        ZorimControl control;
        m_viewModel->setControl(&control);
        QList<ZorimControl::PresentType::Kind> presented;
        connect(&control, &ZorimControl::present, this,
                [&](const ZorimControl::PresentType& type) { presented.append(type.kind()); });
        QSignalSpy confirmations(m_viewModel.get(), &TodoViewModel::changeTypeConfirmationNeeded);
        m_viewModel->startDrag(idOf(m_store->find("S")));
        m_viewModel->dragEnter(ListType::Today, idOf(m_store->find("A")));
        m_viewModel->drop(day);
        // No waiting here: both the question and the toast are requested before drop returns.
        QCOMPARE(confirmations.count(), 1);
        QCOMPARE(presented, QList{ZorimControl::PresentType::Kind::completeTodayTodoToast});
        // The control is local to this test while the view model lives until cleanup, so the view
        // model lets go of it first.
        m_viewModel->setControl(nullptr);
    }

    // The calendar re-reads its marks on `todoComplete`: it is sent once the completion is
    // on disk (moved to the end of its list too), and not at all when the write fails.
    void completionIsAnnouncedOnceStored()
    {
        seedAndFetch();
        ZorimControl control;
        m_viewModel->setControl(&control);
        QList<bool> storedAtAnnouncement;
        // Reads the store while the event is being handled, so the recorded value tells whether
        // the completion was saved before it was announced.
        connect(&control, &ZorimControl::event, this, [&](const ZorimControl::Event& event) {
            if (event.kind() == ZorimControl::Event::Kind::todoComplete)
                storedAtAnnouncement.append(m_store->find("A").completed);
        });
        m_viewModel->updateCompletion(idOf(m_store->find("A")));
        QTRY_COMPARE(storedAtAnnouncement, QList<bool>{true});
        QCOMPARE(saved(Type::today), (QStringList{"B", "C", "A"}));

        m_store->refuseWritesOf(Type::today, "B");
        QSignalSpy assigned(m_viewModel->todayTodoList(), &TodoListModel::assigned);
        m_viewModel->updateCompletion(idOf(m_store->find("B")));
        // The lists are assigned again after the refused write. Only then does an unchanged count
        // show that no announcement was made.
        QTRY_COMPARE(assigned.count(), 1);
        QCOMPARE(storedAtAnnouncement.size(), 1);
    }

    // Two fetches close together: the lists end with the newer one's day.
    void newestLoadWins()
    {
        seedAndFetch();
        // Another day's to-do: the page shows nothing it touched.
        m_store->seed(Type::today, "next", 0, day.addDays(1));
        QSignalSpy assigned(m_viewModel->todayTodoList(), &TodoListModel::assigned);
        // The calls follow each other without a wait, and the middle one asks for the other day.
        // If its load came in last, the lists would show A B C.
        m_viewModel->fetch(day.addDays(1));
        m_viewModel->fetch(day);
        m_viewModel->fetch(day.addDays(1));
        // The earlier requests are superseded before they finish: one assignment.
        QTRY_COMPARE(assigned.count(), 1);
        QCOMPARE(texts(m_viewModel->todayTodoList()), QStringList{"next"});
        QCOMPARE(m_viewModel->selectedDate(), day.addDays(1));
    }

    // A long someday list does not hold back the page's first load: it shows a screenful of
    // rows and the day, the rest follow in order on later turns, and a load meanwhile brings
    // it whole.
    void longSomedayListFollowsTheFirstLoad_data()
    {
        QTest::addColumn<bool>("loadsAgain");
        QTest::addColumn<int>("assignments");
        // Of the 65 rows the first assignment brings 20, and the remaining 45 follow in three
        // more, which makes 4.
        QTest::newRow("rows follow in turns") << false << 4;
        // The first 20 rows, then the complete list from the second load; the remaining turns of
        // the first load no longer assign anything.
        QTest::newRow("a load meanwhile brings the whole list") << true << 2;
    }

    void longSomedayListFollowsTheFirstLoad()
    {
        QFETCH(bool, loadsAgain);
        QFETCH(int, assignments);
        QStringList someday;
        for (int i = 0; i < 65; ++i) {
            someday.append(QStringLiteral("S%1").arg(i));
            m_store->seed(Type::someday, someday.last(), i);
        }
        m_store->seed(Type::today, "A", 0, day);
        // What the page has when it first shows, before later turns add to it.
        QList<QStringList> shown;
        // Connected before the load, as the flag may change only once. Loading again from inside
        // the handler starts the second load before the remaining rows have followed.
        connect(m_viewModel.get(), &TodoViewModel::isLoadedChanged, this, [&] {
            shown = {texts(m_viewModel->todayTodoList()), texts(m_viewModel->somedayTodoList())};
            if (loadsAgain)
                m_viewModel->fetch(day);
        });
        QSignalSpy assigned(m_viewModel->somedayTodoList(), &TodoListModel::assigned);
        // Called directly, because the helper waits for exactly one assignment and this load can
        // make four.
        m_viewModel->fetch(day);
        QTRY_VERIFY(!shown.isEmpty());
        QCOMPARE(shown, (QList<QStringList>{{"A"}, someday.first(20)}));
        QTRY_COMPARE(texts(m_viewModel->somedayTodoList()), someday);
        // The full list alone would not tell the two cases apart; the number of assignments does.
        QCOMPARE(assigned.count(), assignments);
    }

    // Each request reaches the control during the call itself, so the lists are compared without
    // waiting.
    void requestsOnTheBus()
    {
        seedAndFetch();
        ZorimControl control;
        m_viewModel->setControl(&control);
        QList<ZorimControl::PresentType> presented;
        QList<ZorimControl::Event> events;
        connect(&control, &ZorimControl::present, this,
                [&](const ZorimControl::PresentType& type) { presented.append(type); });
        connect(&control, &ZorimControl::event, this, [&](const ZorimControl::Event& event) { events.append(event); });
        const QString b = idOf(m_store->find("B"));
        m_viewModel->presentTodoSetting(b);
        m_viewModel->presentRepeatSetting(b);
        m_viewModel->presentDeletePopup(b);
        // A text that is no id finds no to-do and presents nothing, so the four calls leave three
        // requests.
        m_viewModel->presentTodoSetting("not an id");
        m_viewModel->executeWritingMode(b, true);
        // An empty id still sends an event, but one without a to-do.
        m_viewModel->executeWritingMode(QString(), false);
        QCOMPARE(presented.size(), 3);
        QCOMPARE(presented.at(0).kind(), ZorimControl::PresentType::Kind::todoSetting);
        QCOMPARE(presented.at(1).kind(), ZorimControl::PresentType::Kind::repeatSetting);
        QCOMPARE(presented.at(2).kind(), ZorimControl::PresentType::Kind::deletePopup);
        QCOMPARE(presented.at(2).todo()->todo, "B");
        QCOMPARE(events.size(), 2);
        QCOMPARE(events.at(0).todo()->todo, "B");
        QVERIFY(events.at(0).isWrite());
        QVERIFY(!events.at(1).todo().has_value());

        const TodoModel source = m_store->find("S");
        // A copy with the same id and only the type changed, the same pair that a drop sends with
        // changeTypeConfirmationNeeded.
        TodoModel destination = source;
        destination.type = Type::today;
        m_viewModel->presentChangeTypePopup(source, destination, day);
        QCOMPARE(presented.size(), 4);
        QCOMPARE(presented.at(3).kind(), ZorimControl::PresentType::Kind::todoOptionPopup);
        QCOMPARE(presented.at(3).viewModel()->sourceTodo().id, source.id);
    }

    // Nothing is seeded: a day without to-dos counts as all done, and the empty lists are still
    // assigned, or the helper would time out.
    void allCompletionOfAnEmptyDay()
    {
        fetch(day);
        QVERIFY(m_viewModel->allCompletion());
    }
};

// Provides main with an application object and runs the class. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TodoViewModelTests)
#include "TodoViewModelTests.moc"
