#include "LogCapture.h"
#include "TemporaryHome.h"
#include "TodoStoreFixture.h"
#include "TodoValues.h"

#include "Data/ReferenceDate.h"
#include "Data/TodoEntity.h"
#include "Data/TodoFetch.h"
#include "SomedayTodo.h"
#include "TodayTodo.h"

#include <QFile>
#include <sqlite3.h>

using Type = TodoModel::TodoType;
using Values = QHash<QString, QVariant>;

// Lets the test tables carry Type as a column, which goes through QVariant.
Q_DECLARE_METATYPE(Type)

class TodoEntityTests : public QObject
{
    Q_OBJECT

private slots:
    // The order matters: the store is opened in the folder of the home, and the context comes from
    // the store.
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_store = std::make_unique<TodoStoreFixture>(m_home->path());
        m_context = m_store->newContext();
    }
    void cleanup()
    {
        // Released in the reverse order of init, so that the context goes before its store and the
        // store before its folder.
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
    // The written model says someday in both rows of the table, while the expected type follows
    // the entity. Read from the today entity it must come back as today, which shows that the type
    // comes from where the row is stored and not from the model.
    void recordRoundTrip()
    {
        QFETCH(QString, entity);
        QFETCH(Type, type);
        // The half second is there to be lost: a store that kept whole seconds would return
        // another date, and the comparisons below would fail.
        const QDateTime date = *dateFromReferenceSeconds(86400.5);
        const TodoModel written{.id = QUuid::createUuid(),
                                .type = Type::someday,
                                .index = 7,
                                .todo = "우유",
                                .date = date,
                                .timeZone = "Asia/Seoul",
                                .receiveNotification = true,
                                .completed = true,
                                .options = {TodoOption::dday(date), TodoOption::none()}};
        // From the object, and once saved from the values a fetch of values reads and lends.
        QList<std::optional<TodoModel>> reads;
        m_context->performAndWait([&] {
            const auto object = m_context->insertNewObject<TodoManagedObject>(entity);
            reads.append(TodoEntity::toModel(TodoEntity::make(*object, written)));
            m_context->save();
            const auto stored = m_context->fetchValues(Platform::FetchRequest(entity));
            QCOMPARE(stored.size(), 1);
            reads.append(TodoEntity::toModel(stored.first()));
            m_context->fetchValues(Platform::FetchRequest(entity), [&reads](const Platform::LentValues& lent) {
                reads.append(TodoEntity::toModel(lent));
            });
        });
        // A failed check inside the lambda returns from the lambda alone and the test goes on, so
        // the number of reads is checked again out here.
        QCOMPARE(reads.size(), 3);
        for (const std::optional<TodoModel>& read : reads) {
            QVERIFY(read.has_value());
            QCOMPARE(todoValues(*read), todoValues(written));
            QCOMPARE(read->type, type);
            QCOMPARE(read->index, 7);
            QCOMPARE(read->date, date);
            QCOMPARE(read->timeZone, QStringLiteral("Asia/Seoul"));
            QVERIFY(read->receiveNotification);
            QCOMPARE(read->ddayDate(), date);
        }
    }

    void writingWithoutDateClearsIt()
    {
        TodoModel model{
            .id = QUuid::createUuid(), .todo = "a", .date = QDateTime::currentDateTime(), .timeZone = "UTC"};
        m_context->performAndWait([&] {
            auto& object =
                TodoEntity::make(*m_context->insertNewObject<TodoManagedObject>(TodayTodo::entityName), model);
            // The second write goes to the same object, which still holds a date and a zone. A
            // writer that skipped absent fields would leave the old values standing.
            model.date = std::nullopt;
            model.timeZone = std::nullopt;
            TodoEntity::make(object, model);
            // An invalid QVariant means that the object has no value at all. Options are
            // different: an empty list is stored as the JSON text [], not as a missing value.
            QVERIFY(!object.value("date").isValid());
            QVERIFY(!object.value("timeZone").isValid());
            QCOMPARE(object.value("options").toByteArray(), QByteArray("[]"));
        });
    }

    // Only the id and the text are required: without either there is no record and one error is
    // logged. An empty text still counts as a text.
    void storedObjects_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<bool>("yieldsRecord");
        QTest::addColumn<int>("errorLines");
        const QUuid id = QUuid::createUuid();
        QTest::newRow("no text") << Values{{"id", id}} << false << 1;
        QTest::newRow("no id") << Values{{"todo", "a"}} << false << 1;
        QTest::newRow("empty text") << Values{{"id", id}, {"todo", ""}} << true << 0;
        QTest::newRow("no options") << Values{{"id", id}, {"todo", "a"}} << true << 0;
        // Options that are present but hold zero bytes are not JSON, so they cost an error line,
        // while options that were never stored pass silently. The to-do is read in both cases.
        QTest::newRow("zero bytes") << Values{{"id", id}, {"todo", "a"}, {"options", QByteArray("")}} << true << 1;
        QTest::newRow("not json") << Values{{"id", id}, {"todo", "a"}, {"options", QByteArray("x")}} << true << 1;
        // The first option is valid and the second is not. The test expects an empty list, so one
        // bad option drops the good one too, with one error line for the whole value.
        QTest::newRow("one bad option") << Values{{"id", id},
                                                  {"todo", "a"},
                                                  {"options", QByteArray(R"([{"none":{}},{}])")}}
                                        << true << 1;
    }
    // Sets only the keys listed in the row, so a key left out is a value that was never stored.
    // The object is read without being saved first.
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
            // Holds for each row that yields a record: none of them has a date, and their options
            // are absent or cannot be read.
            QVERIFY(read->options.isEmpty());
            QCOMPARE(read->date, std::nullopt);
        }
        int errors = 0;
        // The condition counts as 0 or 1, so lines of other levels or categories do not add to the
        // sum.
        for (const auto& line : log.lines())
            errors += line.type == QtCriticalMsg && line.category == "ZORIM_coreData";
        QCOMPARE(errors, errorLines);
    }

    // Another writer may have left a value of another type in a row.
    void unreadableStoredRowIsNamed_data()
    {
        // The stored column holds SQL literals that go into the statement as they are: 42 is a
        // number, 'tomorrow' with its quotes a text, and x'01' a blob of one byte. A row whose own
        // id is unreadable cannot be named by it, so namedByItsId is false there.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("namedByItsId");
        // An unreadable date leaves a to-do without a date, which is still shown.
        QTest::addColumn<bool>("yieldsRecord");
        QTest::newRow("text is a number") << "todo"
                                          << "42" << true << false;
        QTest::newRow("id is a number") << "id"
                                        << "7" << false << false;
        QTest::newRow("id is no UUID") << "id"
                                       << "'not a uuid'" << false << false;
        QTest::newRow("date is text") << "date"
                                      << "'tomorrow'" << true << true;
        QTest::newRow("date is bytes") << "date"
                                       << "x'01'" << true << true;
    }
    void unreadableStoredRowIsNamed()
    {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(bool, namedByItsId);
        QFETCH(bool, yieldsRecord);
        const QUuid id = QUuid::createUuid();
        m_store->insert(TodayTodo::entityName, {{"id", id}, {"todo", "a"}});
        // Overwritten before the context has fetched anything, so the reads below get the changed
        // value. The returned identity is what the log must name when the id is the broken column.
        const QString storeIdentity = overwriteStoredValue(TodayTodo::entityName, column, stored);

        LogCapture log;
        // Read from the fetched values, from the values lent by a streamed read, then from the object.
        QList<std::optional<TodoModel>> reads;
        m_context->performAndWait([&] {
            const auto values = m_context->fetchValues(Platform::FetchRequest(TodayTodo::entityName));
            QCOMPARE(values.size(), 1);
            reads.append(TodoEntity::toModel(values.first()));
            m_context->fetchValues(
                Platform::FetchRequest(TodayTodo::entityName),
                [&reads](const Platform::LentValues& lent) { reads.append(TodoEntity::toModel(lent)); });
            const auto objects = m_context->fetch<TodoManagedObject>(Platform::FetchRequest(TodayTodo::entityName));
            QCOMPARE(objects.size(), 1);
            reads.append(TodoEntity::toModel(*objects.first()));
        });
        QCOMPARE(reads.size(), 3);
        for (const std::optional<TodoModel>& read : reads) {
            // A broken text or id gives no record at all, while a broken date gives a record
            // without a date. All three ways of reading must agree on this.
            QCOMPARE(read.has_value(), yieldsRecord);
            if (read)
                QVERIFY(!read->date);
        }
        QStringList errors;
        for (const auto& line : log.lines()) {
            if (line.type == QtCriticalMsg && line.category == "ZORIM_coreData")
                errors << line.message;
        }
        // One line for each of the three reads: an unreadable value is reported each time it is
        // read, and once per read.
        QCOMPARE(errors.size(), 3);
        const QString name = namedByItsId ? id.toString(QUuid::WithoutBraces) : storeIdentity;
        for (const QString& error : errors)
            QVERIFY2(error.contains(name, Qt::CaseInsensitive), qPrintable(error));
    }

    // A sorted read orders the records as the store orders its values: an index that cannot be
    // read comes first, as a missing value does.
    void unreadableIndexReadsFirst()
    {
        // With readable indexes the order would be a, c, b. Once the index of b is a text, b moves
        // to the front and the other two follow by index: b, a, c.
        for (const auto& [text, index] : {std::pair("a", 0), std::pair("b", 2), std::pair("c", 1)})
            m_store->insert(TodayTodo::entityName,
                            {{"id", QUuid::createUuid()}, {"todo", text}, {"index", qint64(index)}});
        // The UPDATE has no WHERE clause, so the CASE gives the other rows their own index back.
        overwriteStoredValue(TodayTodo::entityName, "index", "CASE WHEN todo = 'b' THEN 'x' ELSE \"index\" END");
        QStringList records;
        QStringList values;
        m_context->performAndWait([&] {
            const auto request = TodoFetch::sorted(TodayTodo::entityName, std::nullopt);
            for (const TodoModel& model : TodoFetch::records(*m_context, request))
                records.append(model.todo);
            // The same request read as plain values gives the order of the store itself, which the
            // records must match.
            for (const Platform::ObjectValues& object : m_context->fetchValues(request))
                values.append(*object.typedValue<QString>("todo"));
        });
        QCOMPARE(records, (QStringList{"b", "a", "c"}));
        QCOMPARE(values, records);
    }

private:
    // Writes an SQL literal into the rows of the entity's table, as another program might;
    // returns the first row's identity in the store.
    QString overwriteStoredValue(const QString& entity, const QString& column, const QString& literal) const
    {
        // A second connection to the same file, past the context, so that neither its types nor
        // its checks stand in the way of the value.
        sqlite3* db = nullptr;
        const QByteArray path = QFile::encodeName(m_home->filePath("Zorim.sqlite"));
        // qFatal ends the whole test program. The failing macros of QTest return without a value,
        // which a function returning a QString cannot do.
        if (sqlite3_open(path.constData(), &db) != SQLITE_OK)
            qFatal("cannot open the store");
        const QByteArray update = QStringLiteral("UPDATE \"%1\" SET \"%2\" = %3").arg(entity, column, literal).toUtf8();
        if (sqlite3_exec(db, update.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("%s", sqlite3_errmsg(db));
        // Stays empty if the table has no rows. The query sets no order, so the identity is only
        // definite for a table with a single row.
        QString identity;
        sqlite3_stmt* select = nullptr;
        const QByteArray query = QStringLiteral("SELECT Z_ID FROM \"%1\"").arg(entity).toUtf8();
        sqlite3_prepare_v2(db, query.constData(), -1, &select, nullptr);
        // The text belongs to the statement and is gone once that is finalized, so it is copied
        // into a QString first.
        if (sqlite3_step(select) == SQLITE_ROW)
            identity = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
        // Finalized before closing, because sqlite3_close refuses to close a connection that still
        // has an open statement.
        sqlite3_finalize(select);
        sqlite3_close(db);
        return identity;
    }

    // Declared in the order in which they depend on each other, so that destroying the test object
    // also releases the context first and the folder last.
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<TodoStoreFixture> m_store;
    std::shared_ptr<Platform::ManagedObjectContext> m_context;
};

QTEST_MAIN(TodoEntityTests)
#include "TodoEntityTests.moc"
