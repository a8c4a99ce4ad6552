#include "../Common/LogCapture.h"
#include "TemporaryHome.h"
#include "TodoStoreFixture.h"

#include "Data/ReferenceDate.h"
#include "Data/TodoEntity.h"
#include "SomedayTodo.h"
#include "TodayTodo.h"

using Type = TodoModel::TodoType;
using Values = QHash<QString, QVariant>;

Q_DECLARE_METATYPE(Type)

class TodoEntityTests : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_store = std::make_unique<TodoStoreFixture>(m_home->path());
        m_context = m_store->newContext();
    }
    void cleanup()
    {
        m_context.reset();
        m_store.reset();
        m_home.reset();
    }

    void recordRoundTrip_data()
    {
        QTest::addColumn<QString>("entity");
        QTest::addColumn<Type>("type");
        QTest::newRow("today") << TodayTodo::entityName << Type::today;
        QTest::newRow("someday") << SomedayTodo::entityName << Type::someday;
    }
    void recordRoundTrip()
    {
        QFETCH(QString, entity);
        QFETCH(Type, type);
        const QDateTime date = *dateFromReferenceSeconds(86400.5);
        const TodoModel written{.id = QUuid::createUuid(), .type = Type::someday, .index = 7, .todo = "우유",
                                .date = date, .timeZone = "Asia/Seoul", .receiveNotification = true,
                                .completed = true, .options = {TodoOption::dday(date), TodoOption::none()}};
        std::optional<TodoModel> read;
        m_context->performAndWait([&] {
            const auto object = m_context->insertNewObject<TodoManagedObject>(entity);
            read = TodoEntity::toModel(TodoEntity::make(*object, written));
        });
        QVERIFY(read.has_value());
        QVERIFY(*read == written);
        QCOMPARE(read->type, type);
        QCOMPARE(read->index, 7);
        QCOMPARE(read->date, date);
        QCOMPARE(read->timeZone, QStringLiteral("Asia/Seoul"));
        QVERIFY(read->receiveNotification);
        QCOMPARE(read->ddayDate(), date);
    }

    void writingWithoutDateClearsIt()
    {
        TodoModel model{.id = QUuid::createUuid(), .todo = "a", .date = QDateTime::currentDateTime(), .timeZone = "UTC"};
        m_context->performAndWait([&] {
            auto& object = TodoEntity::make(*m_context->insertNewObject<TodoManagedObject>(TodayTodo::entityName), model);
            model.date = std::nullopt;
            model.timeZone = std::nullopt;
            TodoEntity::make(object, model);
            QVERIFY(!object.value("date").isValid());
            QVERIFY(!object.value("timeZone").isValid());
            QCOMPARE(object.value("options").toByteArray(), QByteArray("[]"));
        });
    }

    void storedObjects_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<bool>("yieldsRecord");
        QTest::addColumn<int>("errorLines");
        const QUuid id = QUuid::createUuid();
        QTest::newRow("no text") << Values{{"id", id}} << false << 0;
        QTest::newRow("no id") << Values{{"todo", "a"}} << false << 0;
        QTest::newRow("empty text") << Values{{"id", id}, {"todo", ""}} << true << 0;
        QTest::newRow("no options") << Values{{"id", id}, {"todo", "a"}} << true << 0;
        QTest::newRow("zero bytes") << Values{{"id", id}, {"todo", "a"}, {"options", QByteArray("")}}
                                    << true << 1;
        QTest::newRow("not json") << Values{{"id", id}, {"todo", "a"}, {"options", QByteArray("x")}}
                                  << true << 1;
        QTest::newRow("one bad option") << Values{{"id", id}, {"todo", "a"},
                                                                    {"options", QByteArray(R"([{"none":{}},{}])")}}
                                        << true << 1;
    }
    void storedObjects()
    {
        QFETCH(Values, values);
        QFETCH(bool, yieldsRecord);
        QFETCH(int, errorLines);
        LogCapture log;
        std::optional<TodoModel> read;
        m_context->performAndWait([&] {
            const auto object = m_context->insertNewObject<TodoManagedObject>(TodayTodo::entityName);
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                object->setValue(it.key(), it.value());
            read = TodoEntity::toModel(*object);
        });
        QCOMPARE(read.has_value(), yieldsRecord);
        if (read) {
            QVERIFY(read->options.isEmpty());
            QCOMPARE(read->date, std::nullopt);
        }
        int errors = 0;
        for (const auto& line : log.lines())
            errors += line.type == QtCriticalMsg && line.category == "ZORIM_coreData";
        QCOMPARE(errors, errorLines);
    }

private:
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<TodoStoreFixture> m_store;
    std::shared_ptr<Platform::ManagedObjectContext> m_context;
};

QTEST_MAIN(TodoEntityTests)
#include "TodoEntityTests.moc"
