#include "PinnedTimeZone.h"
#include "TodoTestRun.h"
#include "TodoWriteTest.h"

#include "Common/Date.h"
#include "Data/TodoFetch.h"
#include "Data/TodoUseCase.h"

#include "TodoManagedObject.h"
#include "ZorimUserDefaults.h"

#include <QTest>

using Type = TodoModel::TodoType;

Q_DECLARE_METATYPE(Type)

namespace {

const QDateTime day = QDateTime(QDate(2024, 5, 2), QTime(9, 0));
const QDateTime nextDay = QDateTime(QDate(2024, 5, 3), QTime(0, 0));

TodoModel newTodo(Type type, const QString& text, qint64 index, std::optional<QDateTime> date)
{
    return TodoModel{.id = QUuid::createUuid(),
                     .type = type,
                     .index = index,
                     .todo = text,
                     .date = type == Type::today ? date : std::nullopt};
}

// An alarm this version reads, next to an entry of a kind it does not know.
const QByteArray unreadableOptions = R"([{"alarm":{"_0":736502400}},{"reminder":{"_0":1}}])";

} // namespace

class TodoUseCaseTests : public TodoWriteTest
{
    Q_OBJECT

    TodoUseCase& useCase() { return *m_store->useCase(); }

    // Changes one stored field through a context of its own, as the watch or an import does.
    void writeElsewhere(const TodoModel& todo, const QString& key, const QVariant& value)
    {
        const auto context = m_store->store().newContext();
        context->performAndWait([&] {
            const auto found =
                context->fetch<TodoManagedObject>(TodoFetch::byId(TodoEntity::entityName(todo.type), todo.id));
            found.first()->setValue(key, value);
            context->save();
        });
    }

    // Runs one step of the little script of the tables below on list `type`.
    QCoro::Task<> step(Type type, QStringList words)
    {
        const QString verb = words.takeFirst();
        if (verb == "read") {
            co_await useCase().todos(Date::startOfDay(day), nextDay);
        } else if (verb == "create") {
            co_await useCase().create(newTodo(type, words[0], words[1].toLongLong(), day));
        } else if (verb == "reorder") {
            co_await useCase().reorder(m_store->find(words[0]), words[1].toLongLong());
        } else if (verb == "delete") {
            co_await useCase().deleteTodo(m_store->find(words[0]));
        } else if (verb == "complete" || verb == "reopen") {
            TodoModel todo = m_store->find(words[0]);
            todo.completed = verb == "complete";
            co_await useCase().update(todo, TodoField::completed);
        } else if (verb == "rename") {
            TodoModel todo = m_store->find(words[0]);
            todo.todo = words[1];
            co_await useCase().update(todo, TodoField::text);
        } else {
            qFatal("unknown step %s", qPrintable(verb));
        }
    }

    // Each step writes at most one transaction.
    QCoro::Task<bool> script(Type type, QString steps)
    {
        for (const QString& line : steps.split(';', Qt::SkipEmptyParts)) {
            const int before = m_store->transactions();
            co_await step(type, line.simplified().split(' '));
            if (m_store->transactions() - before > 1)
                co_return false;
        }
        co_return true;
    }

    QCoro::Task<bool> scriptSucceeds(Type type, QString steps)
    {
        try {
            co_return co_await script(type, steps);
        } catch (...) {
            co_return false;
        }
    }

private slots:
    void initTestCase() { pinTimeZone("Europe/Berlin"); }

    void init()
    {
        TodoWriteTest::init();
        ZorimUserDefaults::Setting::needsReorderCompleteTodoToLast().setWrappedValue(false);
    }

    void operations_data()
    {
        QTest::addColumn<Type>("type");
        QTest::addColumn<QString>("seedIndexes");
        QTest::addColumn<bool>("reorderCompleted");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("order");

        struct Row
        {
            const char* name;
            const char* seedIndexes;
            bool reorderCompleted;
            const char* steps;
            const char* order;
        };
        const Row rows[] = {
            {"reorder last to top", "0 1 2", false, "read; reorder C 0", "C A B"},
            {"reorder first to end", "0 1 2", false, "read; reorder A 2", "B C A"},
            {"reorder down by one", "0 1 2", false, "read; reorder A 1", "B A C"},
            {"reorder up by one", "0 1 2", false, "read; reorder C 1", "A C B"},
            {"reorder onto itself", "0 1 2", false, "read; reorder B 1", "A B C"},
            {"reorder past the end", "0 1 2", false, "read; reorder A 7", "B C A"},
            {"reorder before the start", "0 1 2", false, "read; reorder C -4", "C A B"},
            {"create at the top", "0 1 2", false, "read; create N 0", "N A B C"},
            {"create at the top three times", "0 1 2", false, "read; create N 0; create M 0; create O 0",
             "O M N A B C"},
            {"create at the end", "0 1 2", false, "read; create N 3", "A B C N"},
            {"create into an empty list", "", false, "read; create N 0", "N"},
            {"create without reading first", "0 1 2", false, "create N 0", "N A B C"},
            {"delete the first", "0 1 2", false, "read; delete A", "B C"},
            {"delete the last", "0 1 2", false, "read; delete C", "A B"},
            {"delete twice", "0 1 2", false, "read; delete B; delete A", "C"},
            {"complete, to the end on", "0 1 2", true, "read; complete A", "B C A"},
            {"complete, to the end off", "0 1 2", false, "read; complete A", "A B C"},
            {"complete the last, to the end on", "0 1 2", true, "read; complete C", "A B C"},
            {"rename a completed to-do stays", "0 1 2", true, "read; complete A; rename A X", "B C X"},
            {"reopen stays", "0 1 2", true, "read; complete A; reopen A", "B C A"},
            {"a list stored with gaps", "3 5 7", false, "read; complete B", "A B C"},
            {"a list stored with gaps, reorder", "3 5 7", false, "read; reorder C 0", "C A B"},
            {"a list stored with a duplicate", "0 0 1", false, "read; complete C", "A B C"},
            {"gaps mended by a create", "2 4 9", false, "read; create N 3", "A B C N"},
        };
        for (const Type type : {Type::today, Type::someday}) {
            for (const Row& row : rows) {
                QTest::addRow("%s: %s", type == Type::today ? "today" : "someday", row.name)
                    << type << QString(row.seedIndexes) << row.reorderCompleted << QString(row.steps)
                    << QString(row.order);
            }
        }
    }
    void operations()
    {
        QFETCH(Type, type);
        QFETCH(QString, seedIndexes);
        QFETCH(bool, reorderCompleted);
        QFETCH(QString, steps);
        QFETCH(QString, order);
        ZorimUserDefaults::Setting::needsReorderCompleteTodoToLast().setWrappedValue(reorderCompleted);
        const QStringList indexes = seedIndexes.split(' ', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < indexes.size(); ++i)
            m_store->seed(type, QString(QChar(char16_t('A' + i))), indexes[i].toLongLong(), day);
        // A list of the other kind and a neighbouring day stay untouched.
        const Type other = type == Type::today ? Type::someday : Type::today;
        m_store->seed(other, "P", 4, day);
        m_store->seed(Type::today, "Q", 4, nextDay);

        QVERIFY2(QCoro::waitFor(scriptSucceeds(type, steps)), "a step failed or wrote more than one transaction");

        QCOMPARE(m_store->savedContiguous(type, day), order.split(' ', Qt::SkipEmptyParts));
        QCOMPARE(TodoWriteFixture::indexes(m_store->savedList(other, day)), QList<qint64>{4});
        QCOMPARE(TodoWriteFixture::indexes(m_store->savedList(Type::today, nextDay)), QList<qint64>{4});
    }

    void readReturnsPositionsAndLists()
    {
        m_store->seed(Type::today, "A", 4, day);
        m_store->seed(Type::today, "B", 9, day);
        m_store->seed(Type::someday, "S", 3);
        const int seeded = m_store->transactions();
        const auto lists = QCoro::waitFor(useCase().todos(Date::startOfDay(day), nextDay));
        QCOMPARE(TodoWriteFixture::texts(lists.today), (QStringList{"A", "B"}));
        QCOMPARE(TodoWriteFixture::indexes(lists.today), (QList<qint64>{0, 1}));
        QCOMPARE(TodoWriteFixture::indexes(lists.someday), (QList<qint64>{0}));
        QCOMPARE(TodoWriteFixture::indexes(QCoro::waitFor(useCase().somedayTodos())), (QList<qint64>{3}));
        // Reading writes nothing.
        QCOMPARE(m_store->transactions(), seeded);
    }

    // A stale copy of a to-do changes only the field its write names: what another writer
    // stored meanwhile (the watch, an import, another screen) stays.
    void staleCopiesNeverUndoOtherWrites_data()
    {
        QTest::addColumn<QString>("elsewhereKey");
        QTest::addColumn<QVariant>("elsewhereValue");
        QTest::addColumn<QString>("pageStep");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QString>("order");
        QTest::newRow("watch completion, then a rename on the page") << "completed" << QVariant(true) << "rename"
                                                                     << "B2" << true << "A B2 C";
        QTest::newRow("an import's rename, then a tick") << "todo" << QVariant("B3") << "tick"
                                                         << "B3" << true << "A B3 C";
        QTest::newRow("completion elsewhere, then a neighbour's reorder")
            << "completed" << QVariant(true) << "reorder C to top"
            << "B" << true << "C A B";
        QTest::newRow("rename elsewhere, then a create shifts it") << "todo" << QVariant("B4") << "create at top"
                                                                   << "B4" << false << "N A B4 C";
    }
    void staleCopiesNeverUndoOtherWrites()
    {
        QFETCH(QString, elsewhereKey);
        QFETCH(QVariant, elsewhereValue);
        QFETCH(QString, pageStep);
        QFETCH(QString, text);
        QFETCH(bool, completed);
        QFETCH(QString, order);
        m_store->seed(Type::today, "A", 0, day);
        const TodoModel b = m_store->seed(Type::today, "B", 1, day);
        const TodoModel c = m_store->seed(Type::today, "C", 2, day);
        // What the page shows, read before the other write.
        const auto shown = QCoro::waitFor(useCase().todos(Date::startOfDay(day), nextDay)).today;
        writeElsewhere(b, elsewhereKey, elsewhereValue);

        TodoModel staleB = shown.at(1);
        if (pageStep == "rename") {
            staleB.todo = "B2";
            QVERIFY(succeeds(useCase().update(staleB, TodoField::text)));
        } else if (pageStep == "tick") {
            staleB.completed = true;
            QVERIFY(succeeds(useCase().update(staleB, TodoField::completed)));
        } else if (pageStep == "reorder C to top") {
            QVERIFY(succeeds(useCase().reorder(shown.at(2), 0)));
        } else {
            QVERIFY(succeeds(useCase().create(newTodo(Type::today, "N", 0, day))));
        }
        const TodoModel stored = m_store->find(text);
        QCOMPARE(stored.id, b.id);
        QCOMPARE(stored.completed, completed);
        QCOMPARE(m_store->savedContiguous(Type::today, day), order.split(' '));
        Q_UNUSED(c)
    }

    // A copy of a to-do that another writer has since moved to another day still finds it
    // there: the write acts on that day's list and leaves the day the copy names alone.
    void staleCopiesFindTheirTodoOnItsNewDay_data()
    {
        QTest::addColumn<QString>("pageStep");
        QTest::addColumn<QStringList>("secondDay");
        QTest::newRow("reorder") << "reorder" << QStringList{"B", "D"};
        QTest::newRow("rename") << "rename" << QStringList{"D", "B2"};
        QTest::newRow("delete") << "delete" << QStringList{"D"};
        QTest::newRow("to someday") << "to someday" << QStringList{"D"};
    }
    void staleCopiesFindTheirTodoOnItsNewDay()
    {
        QFETCH(QString, pageStep);
        QFETCH(QStringList, secondDay);
        const QDateTime second = day.addDays(1);
        m_store->seed(Type::today, "A", 0, day);
        const TodoModel staleB = m_store->seed(Type::today, "B", 1, day);
        m_store->seed(Type::today, "C", 2, day);
        m_store->seed(Type::today, "D", 0, second);
        writeElsewhere(staleB, QStringLiteral("date"), second);
        writeElsewhere(staleB, QStringLiteral("index"), 1);

        if (pageStep == "reorder") {
            QVERIFY(succeeds(useCase().reorder(staleB, 0)));
        } else if (pageStep == "rename") {
            TodoModel renamed = staleB;
            renamed.todo = "B2";
            QVERIFY(succeeds(useCase().update(renamed, TodoField::text)));
        } else if (pageStep == "delete") {
            QVERIFY(succeeds(useCase().deleteTodo(staleB)));
        } else {
            TodoModel moved = staleB;
            moved.type = Type::someday;
            moved.date = std::nullopt;
            QVERIFY(succeeds(useCase().updateType(staleB, {0, moved}, day)));
            QCOMPARE(m_store->savedContiguous(Type::someday), QStringList{"B"});
        }
        const auto left = m_store->savedList(Type::today, day);
        QCOMPARE(TodoWriteFixture::texts(left), (QStringList{"A", "C"}));
        QCOMPARE(TodoWriteFixture::indexes(left), (QList<qint64>{0, 2}));
        QCOMPARE(m_store->savedContiguous(Type::today, second), secondDay);
    }

    // Options this version cannot read are kept as stored by every write that does not set
    // options: a tick, a neighbour's shift, a move between the lists.
    void unreadableOptionsSurvive()
    {
        m_store->seed(Type::today, "A", 0, day, false, unreadableOptions);
        m_store->seed(Type::today, "B", 1, day);
        QVERIFY(succeeds(useCase().update(m_store->find("A"), TodoField::completed)));
        QVERIFY(succeeds(useCase().create(newTodo(Type::today, "N", 0, day))));
        QVERIFY(succeeds(useCase().reorder(m_store->find("B"), 0)));
        QCOMPARE(m_store->savedContiguous(Type::today, day), (QStringList{"B", "N", "A"}));
        QCOMPARE(m_store->storedOptions(Type::today, "A"), unreadableOptions);

        TodoModel moved = m_store->find("A");
        TodoModel destination = moved;
        destination.type = Type::someday;
        QVERIFY(succeeds(useCase().updateType(moved, {0, destination}, day)));
        QCOMPARE(m_store->storedOptions(Type::someday, "A"), unreadableOptions);
    }

    void moveBetweenLists_data()
    {
        QTest::addColumn<Type>("from");
        QTest::addColumn<QString>("moved");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<QString>("todayOrder");
        QTest::addColumn<QString>("somedayOrder");
        QTest::newRow("someday to today, dropped second") << Type::someday << "S2" << qint64(1) << "T1 S2 T2"
                                                          << "S1 S3";
        QTest::newRow("someday to today, at the top") << Type::someday << "S1" << qint64(0) << "S1 T1 T2"
                                                      << "S2 S3";
        QTest::newRow("today to someday, at the end") << Type::today << "T1" << qint64(3) << "T2"
                                                      << "S1 S2 S3 T1";
        QTest::newRow("today to someday, past the end") << Type::today << "T2" << qint64(8) << "T1"
                                                        << "S1 S2 S3 T2";
    }
    void moveBetweenLists()
    {
        QFETCH(Type, from);
        QFETCH(QString, moved);
        QFETCH(qint64, position);
        QFETCH(QString, todayOrder);
        QFETCH(QString, somedayOrder);
        m_store->seed(Type::today, "T1", 0, day);
        m_store->seed(Type::today, "T2", 1, day);
        for (int i = 0; i < 3; ++i)
            m_store->seed(Type::someday, QString("S%1").arg(i + 1), i);
        const QDateTime selected = day.addSecs(3600);

        const TodoModel old = m_store->find(moved);
        TodoModel destination = old;
        destination.type = from == Type::today ? Type::someday : Type::today;
        const int before = m_store->transactions();
        QVERIFY(succeeds(useCase().updateType(old, {position, destination}, selected)));

        QCOMPARE(m_store->transactions() - before, 1);
        QCOMPARE(m_store->savedContiguous(Type::today, day), todayOrder.split(' '));
        QCOMPARE(m_store->savedContiguous(Type::someday), somedayOrder.split(' '));
        const TodoModel stored = m_store->find(moved);
        QCOMPARE(stored.id, old.id);
        QCOMPARE(stored.type, destination.type);
        QCOMPARE(stored.date, from == Type::someday ? std::optional(selected) : old.date);
    }

    // A new date takes the to-do out of its day's list into the other day's, in one transaction.
    void newDateMovesToThatDay()
    {
        m_store->seed(Type::today, "A", 0, day);
        m_store->seed(Type::today, "B", 1, day);
        m_store->seed(Type::today, "C", 0, nextDay);
        const int seeded = m_store->transactions();
        TodoModel a = m_store->find("A");
        a.date = nextDay.addSecs(3600);
        a.index = 1;
        QVERIFY(succeeds(useCase().update(a, TodoField::date)));
        QCOMPARE(m_store->savedContiguous(Type::today, day), QStringList{"B"});
        QCOMPARE(m_store->savedContiguous(Type::today, nextDay), (QStringList{"C", "A"}));
        QCOMPARE(m_store->transactions() - seeded, 1);
    }

    // The disk refuses the to-do's row in its new list: nothing of the move is stored.
    void failingCreateInAMoveLeavesTheStoreAsItWas()
    {
        m_store->seed(Type::today, "T1", 0, day);
        m_store->seed(Type::today, "T2", 1, day);
        m_store->seed(Type::someday, "S1", 0);
        m_store->refuseWritesOf(Type::someday, "T1");
        const int seeded = m_store->transactions();
        const TodoModel old = m_store->find("T1");
        TodoModel destination = old;
        destination.type = Type::someday;
        QVERIFY(!succeeds(useCase().updateType(old, {0, destination}, day)));
        QCOMPARE(m_store->savedContiguous(Type::today, day), (QStringList{"T1", "T2"}));
        QCOMPARE(m_store->savedContiguous(Type::someday), QStringList{"S1"});
        QCOMPARE(m_store->transactions(), seeded);
    }

    // A batch whose save fails midway stores nothing, and the next operation works on the
    // store as it is.
    void failingSaveMidBatchLeavesTheStoreAsItWas()
    {
        for (int i = 0; i < 4; ++i)
            m_store->seed(Type::someday, QString(QChar(char16_t('A' + i))), i);
        m_store->refuseWritesOf(Type::someday, "C");
        QVERIFY(!succeeds(useCase().reorder(m_store->find("D"), 0)));
        QCOMPARE(m_store->savedContiguous(Type::someday), (QStringList{"A", "B", "C", "D"}));
        m_store->allowWrites();
        QVERIFY(succeeds(useCase().create(newTodo(Type::someday, "N", 1, std::nullopt))));
        QCOMPARE(m_store->savedContiguous(Type::someday), (QStringList{"A", "N", "B", "C", "D"}));
    }

    // Deleting an occurrence of a series over several days shifts only its own day.
    void deleteAcrossDaysShiftsOwnDay()
    {
        const QDateTime second = day.addDays(1);
        m_store->seed(Type::today, "A", 0, day);
        m_store->seed(Type::today, "B", 1, day);
        m_store->seed(Type::today, "C", 0, second);
        m_store->seed(Type::today, "D", 1, second);
        QVERIFY(succeeds(useCase().deleteTodo(m_store->find("A"))));
        QVERIFY(succeeds(useCase().deleteTodo(m_store->find("C"))));
        QCOMPARE(m_store->savedContiguous(Type::today, day), QStringList{"B"});
        QCOMPARE(m_store->savedContiguous(Type::today, second), QStringList{"D"});
    }

    // Operations started back to back, from one screen or two, each work on the store as
    // the one before left it; through one ordering they run in call order.
    void operationsStartedBackToBack_data()
    {
        QTest::addColumn<bool>("twoScreens");
        QTest::newRow("one ordering") << false;
        QTest::newRow("two orderings over the same providers") << true;
    }
    void operationsStartedBackToBack()
    {
        QFETCH(bool, twoScreens);
        for (int i = 0; i < 3; ++i)
            m_store->seed(Type::someday, QString(QChar(char16_t('A' + i))), i);
        TodoUseCase other(m_store->todayProvider(), m_store->somedayProvider());
        TodoUseCase& second = twoScreens ? other : useCase();
        const TodoModel a = m_store->find("A");
        const TodoModel c = m_store->find("C");
        auto read = useCase().todos(Date::startOfDay(day), nextDay);
        auto create = useCase().create(newTodo(Type::someday, "N", 0, std::nullopt));
        auto createOther = second.create(newTodo(Type::someday, "M", 0, std::nullopt));
        auto reorder = useCase().reorder(c, 1);
        auto remove = second.deleteTodo(a);
        QCoro::waitFor(read);
        QVERIFY(succeeds(std::move(create)));
        QVERIFY(succeeds(std::move(createOther)));
        QVERIFY(succeeds(std::move(reorder)));
        QVERIFY(succeeds(std::move(remove)));
        QStringList order = m_store->savedContiguous(Type::someday);
        if (twoScreens) {
            // Two orderings interleave in an order of their own, but never lose a shift.
            order.sort();
            QCOMPARE(order, (QStringList{"B", "C", "M", "N"}));
        } else {
            QCOMPARE(order, (QStringList{"M", "C", "N", "B"}));
        }
    }
};

QTEST_MAIN(TodoUseCaseTests)
#include "TodoUseCaseTests.moc"
