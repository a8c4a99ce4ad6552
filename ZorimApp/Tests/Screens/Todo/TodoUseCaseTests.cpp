#include "../../Common/PinnedTimeZone.h"
#include "../../Data/TodoStoreFixture.h"
#include "RecordingTodoStore.h"
#include "StoredTodos.h"
#include "TemporaryHome.h"
#include "TodoTestRun.h"

#include "Common/Date.h"
#include "Data/SomedayTodoProvider.h"
#include "Data/TodayTodoProvider.h"
#include "Screens/Todo/TodoProviders.h"
#include "Screens/Todo/TodoUseCase.h"

#include "ZorimUserDefaults.h"

#include <QTest>

using Type = TodoModel::TodoType;

Q_DECLARE_METATYPE(Type)

namespace {

const QDateTime day = QDateTime(QDate(2024, 5, 2), QTime(9, 0));
const QDateTime nextDay = QDateTime(QDate(2024, 5, 3), QTime(0, 0));

TodoModel newTodo(Type type, const QString& text, qint64 index, std::optional<QDateTime> date)
{
    return TodoModel{.id = QUuid::createUuid(), .type = type, .index = index, .todo = text,
                     .date = type == Type::today ? date : std::nullopt};
}

} // namespace

class TodoUseCaseTests : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;
    std::shared_ptr<RecordingTodoStore> m_store;
    std::unique_ptr<TodoUseCase> m_useCase;

    // Runs one step of the little script of the tables below on list `type`.
    QCoro::Task<> step(Type type, QStringList words)
    {
        const QString verb = words.takeFirst();
        if (verb == "read") {
            co_await m_useCase->todos(Date::startOfDay(day), nextDay);
        } else if (verb == "create") {
            co_await m_useCase->create(newTodo(type, words[0], words[1].toLongLong(), day), true);
        } else if (verb == "reorder") {
            co_await m_useCase->reorder(m_store->find(words[0]), words[1].toLongLong(), true);
        } else if (verb == "delete") {
            co_await m_useCase->deleteTodo(m_store->find(words[0]), true);
        } else if (verb == "complete" || verb == "reopen") {
            TodoModel todo = m_store->find(words[0]);
            todo.completed = verb == "complete";
            co_await m_useCase->update(todo, true);
        } else if (verb == "rename") {
            TodoModel todo = m_store->find(words[0]);
            todo.todo = words[1];
            co_await m_useCase->update(todo, true);
        } else {
            qFatal("unknown step %s", qPrintable(verb));
        }
    }

    QCoro::Task<> script(Type type, QString steps)
    {
        for (const QString& line : steps.split(';', Qt::SkipEmptyParts))
            co_await step(type, line.simplified().split(' '));
    }

    void verifyContiguous(Type type, const QStringList& expectedOrder)
    {
        QCOMPARE(m_store->savedContiguous(type, day), expectedOrder);
        // Nothing is left unsaved.
        QCOMPARE(RecordingTodoStore::texts(m_store->working), RecordingTodoStore::texts(m_store->saved));
    }

private slots:
    void initTestCase() { pinTimeZone("Europe/Berlin"); }

    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_store = std::make_shared<RecordingTodoStore>();
        m_useCase = std::make_unique<TodoUseCase>(m_store);
    }
    void cleanup()
    {
        m_useCase.reset();
        m_store.reset();
        m_home.reset();
    }

    void operations_data()
    {
        QTest::addColumn<Type>("type");
        QTest::addColumn<QString>("seedIndexes");
        QTest::addColumn<bool>("reorderCompleted");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("writes");
        QTest::addColumn<QString>("order");

        struct Row
        {
            const char* name;
            const char* seedIndexes;
            bool reorderCompleted;
            const char* steps;
            const char* writes;
            const char* order;
        };
        const Row rows[] = {
            {"reorder last to top", "0 1 2", false, "read; reorder C 0", "A=1 B=2 C=0*", "C A B"},
            {"reorder first to end", "0 1 2", false, "read; reorder A 2", "B=0 C=1 A=2*", "B C A"},
            {"reorder down by one", "0 1 2", false, "read; reorder A 1", "B=0 A=1*", "B A C"},
            {"reorder up by one", "0 1 2", false, "read; reorder C 1", "B=2 C=1*", "A C B"},
            {"reorder onto itself", "0 1 2", false, "read; reorder B 1", "B=1*", "A B C"},
            {"reorder past the end", "0 1 2", false, "read; reorder A 7", "B=0 C=1 A=2*", "B C A"},
            {"reorder before the start", "0 1 2", false, "read; reorder C -4", "A=1 B=2 C=0*", "C A B"},
            {"create at the top", "0 1 2", false, "read; create N 0", "N+0 A=1 B=2 C=3*", "N A B C"},
            {"create at the top three times", "0 1 2", false, "read; create N 0; create M 0; create O 0",
             "N+0 A=1 B=2 C=3* M+0 N=1 A=2 B=3 C=4* O+0 M=1 N=2 A=3 B=4 C=5*", "O M N A B C"},
            {"create at the end", "0 1 2", false, "read; create N 3", "N+3*", "A B C N"},
            {"create into an empty list", "", false, "read; create N 0", "N+0*", "N"},
            {"create without reading first", "0 1 2", false, "create N 0", "N+0 A=1 B=2 C=3*", "N A B C"},
            {"delete the first", "0 1 2", false, "read; delete A", "A-* B=0 C=1*", "B C"},
            {"delete the last", "0 1 2", false, "read; delete C", "C-*", "A B"},
            {"complete, to the end on", "0 1 2", true, "read; complete A", "B=0 C=1 A=2*", "B C A"},
            {"complete, to the end off", "0 1 2", false, "read; complete A", "A=0*", "A B C"},
            {"complete the last, to the end on", "0 1 2", true, "read; complete C", "C=2*", "A B C"},
            {"rename a completed to-do stays", "0 1 2", true, "read; complete A; rename A X",
             "B=0 C=1 A=2* X=2*", "B C X"},
            {"reopen stays", "0 1 2", true, "read; complete A; reopen A", "B=0 C=1 A=2* A=2*", "B C A"},
            {"a list read with gaps", "3 5 7", false, "read; complete B", "A=0 C=2 B=1*", "A B C"},
            {"a list read with gaps, reorder", "3 5 7", false, "read; reorder C 0", "A=1 B=2 C=0*", "C A B"},
            {"a list read with a duplicate", "0 0 1", false, "read; complete C", "B=1 C=2*", "A B C"},
            {"gaps mended by a create", "2 4 9", false, "read; create N 3", "N+3 A=0 B=1 C=2*", "A B C N"},
        };
        for (const Type type : {Type::today, Type::someday}) {
            for (const Row& row : rows) {
                QTest::addRow("%s: %s", type == Type::today ? "today" : "someday", row.name)
                    << type << QString(row.seedIndexes) << row.reorderCompleted << QString(row.steps)
                    << QString(row.writes) << QString(row.order);
            }
        }
    }
    void operations()
    {
        QFETCH(Type, type);
        QFETCH(QString, seedIndexes);
        QFETCH(bool, reorderCompleted);
        QFETCH(QString, steps);
        QFETCH(QString, writes);
        QFETCH(QString, order);
        ZorimUserDefaults::Setting::needsReorderCompleteTodoToLast().setWrappedValue(reorderCompleted);
        const QStringList indexes = seedIndexes.split(' ', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < indexes.size(); ++i)
            m_store->seed(type, QString(QChar(char16_t('A' + i))), indexes[i].toLongLong(), day);
        // A list of the other kind and a neighbouring day stay untouched.
        const Type other = type == Type::today ? Type::someday : Type::today;
        m_store->seed(other, "P", 0, day);
        m_store->seed(Type::today, "Q", 0, nextDay);

        QVERIFY(succeeds(script(type, steps)));

        QCOMPARE(m_store->writes.join(' '), writes);
        verifyContiguous(type, order.split(' ', Qt::SkipEmptyParts));
        QCOMPARE(RecordingTodoStore::texts(m_store->savedList(other, day)), QStringList{"P"});
        QCOMPARE(RecordingTodoStore::texts(m_store->savedList(Type::today, nextDay)), QStringList{"Q"});
    }

    void readReturnsPositionsAndLists()
    {
        m_store->seed(Type::today, "A", 4, day);
        m_store->seed(Type::today, "B", 9, day);
        m_store->seed(Type::someday, "S", 3);
        const auto lists = QCoro::waitFor(m_useCase->todos(Date::startOfDay(day), nextDay));
        QCOMPARE(RecordingTodoStore::texts(lists.today), (QStringList{"A", "B"}));
        QCOMPARE(RecordingTodoStore::indexes(lists.today), (QList<qint64>{0, 1}));
        QCOMPARE(RecordingTodoStore::indexes(lists.someday), (QList<qint64>{0}));
        // Reading writes nothing.
        QVERIFY(m_store->writes.isEmpty());
        QCOMPARE(RecordingTodoStore::indexes(QCoro::waitFor(m_useCase->somedayTodos())), (QList<qint64>{3}));
    }

    void moveBetweenLists_data()
    {
        QTest::addColumn<Type>("from");
        QTest::addColumn<QString>("moved");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<QString>("writes");
        QTest::addColumn<QString>("todayOrder");
        QTest::addColumn<QString>("somedayOrder");
        QTest::newRow("someday to today, dropped second") << Type::someday << "S2" << qint64(1)
                                                           << "S2-* S3=1* S2+1 T2=2*" << "T1 S2 T2" << "S1 S3";
        QTest::newRow("someday to today, at the top") << Type::someday << "S1" << qint64(0)
                                                       << "S1-* S2=0 S3=1* S1+0 T1=1 T2=2*" << "S1 T1 T2" << "S2 S3";
        QTest::newRow("today to someday, at the end") << Type::today << "T1" << qint64(3) << "T1-* T2=0* T1+3*"
                                                       << "T2" << "S1 S2 S3 T1";
        QTest::newRow("today to someday, past the end") << Type::today << "T2" << qint64(8) << "T2-* T2+3*"
                                                         << "T1" << "S1 S2 S3 T2";
    }
    void moveBetweenLists()
    {
        QFETCH(Type, from);
        QFETCH(QString, moved);
        QFETCH(qint64, position);
        QFETCH(QString, writes);
        QFETCH(QString, todayOrder);
        QFETCH(QString, somedayOrder);
        m_store->seed(Type::today, "T1", 0, day);
        m_store->seed(Type::today, "T2", 1, day);
        for (int i = 0; i < 3; ++i)
            m_store->seed(Type::someday, QString("S%1").arg(i + 1), i);
        const QDateTime selected = day.addSecs(3600);
        QCoro::waitFor(m_useCase->todos(Date::startOfDay(day), nextDay));

        const TodoModel old = m_store->find(moved);
        TodoModel destination = old;
        destination.type = from == Type::today ? Type::someday : Type::today;
        QVERIFY(succeeds(m_useCase->updateType(old, {position, destination}, true, selected)));

        QCOMPARE(m_store->writes.join(' '), writes);
        verifyContiguous(Type::today, todayOrder.split(' '));
        verifyContiguous(Type::someday, somedayOrder.split(' '));
        if (from == Type::someday)
            QCOMPARE(m_store->find(moved).date, selected);
        else
            QCOMPARE(m_store->find(moved).date, old.date);
    }

    // Deleting an occurrence of a series read over several days shifts only its own day.
    void deleteAcrossDaysShiftsOwnDay()
    {
        const QDateTime second = day.addDays(1);
        m_store->seed(Type::today, "A", 0, day);
        m_store->seed(Type::today, "B", 1, day);
        m_store->seed(Type::today, "C", 0, second);
        m_store->seed(Type::today, "D", 1, second);
        QCoro::waitFor(m_useCase->todayTodos(day, day.addDays(2)));
        QVERIFY(succeeds(m_useCase->deleteTodo(m_store->find("A"), false)));
        QVERIFY(succeeds(m_useCase->deleteTodo(m_store->find("C"), true)));
        QCOMPARE(m_store->writes.join(' '), "A-* B=0 C-* D=0*");
        verifyContiguous(Type::today, {"B"});
        QCOMPARE(RecordingTodoStore::indexes(m_store->savedList(Type::today, second)), (QList<qint64>{0}));
    }

    // Operations started back to back run one after the other, in call order.
    void operationsStartedBackToBack()
    {
        for (int i = 0; i < 3; ++i)
            m_store->seed(Type::someday, QString(QChar(char16_t('A' + i))), i);
        auto read = m_useCase->todos(Date::startOfDay(day), nextDay);
        auto first = m_useCase->create(newTodo(Type::someday, "N", 0, std::nullopt), true);
        auto second = m_useCase->create(newTodo(Type::someday, "M", 0, std::nullopt), true);
        auto third = m_useCase->reorder(m_store->find("C"), 1, true);
        auto fourth = m_useCase->deleteTodo(m_store->find("A"), true);
        QCoro::waitFor(read);
        QVERIFY(succeeds(std::move(first)));
        QVERIFY(succeeds(std::move(second)));
        QVERIFY(succeeds(std::move(third)));
        QVERIFY(succeeds(std::move(fourth)));
        verifyContiguous(Type::someday, {"M", "C", "N", "B"});
    }

    // A batch that fails midway leaves what it wrote; the next operation renumbers the list.
    void failedBatchMendedByNextOperation()
    {
        for (int i = 0; i < 4; ++i)
            m_store->seed(Type::someday, QString(QChar(char16_t('A' + i))), i);
        QCoro::waitFor(m_useCase->todos(Date::startOfDay(day), nextDay));
        m_store->calls = 0;
        m_store->failingCall = 3; // the third shift of the reorder below
        QVERIFY(!succeeds(m_useCase->reorder(m_store->find("D"), 0, true)));
        QCOMPARE(m_store->writes.join(' '), "A=1 B=2");
        m_store->failingCall = 0;
        QVERIFY(succeeds(m_useCase->reorder(m_store->find("D"), 0, true)));
        verifyContiguous(Type::someday, {"D", "A", "B", "C"});
    }

    // The ordering over the real providers and a store on disk.
    void realStore()
    {
        TodoStoreFixture store(m_home->path());
        TodayTodoProvider today;
        SomedayTodoProvider someday;
        today.configure(store.newContext(), nullptr);
        someday.configure(store.newContext(), nullptr);
        TodoUseCase useCase(std::make_shared<TodoProviders>(today, someday));
        ZorimUserDefaults::Setting::needsReorderCompleteTodoToLast().setWrappedValue(true);

        const StoredTodos stored(store);
        const auto storedToday = [&] { return stored.todayTodos(day); };
        const auto storedSomeday = [&] { return stored.somedayTodos(); };
        const auto find = [&](const QString& text) {
            for (const TodoModel& todo : storedToday() + storedSomeday())
                if (todo.todo == text)
                    return todo;
            return TodoModel{};
        };

        QCoro::waitFor(useCase.todos(Date::startOfDay(day), nextDay));
        for (const char* text : {"one", "two", "three"})
            QVERIFY(succeeds(useCase.create(newTodo(Type::today, text, 0, day), true)));
        QCOMPARE(RecordingTodoStore::texts(storedToday()), (QStringList{"three", "two", "one"}));

        TodoModel two = find("two");
        two.completed = true;
        QVERIFY(succeeds(useCase.update(two, true)));
        QCOMPARE(RecordingTodoStore::texts(storedToday()), (QStringList{"three", "one", "two"}));

        QVERIFY(succeeds(useCase.reorder(find("one"), 0, true)));
        TodoModel moved = find("three");
        TodoModel destination = moved;
        destination.type = Type::someday;
        QVERIFY(succeeds(useCase.updateType(moved, {0, destination}, true, day)));
        // The day's list closes up behind the to-do that left it.
        QCOMPARE(RecordingTodoStore::texts(storedToday()), (QStringList{"one", "two"}));
        QCOMPARE(RecordingTodoStore::indexes(storedToday()), RecordingTodoStore::positions(2));
        QVERIFY(succeeds(useCase.create(newTodo(Type::someday, "four", 0, std::nullopt), true)));
        QVERIFY(succeeds(useCase.deleteTodo(find("one"), true)));

        const auto todayList = storedToday();
        const auto somedayList = storedSomeday();
        QCOMPARE(RecordingTodoStore::texts(todayList), QStringList{"two"});
        QCOMPARE(RecordingTodoStore::indexes(todayList), RecordingTodoStore::positions(1));
        QCOMPARE(RecordingTodoStore::texts(somedayList), (QStringList{"four", "three"}));
        QCOMPARE(RecordingTodoStore::indexes(somedayList), RecordingTodoStore::positions(2));
    }
};

QTEST_MAIN(TodoUseCaseTests)
#include "TodoUseCaseTests.moc"
