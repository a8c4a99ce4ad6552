/*
 * Exercises the object store from three sides: through containers and contexts, through
 * SqliteStore directly, and through plain sqlite3 connections that read or alter the file behind
 * the store's back. A test usually writes something, then looks at it again through another
 * context, a new container or a raw connection, so that what was stored is compared and not what
 * is still in memory. Functions ending in _data supply the rows for the test of the same name. The
 * helpers at the top turn objects into plain lists, so that different ways of reading can be
 * compared by value. Each run works in its own temporary home.
 */
#include "StoreFixture.h"
#include "TemporaryHome.h"

#include <AttributeValues.h>
#include <Containers.h>
#include <NotificationCenter.h>
#include <ChangeRecordWriter.h>
#include <HistoryChanges.h>
#include <SqliteStore.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimeZone>
#include <qcoro/qcorotask.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>

using namespace Platform;
using namespace StoreFixture;

// QTest::addColumn and QFETCH carry values in a QVariant, so a type used as a column must be known
// to the meta-type system. These declarations have to stand before the first use of the types in a
// table.
Q_DECLARE_METATYPE(std::optional<Platform::Predicate>)
Q_DECLARE_METATYPE(QList<Platform::SortDescriptor>)
Q_DECLARE_METATYPE(Platform::ObjectChange)
using CarriedStamps = QHash<QString, Platform::Stamp>;
// The alias is needed because the macro takes one argument: written out, the comma in the QHash
// type would split it in two.
Q_DECLARE_METATYPE(CarriedStamps)

namespace {

// Its digits include both figures and letters, so upper-case and lower-case spellings of it
// differ. The tables for id texts, predicates and stored values rely on that.
const QUuid knownId = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00CF4FC964FF"));

// A moment in March 2024, given in UTC so that its stored milliseconds don't depend on the
// machine's time zone. day(10, 12) is 1710072000000, the number the table of stored values writes
// by hand.
QDateTime day(int d, int hour = 0)
{
    return QDateTime(QDate(2024, 3, d), QTime(hour, 0), QTimeZone::utc());
}

// The rows the predicate table runs against: title, id, due, payload.
struct Row
{
    // A null string stands for no value. An empty string that isn't null would be stored as a
    // text.
    QString title;
    QUuid id;
    // An invalid date stands for no value.
    QDateTime due;
    QByteArray payload;
};
// The dates sit around the bounds of 10 March: "early" is an hour before it, "known" at its noon
// and "next" at the very first moment of 11 March. The payloads hold an id in lower-case digits
// and a text with both LIKE wildcards. The last row has nothing but its id, which shows how each
// test treats missing values.
const QList<Row> predicateRows{
    {QStringLiteral("known"), knownId, day(10, 12), QByteArray(R"({"rule":"6f9619ff-8b86-d011-b42d-00cf4fc964ff"})")},
    {QStringLiteral("early"), QUuid::createUuid(), day(9, 23), QByteArray("50%_off")},
    {QStringLiteral("next"), QUuid::createUuid(), day(11, 0), {}},
    {QString(), QUuid::createUuid(), QDateTime(), {}},
};

// Must be called from work running on the context. It leaves the objects unsaved, so the caller
// chooses whether a later fetch finds them in the database or in memory.
void insertRows(ManagedObjectContext& context)
{
    for (const Row& row : predicateRows) {
        auto item = context.insertNewObject(QStringLiteral("Item"));
        item->setValue(QStringLiteral("id"), row.id);
        // An invalid QVariant is set explicitly for a missing value, here and for the next two
        // attributes, so the object holds no value rather than an empty one.
        item->setValue(QStringLiteral("title"), row.title.isNull() ? QVariant() : QVariant(row.title));
        item->setValue(QStringLiteral("due"), row.due.isValid() ? QVariant(row.due) : QVariant());
        item->setValue(QStringLiteral("payload"), row.payload.isNull() ? QVariant() : QVariant(row.payload));
    }
}

// Sorting makes the result comparable for requests without sort descriptors, whose order is not
// fixed. An object without a title contributes an empty string, which sorts first.
QStringList sortedTitles(const QList<std::shared_ptr<ManagedObject>>& objects)
{
    QStringList result;
    for (const auto& object : objects)
        result.append(object->value(QStringLiteral("title")).toString());
    result.sort();
    return result;
}

// This overload and the next let contents() walk both kinds of list: the values given by
// fetchValues and the shared objects given by fetch. Both return a reference into the caller's
// list, so that list must outlive its use.
const ObjectValues& valuesOf(const ObjectValues& values)
{
    return values;
}
const ObjectValues& valuesOf(const std::shared_ptr<ManagedObject>& object)
{
    return *object;
}

// The attribute's value read as its own type; doubles as a QVariant.
template<typename Values>
QVariant typedValueOf(const Values& values, const AttributeDescription& attribute)
{
    // typedValue gives something that may be empty. An empty result becomes an invalid QVariant,
    // so that "no value" compares equal whichever way it was read.
    const auto variant = [](const auto& typed) { return typed ? QVariant::fromValue(*typed) : QVariant(); };
    switch (attribute.type) {
    case AttributeType::Boolean:
        return variant(values.template typedValue<bool>(attribute.name));
    case AttributeType::Integer64:
        return variant(values.template typedValue<qint64>(attribute.name));
    case AttributeType::String:
        return variant(values.template typedValue<QString>(attribute.name));
    case AttributeType::Date:
        return variant(values.template typedValue<QDateTime>(attribute.name));
    case AttributeType::UUID:
        return variant(values.template typedValue<QUuid>(attribute.name));
    case AttributeType::Binary:
        return variant(values.template typedValue<QByteArray>(attribute.name));
    // Doubles are left to the untyped read after the switch. A type added to the enumeration
    // without a case here would end there as well, and its typed read would go untested.
    case AttributeType::Double:
        break;
    }
    return values.value(attribute.name);
}

// One object's identity and every value, in their order, read untyped and typed.
template<typename Values>
QVariantList contentsOf(const Values& values)
{
    // The uuid comes first, and lentContents sorts by it. Then every attribute adds three entries:
    // the untyped value, the typed one and whether the stored value was unreadable. An entity with
    // two attributes therefore gives 1 + 2 * 3 = 7 entries, and two equal rows agree in all three
    // reads.
    QVariantList row{values.objectID().uuid};
    for (const AttributeDescription& attribute : values.entity().attributes())
        row << values.value(attribute.name) << typedValueOf(values, attribute)
            << values.holdsUnreadableValue(attribute.name);
    return row;
}

// Each object's contents, in their order.
template<typename Objects>
QList<QVariantList> contents(const Objects& objects)
{
    QList<QVariantList> result;
    for (const auto& object : objects)
        result.append(contentsOf(valuesOf(object)));
    return result;
}

// What fetchValues lends one object at a time, kept; in no particular order when `anyOrder`.
QList<QVariantList> lentContents(ManagedObjectContext& context, const FetchRequest& request, bool anyOrder = false)
{
    // The lent values are copied into a list inside the callback, because the reference is meant
    // for that one call. Keeping it and reading it later would look at a row that has passed.
    QList<QVariantList> result;
    context.fetchValues(request, [&result](const LentValues& values) { result.append(contentsOf(values)); });
    // Sorting by uuid gives two fetches of the same objects one common order, so that a request
    // without sort descriptors can be compared with a sorted one.
    if (anyOrder)
        std::sort(result.begin(), result.end(), [](const QVariantList& left, const QVariantList& right) {
            return left.first().toUuid() < right.first().toUuid();
        });
    return result;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs each as a test, once per row of
// its _data function where there is one. It calls init before and cleanup after every such run.
// The private helpers above the slots are not run as tests.
class ObjectStoreTests : public QObject
{
    Q_OBJECT

private:
    // Replaced for every test run, so that stores with the same name in different runs or rows
    // never share a file.
    std::unique_ptr<TemporaryHome> m_home;
    // Calling it twice with the same name in one test gives the same file. Tests that need two
    // independent stores pass a second name.
    QString storePath(const QString& name = QStringLiteral("Store.sqlite")) const { return m_home->filePath(name); }

    // A store of 2,000 items, written and closed: its file spans many pages.
    void writeStoreOfManyItems() const
    {
        // The store is a local, so it is closed when the function returns. The damage tests depend
        // on that: they alter the file only after it was closed in good order.
        SqliteStore store(storePath(), 5, model(), true, false);
        // All inserts go into one request and so into a single write, instead of 2,000 separate
        // ones.
        WriteRequest request{{}, QStringLiteral("Tests"), QDateTime::currentDateTimeUtc()};
        for (int number = 0; number < 2000; ++number) {
            const QUuid id = QUuid::createUuid();
            // The id is needed twice, as the object's identity and as the value of its own id
            // attribute, so the change is built first and its values are filled in afterwards.
            ObjectChange insert{{QStringLiteral("Item"), id}, PersistentHistoryChangeType::Insert, {}, 0};
            insert.values = {{QStringLiteral("id"), id},
                             {QStringLiteral("title"), QStringLiteral("item %1").arg(number)},
                             {QStringLiteral("done"), false},
                             {QStringLiteral("rank"), number % 1000}};
            request.items.append({insert, std::nullopt});
        }
        store.write(request);
    }

    // The middle third of the store's file damaged in place: an open itself reads none of it.
    bool damageMiddleOfStore() const
    {
        // A third of the length is overwritten, starting a third of the way in: of 300,000 bytes,
        // those from 100,000 up to 200,000. The size stays the same, and the first pages, with the
        // database header, stay readable. The result is false when opening, seeking or writing
        // fails, so callers must check it; otherwise a test could pass on an undamaged file.
        QFile file(storePath());
        return file.open(QIODevice::ReadWrite) && file.seek(file.size() / 3)
            && file.write(QByteArray(int(file.size() / 3), '\x5a')) > 0;
    }

private slots:
    // Runs before every row of a table as well, not just once per test function.
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    // By now the test function has returned and its local containers and stores are destroyed, so
    // the folder goes after them.
    void cleanup() { m_home.reset(); }

    // The text every stored id is written and looked up as: upper-case digits, no braces.
    void uuidText_data()
    {
        QTest::addColumn<QUuid>("uuid");
        QTest::addColumn<QString>("text");
        QTest::newRow("mixed digits") << knownId << QStringLiteral("6F9619FF-8B86-D011-B42D-00CF4FC964FF");
        QTest::newRow("null") << QUuid() << QStringLiteral("00000000-0000-0000-0000-000000000000");
        QTest::newRow("every bit set") << QUuid::fromString(QStringLiteral("ffffffff-ffff-ffff-ffff-ffffffffffff"))
                                       << QStringLiteral("FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF");
        // All sixteen bytes differ here, so two bytes swapped or one written twice would show in
        // the text.
        QTest::newRow("each byte apart") << QUuid::fromString(QStringLiteral("01234567-89ab-cdef-0f1e-2d3c4b5a6978"))
                                         << QStringLiteral("01234567-89AB-CDEF-0F1E-2D3C4B5A6978");
    }
    // The text is checked in both directions: what is written for an id must also parse back to
    // that id.
    void uuidText()
    {
        QFETCH(QUuid, uuid);
        QFETCH(QString, text);
        QCOMPARE(AttributeValues::uuidText(uuid), text);
        QCOMPARE(QUuid::fromString(text), uuid);
    }

    void modelLoading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("loads");
        // Empty bytes tell the test to take the fixture's own model instead of parsing JSON, which
        // gives the table its one case that loads.
        QTest::newRow("fixture") << QByteArray() << true;
        // From here on every row must be refused. This one isn't JSON at all; the others are
        // well-formed JSON with one thing wrong in what they describe.
        QTest::newRow("not json") << QByteArray("{entities") << false;
        QTest::newRow("unknown type") << QByteArray(
            "{\"entities\":[{\"name\":\"A\",\"attributes\":[{\"name\":\"x\",\"type\":\"money\"}]}]}")
                                      << false;
        // The entity's name holds a double quote. Inside a quoted SQL identifier that would end
        // the name and turn the rest into SQL, so such a name must be refused when the model is
        // read.
        QTest::newRow("unsafe name") << QByteArray("{\"entities\":[{\"name\":\"A\\\"; DROP\",\"attributes\":[]}]}")
                                     << false;
        QTest::newRow("default of wrong type") << QByteArray(
            "{\"entities\":[{\"name\":\"A\",\"attributes\":[{\"name\":\"x\",\"type\":\"bool\",\"default\":3}]}]}")
                                               << false;
        // A length limit belongs to texts and a minimum to numbers. This row and the next put each
        // on the other kind, and the one after gives a length as the text "3" instead of a number.
        QTest::newRow("a length of a number")
            << QByteArray(R"({"entities":[{"name":"A","attributes":[{"name":"x","type":"int64","maxLength":3}]}]})")
            << false;
        QTest::newRow("a range of a text")
            << QByteArray(R"({"entities":[{"name":"A","attributes":[{"name":"x","type":"string","minimum":3}]}]})")
            << false;
        QTest::newRow("a bound of no number")
            << QByteArray(R"({"entities":[{"name":"A","attributes":[{"name":"x","type":"string","maxLength":"3"}]}]})")
            << false;
        // The order refers to a second attribute, y, which the entity doesn't have. The next row
        // orders by x, which exists but is a string and not a number.
        QTest::newRow("lists by an attribute it lacks") << QByteArray(
            R"({"entities":[{"name":"A","order":{"attribute":"x","listedBy":"y"},"attributes":[{"name":"x","type":"int64"}]}]})")
                                                        << false;
        QTest::newRow("an order of no number") << QByteArray(
            R"({"entities":[{"name":"A","order":{"attribute":"x"},"attributes":[{"name":"x","type":"string"}]}]})")
                                               << false;
    }
    void modelLoading()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, loads);
        // Parsing reports failure through a null pointer and not through an exception, which is
        // why the comparison below is with nullptr.
        const auto model = json.isEmpty() ? StoreFixture::model() : ManagedObjectModel::fromJson(json);
        QCOMPARE(model != nullptr, loads);
        // Loading from a path where nothing exists must also give null. It has no bearing on the
        // row's JSON and is simply repeated for every row.
        QVERIFY(!ManagedObjectModel::load(m_home->filePath(QStringLiteral("missing.momd"))));
    }

    void loadReportsEveryDescription_data()
    {
        QTest::addColumn<QString>("location"); // "" for none, "dir" for a folder, "junk" for a non-store file
        QTest::addColumn<bool>("loads");
        QTest::newRow("with location") << "Store.sqlite" << true;
        // No location is a valid description: the store then goes to the default directory under
        // the container's name.
        QTest::newRow("without location") << "" << true;
        QTest::newRow("folder") << "dir" << false;
        QTest::newRow("not a store") << "junk" << false;
    }
    void loadReportsEveryDescription()
    {
        QFETCH(QString, location);
        QFETCH(bool, loads);
        // The folder and the junk file are made for every row, though just one row uses each. The
        // junk is 4096 bytes of 'x', long enough for a database page but without SQLite's header.
        QDir(m_home->path()).mkpath(QStringLiteral("dir"));
        QFile junk(m_home->filePath(QStringLiteral("junk")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();

        auto container = PersistentContainer::create(QStringLiteral("Fixture"), model());
        // An empty location becomes an absent url, not an empty path.
        PersistentStoreDescription described(location.isEmpty() ? std::nullopt : std::optional(storePath(location)));
        // The second description is valid in every row. It shows that a failure of the first
        // doesn't keep later stores from being loaded and reported.
        PersistentStoreDescription second(storePath(QStringLiteral("Second.sqlite")));
        container->setPersistentStoreDescriptions({described, second});
        QList<std::optional<QString>> reported;
        QList<bool> failed;
        // The lists are compared right after this call, so every description must have been
        // reported by the time it returns.
        container->loadPersistentStores(
            [&](const PersistentStoreDescription& description, const std::optional<ObjectStoreError>& error) {
                reported.append(description.url());
                failed.append(error.has_value());
            });
        // Reports come in the order of the descriptions and give the url as it was described:
        // where there was none, the report has none either, not the default path used in its
        // place.
        QCOMPARE(reported, (QList<std::optional<QString>>{described.url(), second.url()}));
        QCOMPARE(failed, (QList<bool>{!loads, false}));
        const QString expected = location.isEmpty()
            ? Containers::defaultStoreDirectory() + QStringLiteral("/Fixture.sqlite")
            : storePath(location);
        // The coordinator knows a store by its path just when it loaded. For the row without a
        // location that path is the default directory followed by "/Fixture.sqlite".
        QCOMPARE(container->persistentStoreCoordinator()->persistentStore(expected) != nullptr, loads);
    }

    void containerWithoutModelReportsEveryLoad()
    {
        // No model is passed, and none can be found under this name, so the container exists with
        // a null model. The failure appears only when stores are loaded.
        auto container = PersistentContainer::create(QStringLiteral("NoSuchModel"));
        QVERIFY(!container->managedObjectModel());
        int errors = 0;
        container->loadPersistentStores([&](const auto&, const std::optional<ObjectStoreError>& error) {
            // The comparison adds 1 for a missing model and 0 for anything else, so the total of 1
            // also shows that a container given no descriptions still reports one load.
            errors += error && error->code() == ObjectStoreError::ModelMissing;
        });
        QCOMPARE(errors, 1);
    }

    void backgroundContextsAreDistinctAndRunOnTheirOwnThreads()
    {
        auto container = loadedContainer(storePath());
        auto first = container->newBackgroundContext();
        auto second = container->newBackgroundContext();
        QVERIFY(first != second);
        QThread* firstThread = nullptr;
        QThread* secondThread = nullptr;
        // performAndWait returns after the work has run, so the captured thread pointer can be
        // read here without further locking.
        first->performAndWait([&] { firstThread = QThread::currentThread(); });
        second->performAndWait([&] { secondThread = QThread::currentThread(); });
        QVERIFY(firstThread != secondThread);
        QVERIFY(firstThread != QThread::currentThread());
        QThread* viewThread = nullptr;
        // The view context differs from the background ones: its work runs on the calling thread,
        // here the test's own.
        container->viewContext()->performAndWait([&] { viewThread = QThread::currentThread(); });
        QCOMPARE(viewThread, QThread::currentThread());
        QCOMPARE(container->viewContext(), container->viewContext());
    }

    void fetchSeesUnsavedInsertsUpdatesAndDeletes()
    {
        auto container = loadedContainer(storePath());
        auto context = configuredContext(*container);
        saveItem(*context, QStringLiteral("A"), 1);
        saveItem(*context, QStringLiteral("B"), 2);
        saveItem(*context, QStringLiteral("C"), 3);

        // B moves from rank 2 to 9, C is deleted and D is added without a rank, all unsaved. The
        // database still holds A, B and C, so the fetches below must combine its rows with these
        // changes.
        context->performAndWait([&] {
            FetchRequest all(QStringLiteral("Item"));
            all.setSortDescriptors({{QStringLiteral("rank"), true}});
            const auto stored = context->fetch(all);
            stored.at(1)->setValue(QStringLiteral("title"), QStringLiteral("B2"));
            stored.at(1)->setValue(QStringLiteral("rank"), 9);
            context->deleteObject(stored.at(2));
            auto added = context->insertNewObject(QStringLiteral("Item"));
            added->setValue(QStringLiteral("title"), QStringLiteral("D"));
            QVERIFY(context->hasChanges());
        });
        // D has been given no rank and comes ahead of A with 1; B2 comes last with 9; C is gone.
        QCOMPARE(titles(*context), (QStringList{"D", "A", "B2"}));
        context->performAndWait([&] {
            FetchRequest request(QStringLiteral("Item"));
            // The stored rank of B is 2, which a query of the rows alone would not match. The
            // unsaved 9 makes it the one result.
            request.setPredicate(Predicate::greaterOrEqual(QStringLiteral("rank"), 5));
            QCOMPARE(sortedTitles(context->fetch(request)), QStringList{"B2"});
            request.setPredicate(Predicate::notEqual(QStringLiteral("title"), QStringLiteral("A")));
            request.setSortDescriptors({{QStringLiteral("rank"), false}});
            // Without A and the deleted C, two objects are left, B2 and D, so a limit of 2 must
            // return both. Counting the deleted row towards the limit would leave one out.
            request.setFetchLimit(2);
            const auto limited = context->fetch(request);
            QCOMPARE(limited.size(), 2);
            QCOMPARE(limited.first()->value(QStringLiteral("title")).toString(), QStringLiteral("B2"));
        });
        // A second context sees the saved rows only: nothing unsaved leaks through the shared
        // container.
        auto other = configuredContext(*container);
        QCOMPARE(titles(*other), (QStringList{"A", "B", "C"}));
    }

    // Unsaved changes of the sort key reorder, of a tested key filter, and a change
    // written back to the stored value counts for nothing, also with a limit.
    void fetchPlacesObjectsByTheirUnsavedKeys()
    {
        auto container = loadedContainer(storePath());
        auto context = configuredContext(*container);
        // Makes A, B, C and D with the ranks 1 to 4.
        for (int rank = 1; rank <= 4; ++rank)
            saveItem(*context, QString(QChar('A' + rank - 1)), rank);
        context->performAndWait([&] {
            FetchRequest byRank(QStringLiteral("Item"));
            byRank.setSortDescriptors({{QStringLiteral("rank"), true}});
            const auto stored = context->fetch(byRank);
            // After these changes the ranks are B2 2, C 3, D 4 and A 10. C went to 7 and back to
            // its stored 3, so it has to be placed as if untouched.
            stored.at(0)->setValue(QStringLiteral("rank"), 10); // A goes last
            stored.at(1)->setValue(QStringLiteral("title"), QStringLiteral("B2"));
            stored.at(2)->setValue(QStringLiteral("rank"), 7);
            stored.at(2)->setValue(QStringLiteral("rank"), 3); // C written back as stored
            QStringList order;
            for (const auto& object : context->fetch(byRank))
                order.append(object->value(QStringLiteral("title")).toString());
            QCOMPARE(order, (QStringList{"B2", "C", "D", "A"}));

            // The stored title "B" matches in the database, but the object is now called "B2". A
            // row that matches must be dropped when its unsaved value does not.
            FetchRequest firstNamedB(QStringLiteral("Item"));
            firstNamedB.setPredicate(Predicate::equal(QStringLiteral("title"), QStringLiteral("B")));
            QVERIFY(context->fetch(firstNamedB).isEmpty());
            // With a limit of 1 the lowest stored rank belongs to A, whose unsaved rank is 10.
            // Applying the limit to the rows before the changes would return A, or nothing; the
            // right answer is B2. Descending, the highest stored rank is D's 4, and A must come
            // first again.
            FetchRequest lowest = byRank;
            lowest.setFetchLimit(1);
            QCOMPARE(context->fetch(lowest).first()->value(QStringLiteral("title")).toString(), QStringLiteral("B2"));
            lowest.setSortDescriptors({{QStringLiteral("rank"), false}});
            QCOMPARE(context->fetch(lowest).first()->value(QStringLiteral("title")).toString(), QStringLiteral("A"));
        });
    }

    // Values come straight from the rows only while no Item has an unsaved change; any
    // change in the context gives what a fetch of objects gives. Lent one at a time, the
    // same values come, and without sort descriptors the same ones in some order.
    void fetchValuesGiveWhatFetchGives_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("count");
        // The request takes ranks from 2 up, so B, C and D make the usual 3. The saved E with rank
        // 5 or the inserted Item with rank 3 makes 4. Lowering D to 1 or deleting C leaves 2. A
        // new title or a Note changes nothing in the count.
        const std::pair<const char*, int> changes[] = {{"none", 3},
                                                       {"saved by another context", 4},
                                                       {"a Note inserted", 3},
                                                       {"an Item inserted", 4},
                                                       {"rank changed", 2},
                                                       {"title changed", 3},
                                                       {"an Item deleted", 2}};
        for (const auto& [change, count] : changes)
            QTest::newRow(change) << QString::fromLatin1(change) << count;
    }
    void fetchValuesGiveWhatFetchGives()
    {
        QFETCH(QString, change);
        QFETCH(int, count);
        auto container = loadedContainer(storePath());
        auto context = configuredContext(*container);
        for (int rank = 1; rank <= 4; ++rank)
            saveItem(*context, QString(QChar('A' + rank - 1)), rank);
        FetchRequest request(QStringLiteral("Item"));
        request.setPredicate(Predicate::greaterOrEqual(QStringLiteral("rank"), 2));
        // The id as second key makes the order definite when the inserted Item shares rank 3 with
        // C. Without it the lists could differ in order and still both be right.
        request.setSortDescriptors({{QStringLiteral("rank"), false}, {QStringLiteral("id"), true}});
        // This save comes before the first fetch below, so the context has to find E in the
        // database and has no unsaved change of its own.
        if (change == QLatin1String("saved by another context"))
            saveItem(*configuredContext(*container), QStringLiteral("E"), 5);

        context->performAndWait([&] {
            // Sorted by falling rank this holds D, C and B. So first() is D, at(1) is C and last()
            // is B in the changes that follow.
            const auto stored = context->fetch(request);
            if (change == QLatin1String("a Note inserted"))
                context->insertNewObject(QStringLiteral("Note"))->setValue(QStringLiteral("text"), QStringLiteral("n"));
            if (change == QLatin1String("an Item inserted"))
                context->insertNewObject(QStringLiteral("Item"))->setValue(QStringLiteral("rank"), 3);
            if (change == QLatin1String("rank changed"))
                stored.first()->setValue(QStringLiteral("rank"), 1);
            if (change == QLatin1String("title changed"))
                stored.last()->setValue(QStringLiteral("title"), QStringLiteral("B2"));
            if (change == QLatin1String("an Item deleted"))
                context->deleteObject(stored.at(1));

            // The fetch of objects sets the measure. The values fetched whole and those lent one
            // by one are then compared with it, including typed reads and order.
            const QList<QVariantList> expected = contents(context->fetch(request));
            QCOMPARE(contents(context->fetchValues(request)), expected);
            QCOMPARE(lentContents(*context, request), expected);
            QCOMPARE(expected.size(), count);
            FetchRequest limited = request;
            // At most two of the matches are wanted, so unsaved changes must be taken into account
            // before the cut here too.
            limited.setFetchLimit(2);
            QCOMPARE(contents(context->fetchValues(limited)), contents(context->fetch(limited)));
            FetchRequest unsorted = request;
            // Without sort descriptors just the set of objects is promised, so both sides are
            // brought into uuid order before they are compared.
            unsorted.setSortDescriptors({});
            QCOMPARE(lentContents(*context, unsorted, true), lentContents(*context, request, true));
        });
    }

    void predicates_data()
    {
        QTest::addColumn<std::optional<Predicate>>("predicate");
        QTest::addColumn<QStringList>("expected");
        const QString id = QStringLiteral("id");
        // Ids are stored as upper-case text. A lower-case text must still match, so it can't be
        // compared with the column letter by letter.
        QTest::newRow("uuid lower-case text")
            << std::optional(Predicate::equal(id, knownId.toString(QUuid::WithoutBraces).toLower()))
            << QStringList{"known"};
        QTest::newRow("uuid upper-case text in AND") << std::optional(
            Predicate::andPredicate({Predicate::equal(id, knownId.toString(QUuid::WithoutBraces).toUpper())}))
                                                     << QStringList{"known"};
        QTest::newRow("uuid value") << std::optional(Predicate::equal(id, knownId)) << QStringList{"known"};
        // A text that can't be read as an id matches no row and raises no error.
        QTest::newRow("text that is no uuid")
            << std::optional(Predicate::equal(id, QStringLiteral("brief-1"))) << QStringList{};
        // The range includes its start and excludes its end: "known" at noon on the 10th is in,
        // "early" at 23:00 on the 9th is out, and so is "next" at 00:00 on the 11th. The AND
        // within an AND also tests nesting.
        QTest::newRow("day range") << std::optional(
            Predicate::andPredicate({Predicate::andPredicate({Predicate::greaterOrEqual(QStringLiteral("due"), day(10)),
                                                              Predicate::less(QStringLiteral("due"), day(11))})}))
                                   << QStringList{"known"};
        // An AND of no conditions holds for every row, also for the one without values.
        QTest::newRow("empty AND") << std::optional(Predicate::andPredicate({}))
                                   << QStringList{"", "early", "known", "next"};
        // In SQL, comparing NULL with <> gives NULL, and a plain condition would drop the row.
        // Here an object without a title counts as different from "early" and stays.
        QTest::newRow("text not equal keeps no value")
            << std::optional(Predicate::notEqual(QStringLiteral("title"), QStringLiteral("early")))
            << QStringList{"", "known", "next"};
        // Equality with an invalid QVariant asks for objects without a value. In SQL that needs a
        // test for NULL, as "= NULL" matches nothing.
        QTest::newRow("no value") << std::optional(Predicate::equal(QStringLiteral("due"), QVariant()))
                                  << QStringList{""};
        const QString payload = QStringLiteral("payload");
        // The payload holds the id in lower case and the search text is upper case, so contains
        // ignores letter case in bytes just as the next row shows for texts.
        QTest::newRow("bytes contain a text in the other letter case")
            << std::optional(Predicate::contains(payload, knownId.toString(QUuid::WithoutBraces).toUpper()))
            << QStringList{"known"};
        QTest::newRow("text contains") << std::optional(
            Predicate::contains(QStringLiteral("title"), QStringLiteral("eX")))
                                       << QStringList{"next"};
        // As a LIKE wildcard, % would match every payload there is. Taken literally it is found in
        // "50%_off" alone. The next row does the same with _, which no title contains.
        QTest::newRow("contains takes % as it is")
            << std::optional(Predicate::contains(payload, QStringLiteral("%"))) << QStringList{"early"};
        QTest::newRow("contains takes _ as it is")
            << std::optional(Predicate::contains(QStringLiteral("title"), QStringLiteral("_"))) << QStringList{};
        // The payload holds 0% but no backslash. Were the backslash taken as an escape for the %,
        // the row would match by mistake.
        QTest::newRow("contains a backslash")
            << std::optional(Predicate::contains(payload, QStringLiteral("0\\%"))) << QStringList{};
        // Dates are stored as milliseconds, and 1710072000000 has a 2 in it. The number must not
        // be searched as if it were a text.
        QTest::newRow("a date contains nothing")
            << std::optional(Predicate::contains(QStringLiteral("due"), QStringLiteral("2"))) << QStringList{};
    }
    void predicates()
    {
        QFETCH(std::optional<Predicate>, predicate);
        QFETCH(QStringList, expected);
        FetchRequest request(QStringLiteral("Item"));
        request.setPredicate(predicate);

        // The same answer from SQL over saved rows and in memory over unsaved objects.
        auto saved = configuredContext(*loadedContainer(storePath()));
        saved->performAndWait([&] {
            insertRows(*saved);
            // After the save nothing is unsaved, so the predicate is answered by SQL. The second
            // half leaves its objects unsaved and has the same predicate evaluated in memory.
            saved->save();
            QCOMPARE(sortedTitles(saved->fetch(request)), expected);
        });
        // A separate file keeps the rows saved above out of this fetch; in the same store each
        // title would come up twice.
        auto unsaved = configuredContext(*loadedContainer(storePath(QStringLiteral("Unsaved.sqlite"))));
        unsaved->performAndWait([&] {
            insertRows(*unsaved);
            QCOMPARE(sortedTitles(unsaved->fetch(request)), expected);
        });
    }

    // Stored rows read whole, stored rows read with any limit and unsaved objects come in one
    // order: ids as their stored upper-case texts, no value first, ties as the next key says.
    void sortOrder_data()
    {
        QTest::addColumn<QList<SortDescriptor>>("sorts");
        QTest::addColumn<QStringList>("expected");
        const QString rank = QStringLiteral("rank");
        const QString id = QStringLiteral("id");
        const QString title = QStringLiteral("title");
        // b comes first with rank -1. The other three tie at 1 and are ordered by the text of
        // their ids: c begins with "0F", a and d with "10", and d's fourth group "8000" puts it
        // after a's "0000".
        QTest::newRow("rank, then id") << QList<SortDescriptor>{{rank, true}, {id, true}}
                                       << QStringList{"b", "c", "a", "d"};
        // Here the titles break the tie of a, c and d at rank 1, while b with -1 goes last.
        QTest::newRow("rank descending, then title")
            << QList<SortDescriptor>{{rank, false}, {title, true}} << QStringList{"a", "c", "d", "b"};
        // b and d have no date and come first, ordered by title. Then follow c on the 1st and a on
        // the 2nd.
        QTest::newRow("date with no value, then title")
            << QList<SortDescriptor>{{QStringLiteral("due"), true}, {title, true}} << QStringList{"b", "d", "c", "a"};
        QTest::newRow("title descending") << QList<SortDescriptor>{{title, false}} << QStringList{"d", "c", "b", "a"};
    }
    void sortOrder()
    {
        QFETCH(QList<SortDescriptor>, sorts);
        QFETCH(QStringList, expected);
        // A local type with the same name hides the Row used by the predicate table within this
        // function.
        struct Row
        {
            const char* title;
            qint64 rank;
            const char* id;
            QDateTime due;
        };
        const Row rows[] = {{"a", 1, "10000000-0000-0000-0000-00000000000B", day(2)},
                            {"b", -1, "10000000-0000-0000-0000-00000000000A", {}},
                            {"c", 1, "0FFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF", day(1)},
                            {"d", 1, "10000000-0000-0000-8000-000000000000", {}}};
        // Neither enters the context's queue nor saves; both callers invoke it inside
        // performAndWait, and just the first saves afterwards.
        const auto insert = [&rows](ManagedObjectContext& context) {
            for (const Row& row : rows) {
                auto item = context.insertNewObject(QStringLiteral("Item"));
                item->setValue(QStringLiteral("title"), QString::fromLatin1(row.title));
                item->setValue(QStringLiteral("rank"), row.rank);
                item->setValue(QStringLiteral("id"), QUuid::fromString(QLatin1String(row.id)));
                item->setValue(QStringLiteral("due"), row.due.isValid() ? QVariant(row.due) : QVariant());
            }
        };
        // Unlike sortedTitles, this keeps the order of the fetch, which is what is being tested.
        const auto titlesOf = [](const QList<std::shared_ptr<ManagedObject>>& objects) {
            QStringList titles;
            for (const auto& object : objects)
                titles.append(object->value(QStringLiteral("title")).toString());
            return titles;
        };
        FetchRequest request(QStringLiteral("Item"));
        request.setSortDescriptors(sorts);

        auto saved = configuredContext(*loadedContainer(storePath()));
        saved->performAndWait([&] {
            insert(*saved);
            saved->save();
            QCOMPARE(titlesOf(saved->fetch(request)), expected);
            QCOMPARE(contents(saved->fetchValues(request)), contents(saved->fetch(request)));
            // Sorted here when the limit holds every match, by SQLite when it cuts them.
            FetchRequest limited = request;
            // The first limit, 4, holds every match; 3, 2 and 1 cut the list. Each result must be
            // the beginning of the full order, so sorting in memory and sorting in SQLite have to
            // agree on ties and missing values.
            for (int limit = int(std::size(rows)); limit >= 1; --limit) {
                limited.setFetchLimit(limit);
                QCOMPARE(titlesOf(saved->fetch(limited)), expected.mid(0, limit));
            }
        });
        auto unsaved = configuredContext(*loadedContainer(storePath(QStringLiteral("Unsaved.sqlite"))));
        unsaved->performAndWait([&] {
            insert(*unsaved);
            QCOMPARE(titlesOf(unsaved->fetch(request)), expected);
            QCOMPARE(contents(unsaved->fetchValues(request)), contents(unsaved->fetch(request)));
        });
    }

    void unknownKeysAreRefused()
    {
        // The container is a temporary and is gone after this line. The context has to keep
        // working without it, which many tests here rely on.
        auto context = configuredContext(*loadedContainer(storePath()));
        context->performAndWait([&] {
            FetchRequest request(QStringLiteral("Item"));
            request.setPredicate(Predicate::equal(QStringLiteral("nope"), 1));
            // An attribute or entity the model doesn't have is refused with an exception and not
            // answered with an empty list, so a misspelt key can't pass for "no match".
            QVERIFY_THROWS_EXCEPTION(ObjectStoreError, context->fetch(request));
            QVERIFY_THROWS_EXCEPTION(ObjectStoreError, context->fetch(FetchRequest(QStringLiteral("Nothing"))));
            auto item = context->insertNewObject(QStringLiteral("Item"));
            // A value of the wrong type is refused when it is set, before any save.
            QVERIFY_THROWS_EXCEPTION(ObjectStoreError, item->setValue(QStringLiteral("rank"), QStringLiteral("high")));
        });
    }

    void savesMergeIntoOtherContextsAndOwnChangesWin()
    {
        auto container = loadedContainer(storePath());
        auto writer = configuredContext(*container);
        auto reader = configuredContext(*container);
        saveItem(*writer, QStringLiteral("first"), 1);
        std::shared_ptr<ManagedObject> held;
        // The reader now holds an unsaved title, "mine", over the row the writer is about to
        // change.
        reader->performAndWait([&] {
            held = reader->fetch(FetchRequest(QStringLiteral("Item"))).first();
            held->setValue(QStringLiteral("title"), QStringLiteral("mine"));
        });
        writer->performAndWait([&] {
            auto item = writer->fetch(FetchRequest(QStringLiteral("Item"))).first();
            item->setValue(QStringLiteral("title"), QStringLiteral("theirs"));
            item->setValue(QStringLiteral("rank"), 7);
            writer->save();
        });
        // The object belongs to the reader, so it is read through the reader's own queue and just
        // the number is carried out.
        const auto rankSeen = [&] {
            qint64 rank = 0;
            reader->performAndWait([&] { rank = held->value(QStringLiteral("rank")).toLongLong(); });
            return rank;
        };
        // The merge reaches the reader some time after the writer's save returns, so the value is
        // polled until it arrives or the time runs out.
        QTRY_COMPARE(rankSeen(), 7);
        reader->performAndWait([&] {
            // The merge brought the writer's rank of 7 but left the title changed here alone. On
            // saving, that unsaved title replaces the writer's "theirs" in the store.
            QCOMPARE(held->value(QStringLiteral("title")).toString(), QStringLiteral("mine"));
            reader->save();
        });
        QCOMPARE(titles(*configuredContext(*container)), QStringList{"mine"});
    }

    // A context is merged into only while it may hold what a save changes: objects kept from
    // its earlier work, or work running as the save ends, which may have read the rows before
    // it. The second holds nothing when its work begins, so only the running work tells.
    void aSaveMergesIntoWorkThatReadBeforeIt_data()
    {
        QTest::addColumn<bool>("asynchronously");
        QTest::newRow("perform") << true;
        QTest::newRow("performAndWait") << false;
    }
    void aSaveMergesIntoWorkThatReadBeforeIt()
    {
        QFETCH(bool, asynchronously);
        auto container = loadedContainer(storePath());
        auto writer = configuredContext(*container);
        auto reader = configuredContext(*container);
        saveItem(*writer, QStringLiteral("first"), 1);
        // The two semaphores fix the order: the reader reads, the writer saves, and then the
        // reader's work ends. Without them the save could fall before the read, and the test would
        // pass without a merge.
        QSemaphore read;
        QSemaphore saved;
        std::shared_ptr<ManagedObject> held;
        // Blocks in the middle of the reader's work after having read rank 1. The context held no
        // object when this work began, so the save can't recognise from held objects that it
        // concerns this context.
        const auto readAndWait = [&] {
            held = reader->fetch(FetchRequest(QStringLiteral("Item"))).first();
            read.release();
            saved.acquire();
        };
        std::thread waiting;
        // perform returns at once, while performAndWait would block this thread until the
        // semaphore is released, which happens further down on this same thread. It therefore gets
        // a thread of its own.
        if (asynchronously)
            reader->perform(readAndWait);
        else
            waiting = std::thread([&] { reader->performAndWait(readAndWait); });
        // Waits until the old row has really been read before the writer changes it.
        read.acquire();
        writer->performAndWait([&] {
            auto item = writer->fetch(FetchRequest(QStringLiteral("Item"))).first();
            item->setValue(QStringLiteral("rank"), 7);
            writer->save();
        });
        saved.release();
        // A std::thread that is still joinable when destroyed ends the program. In the
        // asynchronous case it was never started, and there is nothing to join.
        if (waiting.joinable())
            waiting.join();
        const auto rankSeen = [&] {
            qint64 rank = 0;
            reader->performAndWait([&] { rank = held->value(QStringLiteral("rank")).toLongLong(); });
            return rank;
        };
        // The object was read with rank 1; 7 can get there only by a merge after the running work,
        // as nothing fetches it again.
        QTRY_COMPARE(rankSeen(), 7);
    }

    // Rows made together lie together in the file, so that a later read or write of them
    // touches few pages.
    void aSaveWritesItsObjectsInTheOrderTheyFirstChanged()
    {
        auto container = loadedContainer(storePath());
        auto context = configuredContext(*container);
        QStringList made;
        context->performAndWait([&] {
            std::shared_ptr<ManagedObject> first;
            // With 200 objects, an order taken from a hash or from the random ids would hardly
            // agree with the order of their making.
            for (int number = 0; number < 200; ++number) {
                auto item = context->insertNewObject(QStringLiteral("Item"));
                item->setValue(QStringLiteral("id"), QUuid::createUuid());
                item->setValue(QStringLiteral("title"), QString::number(number));
                made << QString::number(number);
                if (!first)
                    first = item;
            }
            // A later change keeps the object's place.
            first->setValue(QStringLiteral("rank"), 5);
            context->save();
        });
        container.reset();

        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(storePath().toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt* rows = nullptr;
        // SQLite normally gives a new row the next rowid after the greatest, so reading by rowid
        // shows the order in which the rows were inserted.
        QCOMPARE(sqlite3_prepare_v2(db, "SELECT title FROM Item ORDER BY rowid", -1, &rows, nullptr), SQLITE_OK);
        QStringList stored;
        while (sqlite3_step(rows) == SQLITE_ROW)
            stored << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)));
        sqlite3_finalize(rows);
        sqlite3_close(db);
        // Compares the whole sequence "0" to "199". Item 0 was changed again after the last one
        // was made and must still come first.
        QCOMPARE(stored, made);
    }

    void errorPolicyRefusesAStaleWrite()
    {
        auto container = loadedContainer(storePath());
        auto writer = configuredContext(*container);
        auto stale = container->newBackgroundContext(); // default policy, no merging
        saveItem(*writer, QStringLiteral("first"));
        std::shared_ptr<ManagedObject> held;
        // The stale context keeps this version of the row and isn't told about the save that
        // follows.
        stale->performAndWait([&] { held = stale->fetch(FetchRequest(QStringLiteral("Item"))).first(); });
        writer->performAndWait([&] {
            writer->fetch(FetchRequest(QStringLiteral("Item"))).first()->setValue(QStringLiteral("rank"), 2);
            writer->save();
        });
        stale->performAndWait([&] {
            // The writer changed the rank and this changes the title. Under the default policy
            // that is a conflict all the same: what counts is that the row changed since it was
            // read, not which attribute did.
            held->setValue(QStringLiteral("title"), QStringLiteral("late"));
            try {
                stale->save();
                // QFAIL returns from the lambda, not from the test function, but the test is still
                // recorded as failed. It is reached when save throws nothing.
                QFAIL("a stale save went through");
            } catch (const ObjectStoreError& error) {
                QCOMPARE(error.code(), int(ObjectStoreError::MergeConflict));
            }
        });
    }

    void saveWithoutStoreThrowsAndRollsBack()
    {
        // No store is ever loaded, yet contexts can be made and objects inserted. The lack shows
        // at the save or the fetch.
        auto container = PersistentContainer::create(QStringLiteral("Fixture"), model());
        auto context = container->newBackgroundContext();
        context->performAndWait([&] {
            context->insertNewObject(QStringLiteral("Item"));
            try {
                context->save();
                QFAIL("saved without a store");
            } catch (const ObjectStoreError& error) {
                QCOMPARE(error.code(), int(ObjectStoreError::NoPersistentStore));
                QVERIFY(!error.message().isEmpty());
            }
            // A failed save keeps the changes, so a caller may try again or give them up. It is
            // the rollback that clears them.
            QVERIFY(context->hasChanges());
            context->rollback();
            QVERIFY(!context->hasChanges());
            QVERIFY_THROWS_EXCEPTION(ObjectStoreError, context->fetch(FetchRequest(QStringLiteral("Item"))));
        });
    }

    void failedSaveCanBeRolledBackAndTheNextSaveWorks()
    {
        auto context = configuredContext(*loadedContainer(storePath()));
        context->performAndWait([&] {
            // This note is valid by itself. It is saved with one that isn't, to show that a save
            // is all or nothing: the fetch at the end finds one note, and that isn't "kept?".
            auto valid = context->insertNewObject(QStringLiteral("Note"));
            valid->setValue(QStringLiteral("text"), QStringLiteral("kept?"));
            context->insertNewObject(QStringLiteral("Note")); // its text is required
            QVERIFY_THROWS_EXCEPTION(ObjectStoreError, context->save());
            QVERIFY(context->hasChanges());
            context->rollback();
            QVERIFY(!context->hasChanges());
            // After the rollback the context must be usable again, with nothing left of the
            // refused objects to make this save fail too.
            auto note = context->insertNewObject(QStringLiteral("Note"));
            note->setValue(QStringLiteral("text"), QStringLiteral("saved"));
            context->save();
            QVERIFY(!context->hasChanges());
            const auto notes = context->fetch(FetchRequest(QStringLiteral("Note")));
            QCOMPARE(notes.size(), 1);
            QCOMPARE(notes.first()->value(QStringLiteral("text")).toString(), QStringLiteral("saved"));
        });
    }

    void aValueBeyondItsBoundsIsNotSaved_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("saves");
        // The rows stand on either side of the limits: a title of 20 characters saves and one of
        // 21 doesn't, a rank of 1000 saves and one of 1001 doesn't.
        QTest::newRow("a text as long as it may be") << "title" << QVariant(QString(20, QLatin1Char('t'))) << true;
        QTest::newRow("a text longer than it may be") << "title" << QVariant(QString(21, QLatin1Char('t'))) << false;
        QTest::newRow("a number below the least") << "rank" << QVariant(qint64(-1)) << false;
        QTest::newRow("the greatest number") << "rank" << QVariant(qint64(1000)) << true;
        QTest::newRow("a number past the greatest") << "rank" << QVariant(qint64(1001)) << false;
    }
    void aValueBeyondItsBoundsIsNotSaved()
    {
        QFETCH(QString, attribute);
        QFETCH(QVariant, value);
        QFETCH(bool, saves);
        auto context = configuredContext(*loadedContainer(storePath()));
        context->performAndWait([&] {
            auto task = context->insertNewObject(QStringLiteral("Task"));
            // setValue accepts a value of the right type even beyond its bounds. They are checked
            // at the save, which is why the exception is expected there.
            task->setValue(attribute, value);
            try {
                context->save();
                QVERIFY(saves);
            } catch (const ObjectStoreError& error) {
                QVERIFY(!saves);
                QCOMPARE(error.code(), int(ObjectStoreError::ValidationFailed));
            }
            // After a refused save this drops the task, and none is found. After a successful one
            // there is nothing left to undo, and the task stays in the store.
            context->rollback();
            QCOMPARE(context->fetch(FetchRequest(QStringLiteral("Task"))).size(), saves ? 1 : 0);
        });
    }

    void writingTheStoredValueBackIsNoChange()
    {
        auto context = configuredContext(*loadedContainer(storePath()));
        saveItem(*context, QStringLiteral("same"), 3);
        context->performAndWait([&] {
            auto item = context->fetch(FetchRequest(QStringLiteral("Item"))).first();
            // The new value is compared with the stored one, so an assignment alone doesn't make
            // the object dirty. Otherwise this would lead to a needless write and history entry.
            item->setValue(QStringLiteral("rank"), 3);
            QVERIFY(!context->hasChanges());
        });
    }

    // A log record written as text reads as the record Qt's writer gives, byte for byte.
    void changeRecordsAreWrittenAsQtWritesThem_data()
    {
        QTest::addColumn<ObjectChange>("change");
        QTest::addColumn<CarriedStamps>("carried");
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QJsonObject>("expected");
        const QUuid id = QUuid::fromString(QStringLiteral("{0bdfa4f8-0d65-4b66-ab6b-d92782cabbdf}"));
        const QString idText = QStringLiteral("0BDFA4F8-0D65-4B66-AB6B-D92782CABBDF");
        // Gathers what JSON text has to treat specially: quotes, a backslash, control characters,
        // letters beyond ASCII, a surrogate pair and a single surrogate without its partner. The
        // writer must produce exactly what Qt does for each, also for the lone surrogate, which
        // has no valid UTF-8 form.
        const QString tricky = QStringLiteral("\"quoted\" \\ back\nline\ttab\x01 \u00e9 \ud55c\uae00 ") + QChar(0xD83D)
            + QChar(0xDE00) + QStringLiteral(" lone ") + QChar(0xD800) + QStringLiteral(" end");
        // The 45 milliseconds at the end show that the date is written in full precision and not
        // cut to seconds.
        const QDateTime due = QDateTime::fromMSecsSinceEpoch(1797300699045, Qt::UTC);
        const auto item = [&](PersistentHistoryChangeType type, QHash<QString, QVariant> values) {
            return ObjectChange{{QStringLiteral("Item"), id}, type, std::move(values), 3};
        };
        // Builds the expected record with Qt's own classes. The "values" key is left out when
        // there are none. The stamp is a text because JSON numbers are read as doubles, which are
        // exact only up to 2^53, far below this number.
        const auto record = [&](const QString& type, QJsonObject values) {
            QJsonObject json{{QStringLiteral("entity"), QStringLiteral("Item")},
                             {QStringLiteral("id"), idText},
                             {QStringLiteral("stamp"), QStringLiteral("117787898677428224")},
                             {QStringLiteral("type"), type}};
            if (!values.isEmpty())
                json.insert(QStringLiteral("values"), values);
            return json;
        };
        // The rank is 2^53 + 1, which a double can't hold, so integers and dates are written as
        // texts, while booleans and doubles stay JSON values. The payload becomes Base64: the
        // bytes 01 02 FF give "AQL/".
        QTest::newRow("an insert of every type")
            << item(PersistentHistoryChangeType::Insert,
                    {{QStringLiteral("id"), id},
                     {QStringLiteral("title"), tricky},
                     {QStringLiteral("done"), true},
                     {QStringLiteral("rank"), qint64(9007199254740993)},
                     {QStringLiteral("due"), due},
                     {QStringLiteral("score"), 1.5},
                     {QStringLiteral("payload"), QByteArray("\x01\x02\xff", 3)}})
            << CarriedStamps() << QString()
            << record(QStringLiteral("insert"),
                      {{QStringLiteral("id"), idText},
                       {QStringLiteral("title"), tricky},
                       {QStringLiteral("done"), true},
                       {QStringLiteral("rank"), QStringLiteral("9007199254740993")},
                       {QStringLiteral("due"), QStringLiteral("1797300699045")},
                       {QStringLiteral("score"), 1.5},
                       {QStringLiteral("payload"), QStringLiteral("AQL/")}});
        // An attribute set to no value is written as null and not left out, so a reader can tell
        // "cleared" from "not changed". The score 3.0 checks that a whole double is spelled as Qt
        // spells it.
        QTest::newRow("values without a value, and whole and large numbers")
            << item(PersistentHistoryChangeType::Update,
                    {{QStringLiteral("title"), QVariant()},
                     {QStringLiteral("due"), QVariant()},
                     {QStringLiteral("score"), 3.0}})
            << CarriedStamps() << QString()
            << record(QStringLiteral("update"),
                      {{QStringLiteral("title"), QJsonValue::Null},
                       {QStringLiteral("due"), QJsonValue::Null},
                       {QStringLiteral("score"), 3.0}});
        // 1e20 is beyond the range of a 64-bit integer, so a writer that prints whole doubles as
        // integers must not do so here.
        QTest::newRow("a large score") << item(PersistentHistoryChangeType::Update, {{QStringLiteral("score"), 1e20}})
                                       << CarriedStamps() << QString()
                                       << record(QStringLiteral("update"), {{QStringLiteral("score"), 1e20}});
        // Carried stamps are written per attribute with their origin. QJsonObject keeps its keys
        // sorted, so "carried" comes before "entity" and "done" before "title", whatever the order
        // in the hash that the writer is given.
        QJsonObject carriedRecord = record(QStringLiteral("insert"), {{QStringLiteral("rank"), QStringLiteral("2")}});
        carriedRecord.insert(QStringLiteral("carried"),
                             QJsonObject{{QStringLiteral("title"),
                                          QJsonObject{{QStringLiteral("origin"), QStringLiteral("B")},
                                                      {QStringLiteral("stamp"), QStringLiteral("17")}}},
                                         {QStringLiteral("done"),
                                          QJsonObject{{QStringLiteral("origin"), QStringLiteral("A")},
                                                      {QStringLiteral("stamp"), QStringLiteral("12")}}}});
        QTest::newRow("stamps carried") << item(PersistentHistoryChangeType::Insert,
                                                {{QStringLiteral("rank"), qint64(2)}})
                                        << CarriedStamps{{QStringLiteral("title"), {17, QStringLiteral("B")}},
                                                         {QStringLiteral("done"), {12, QStringLiteral("A")}}}
                                        << QString() << carriedRecord;
        // A delete has no values but may have an identity, which is written as an upper-case id
        // text under a key of its own.
        ObjectChange deleted = item(PersistentHistoryChangeType::Delete, {});
        deleted.identity = id;
        QJsonObject deleteRecord = record(QStringLiteral("delete"), {});
        deleteRecord.insert(QStringLiteral("identity"), idText);
        QTest::newRow("a delete with its identity") << deleted << CarriedStamps() << QString() << deleteRecord;
        QJsonObject stateRecord = record(QStringLiteral("update"), {{QStringLiteral("done"), false}});
        // The origin appears in the record only when one is given. The other rows pass an empty
        // one and expect no such key.
        stateRecord.insert(QStringLiteral("origin"), QStringLiteral("05B405B0-AD82-4FEB-9AB4-9D29841F5CC0"));
        QTest::newRow("of another origin")
            << item(PersistentHistoryChangeType::Update, {{QStringLiteral("done"), false}}) << CarriedStamps()
            << QStringLiteral("05B405B0-AD82-4FEB-9AB4-9D29841F5CC0") << stateRecord;
    }
    void changeRecordsAreWrittenAsQtWritesThem()
    {
        QFETCH(ObjectChange, change);
        QFETCH(CarriedStamps, carried);
        QFETCH(QString, origin);
        QFETCH(QJsonObject, expected);
        ChangeRecordWriter writer(*model());
        // An empty writer gives an empty array, which is still a valid document.
        QCOMPARE(writer.take(), QByteArray("[]"));
        // The same change is added twice to test the separator between records, and that nothing
        // of the first remains in the second.
        writer.add(change, 117787898677428224, carried, origin);
        writer.add(change, 117787898677428224, carried, origin);
        QCOMPARE(writer.size(), 2);
        const QByteArray written = writer.take();
        // Compares bytes and not parsed JSON, so key order, escapes and the spelling of numbers
        // must all agree with Qt's compact form.
        QCOMPARE(written, QJsonDocument(QJsonArray{expected, expected}).toJson(QJsonDocument::Compact));
        // take hands over the text and leaves the writer empty, ready for a new batch.
        QVERIFY(writer.isEmpty());
    }

    // A transaction's changes read up to bytes that end early or name no known type.
    void historyChangesEndWhereTheirBytesCannotBeRead_data()
    {
        QTest::addColumn<int>("cut");
        QTest::addColumn<int>("badTypeAt");
        QTest::addColumn<int>("read");
        // A change here is 1 + 16 + 2 + 4 ("Item") + 2 + 5 ("title") = 30 bytes.
        QTest::newRow("whole") << 0 << -1 << 2;
        // The cut counts bytes from the end of 60. Cutting 3 leaves 57, which ends inside the
        // second change's "title", so that change is dropped whole. Cutting 20 leaves 40, inside
        // the UUID that fills bytes 31 to 46. Cutting 45 leaves 15, inside the first one's UUID.
        QTest::newRow("the second's properties cut") << 3 << -1 << 1;
        QTest::newRow("within the second's UUID") << 20 << -1 << 1;
        QTest::newRow("the first cut") << 45 << -1 << 0;
        // The type is the first byte of a change, so offset 30 is the second's and offset 0 the
        // first's. In other rows -1 means that no byte is altered.
        QTest::newRow("the second of no known type") << 0 << 30 << 1;
        QTest::newRow("the first of no known type") << 0 << 0 << 0;
    }
    void historyChangesEndWhereTheirBytesCannotBeRead()
    {
        QFETCH(int, cut);
        QFETCH(int, badTypeAt);
        QFETCH(int, read);
        const QUuid first = QUuid::createUuid();
        HistoryChanges::Writer writer;
        writer.add(QStringLiteral("Item"), first, PersistentHistoryChangeType::Update, QStringLiteral("title"));
        writer.add(QStringLiteral("Item"), QUuid::createUuid(), PersistentHistoryChangeType::Update,
                   QStringLiteral("title"));
        QByteArray bytes = writer.bytes();
        // Pins the layout the cuts are counted in: two changes of 30 bytes. If the format changes,
        // this fails first and points at the table.
        QCOMPARE(bytes.size(), 60);
        bytes.chop(cut);
        // 7 stands for no change type. Reading must stop there, as it can't trust where a
        // following change would begin.
        if (badTypeAt >= 0)
            bytes[badTypeAt] = char(7);
        const QList<PersistentHistoryChange> changes = HistoryChanges::read(5, bytes);
        QCOMPARE(changes.size(), read);
        // What was read before the bad place must be whole and correct, not just right in number.
        if (read > 0) {
            QCOMPARE(changes.first().changedObjectID, (ManagedObjectID{QStringLiteral("Item"), first}));
            QCOMPARE(changes.first().updatedProperties, QStringList{QStringLiteral("title")});
        }
    }

    void historyReportsOtherAuthorsAfterAToken()
    {
        auto container = loadedContainer(storePath());
        auto own = configuredContext(*container, QStringLiteral("ZorimCoreData"));
        auto other = configuredContext(*container, QStringLiteral("Widget"));
        saveItem(*own, QStringLiteral("own"));
        const QUuid firstOther = saveItem(*other, QStringLiteral("other"));

        // No token means from the beginning of the history. The author filter then leaves out the
        // first context's own save.
        auto request = PersistentHistoryChangeRequest::fetchHistory(std::nullopt);
        request.setPredicate(Predicate::notEqual(QStringLiteral("author"), QStringLiteral("ZorimCoreData")));
        QList<PersistentHistoryTransaction> found;
        own->performAndWait([&] { found = own->execute(request).transactions; });
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().author, QStringLiteral("Widget"));
        QCOMPARE(found.first().changes.size(), 1);
        QCOMPARE(found.first().changes.first().changeType, PersistentHistoryChangeType::Insert);
        QCOMPARE(found.first().changes.first().changedObjectID.entityName, QStringLiteral("Item"));
        Q_UNUSED(firstOther);

        // The token is taken through its byte form, as it would be when kept between runs, and
        // must compare equal afterwards.
        const auto token = PersistentHistoryToken::fromBytes(found.last().token().toBytes());
        QVERIFY(token);
        QCOMPARE(*token, found.last().token());
        // With the token of "other", the next request may return this save alone: the token's own
        // transaction counts as already seen.
        saveItem(*other, QStringLiteral("later"));
        auto after = PersistentHistoryChangeRequest::fetchHistory(token);
        after.setPredicate(request.predicate());
        own->performAndWait([&] { found = own->execute(after).transactions; });
        QCOMPARE(found.size(), 1);

        own->performAndWait([&] {
            // Deletes up to and including the token's transaction, which takes "own" and "other"
            // away. Just "later" is left, and this last fetch has no author filter to hide
            // anything.
            own->execute(PersistentHistoryChangeRequest::deleteHistory(*token));
            QCOMPARE(own->execute(PersistentHistoryChangeRequest::fetchHistory(std::nullopt)).transactions.size(), 1);
        });
    }

    // A token names the last transaction its holder has seen: once the history is deleted, also
    // after the store opens again, the next transactions must come after it.
    void historyNumbersGoOnAfterTheHistoryIsDeleted()
    {
        // Gives 0 when the history is empty, which the check after each deletion can tell from any
        // real number because those are above 0.
        const auto lastNumber = [](ManagedObjectContext& context) {
            qint64 number = 0;
            context.performAndWait([&] {
                const auto transactions =
                    context.execute(PersistentHistoryChangeRequest::fetchHistory(std::nullopt)).transactions;
                number = transactions.isEmpty() ? 0 : transactions.last().transactionNumber;
            });
            return number;
        };
        auto container = loadedContainer(storePath());
        auto context = configuredContext(*container, QStringLiteral("ZorimCoreData"));
        saveItem(*context, QStringLiteral("first"));
        saveItem(*context, QStringLiteral("second"));
        const qint64 seen = lastNumber(*context);
        QVERIFY(seen > 0);
        context->performAndWait([&] {
            // The token is built by hand from the store's identifier and the last number seen, so
            // everything up to that number is deleted.
            context->execute(PersistentHistoryChangeRequest::deleteHistory(PersistentHistoryToken(
                container->persistentStoreCoordinator()->persistentStores().first()->identifier(), seen)));
        });
        QCOMPARE(lastNumber(*context), 0);
        saveItem(*context, QStringLiteral("third"));
        const qint64 third = lastNumber(*context);
        // The history's table was empty at this save. A number taken as "greatest row plus one"
        // would start over, and a holder of the token for "second" would miss the new transaction.
        QCOMPARE(third, seen + 1);

        context->performAndWait([&] {
            context->execute(PersistentHistoryChangeRequest::deleteHistory(PersistentHistoryToken(
                container->persistentStoreCoordinator()->persistentStores().first()->identifier(), third)));
        });
        // Context and container are both let go before the file is opened again, so the number
        // must come from the file and not from a counter in memory.
        context.reset();
        container.reset();
        container = loadedContainer(storePath());
        context = configuredContext(*container, QStringLiteral("ZorimCoreData"));
        saveItem(*context, QStringLiteral("fourth"));
        QCOMPARE(lastNumber(*context), third + 1);
    }

    void damagedTokenBytesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A well-formed token for transaction 4, from which the damaged rows below are made.
        const QByteArray good = PersistentHistoryToken(QUuid::createUuid().toString(QUuid::WithoutBraces), 4).toBytes();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated") << good.left(good.size() - 3);
        // The length is given because the bytes begin with a zero, at which a plain C string would
        // end.
        QTest::newRow("garbage") << QByteArray("\x00\x01\x02", 3);
        QTest::newRow("other json") << QByteArray("{\"kind\":\"x\",\"store\":\"y\",\"transaction\":\"1\"}");
        // replace alters its object, so it works on a copy. The number is in the bytes as a quoted
        // text; with "-4" everything else stays valid, and the sign alone must lead to refusal.
        QTest::newRow("negative") << QByteArray(good).replace("\"4\"", "\"-4\"");
    }
    void damagedTokenBytesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!PersistentHistoryToken::fromBytes(bytes));
    }

    void snapshotHoldsWhatIsStillInTheLog()
    {
        auto container = loadedContainer(storePath());
        saveItem(*configuredContext(*container), QStringLiteral("in the log"));
        // Makes sure that the save is still in the write-ahead log. Otherwise a copy of the main
        // file alone would also pass. The container is kept open for the same reason: SQLite
        // empties the log when the last connection closes.
        QVERIFY(QFileInfo(storePath() + QStringLiteral("-wal")).size() > 0);
        const QString copy = m_home->filePath(QStringLiteral("copy.sqlite"));
        container->persistentStoreCoordinator()->copyPersistentStore(storePath(), copy);
        // The copy must be complete in its one file, with no log beside it that would have to be
        // moved along.
        QVERIFY(!QFile::exists(copy + QStringLiteral("-wal")));
        QCOMPARE(titles(*configuredContext(*loadedContainer(copy))), QStringList{"in the log"});
    }

    void replaceSwapsTheFileAndDestroyRemovesIt()
    {
        auto live = loadedContainer(storePath());
        saveItem(*configuredContext(*live), QStringLiteral("live"));
        {
            // The block ends the source container, so the backup is later used as a plain file
            // without anyone holding its origin open.
            auto source = loadedContainer(storePath(QStringLiteral("Source.sqlite")));
            saveItem(*configuredContext(*source), QStringLiteral("restored"));
            source->persistentStoreCoordinator()->copyPersistentStore(storePath(QStringLiteral("Source.sqlite")),
                                                                      storePath(QStringLiteral("Backup.sqlite")));
        }
        auto coordinator = live->persistentStoreCoordinator();
        // A missing source must be noticed before the live store is touched: the check that
        // follows finds the old rows still there and the store still loaded.
        QVERIFY_THROWS_EXCEPTION(
            ObjectStoreError,
            coordinator->replacePersistentStore(storePath(), storePath(QStringLiteral("Missing.sqlite"))));
        QCOMPARE(titles(*configuredContext(*live)), QStringList{"live"});

        coordinator->replacePersistentStore(storePath(), storePath(QStringLiteral("Backup.sqlite")));
        // Replacing unloads the store, and the caller has to load it again before using it. The
        // old log must be gone too, as it belongs to the file that was replaced.
        QVERIFY(coordinator->persistentStores().isEmpty());
        QVERIFY(!QFile::exists(storePath() + QStringLiteral("-wal")));
        live->loadPersistentStores([](const auto&, const std::optional<ObjectStoreError>& error) { QVERIFY(!error); });
        QCOMPARE(titles(*configuredContext(*live)), QStringList{"restored"});

        // Also works on a store that is loaded: it is unloaded first and its file removed.
        coordinator->destroyPersistentStore(storePath());
        QVERIFY(coordinator->persistentStores().isEmpty());
        QVERIFY(!QFile::exists(storePath()));
    }

    void runHopsOntoTheQueueAndBack()
    {
        auto context = configuredContext(*loadedContainer(storePath()));
        QThread* workThread = nullptr;
        QThread* resumedThread = nullptr;
        int errorCode = 0;
        // The coroutine reaches the test's locals through the lambda's captures, which live in the
        // lambda object. It is kept in a variable so that it outlives every suspension.
        auto task = [&]() -> QCoro::Task<int> {
            const int value = co_await context->run([&] {
                workThread = QThread::currentThread();
                return 42;
            });
            // Taken after the first await, this shows that the coroutine goes on where it was
            // started and not on the context's thread.
            resumedThread = QThread::currentThread();
            try {
                // An exception thrown in the work on the other thread must arrive here, with its
                // type and code, at the point of the await.
                co_await context->run(
                    [] { throw ObjectStoreError(ObjectStoreError::StoreIOFailed, QStringLiteral("disk")); });
            } catch (const ObjectStoreError& error) {
                errorCode = error.code();
            }
            co_return value;
        };
        // Runs an event loop until the task is finished. Simply blocking this thread would keep
        // the coroutine from being resumed on it.
        QCOMPARE(QCoro::waitFor(task()), 42);
        QVERIFY(workThread && workThread != QThread::currentThread());
        QCOMPARE(resumedThread, QThread::currentThread());
        QCOMPARE(errorCode, int(ObjectStoreError::StoreIOFailed));
    }

    void aWatchedStoreClosesOnItsMonitorsThread()
    {
        // The monitor's timer and folder watcher must be stopped by the thread they run on.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("another thread")));
        Options options;
        // Watching for remote changes and mirroring are both switched on, so the container has
        // background objects to take down when it closes.
        options.remoteChanges = true;
        options.mirrored = true;
        options.cloudDirectory = m_home->filePath(QStringLiteral("Cloud"));
        auto container = loadedContainer(storePath(), options);
        saveItem(*configuredContext(*container), QStringLiteral("watched"));
        // Closed explicitly while the test is still running, so that a warning about stopping a
        // timer from another thread makes this test fail.
        container.reset();
    }

    // Another process's save (here a second container on the same file) reaches this one's
    // live contexts and is announced as a remote change, also when it lies between own saves.
    void anotherProcessesSaveAmongOwnIsMergedAndAnnounced()
    {
        Options options;
        options.remoteChanges = true;
        auto container = loadedContainer(storePath(), options);
        auto context = configuredContext(*container);
        // A second container has its own coordinator and connection, so its saves reach the first
        // one only through the file.
        auto otherContainer = loadedContainer(storePath());
        auto other = configuredContext(*otherContainer);
        // Used as the sender to observe: notifications from the other container's coordinator
        // don't count.
        const void* coordinator = container->persistentStoreCoordinator().get();
        // The observers may be called on another thread than this one, so the list is guarded by
        // the mutex and the counter is atomic.
        QMutex mutex;
        QStringList announced; // titles
        std::atomic<int> remoteChanges = 0;
        NotificationCenter& center = NotificationCenter::defaultCenter();
        const auto changesObserver = center.addObserver(
            PersistentStoreObjectsDidChangeNotification, coordinator, [&](const Notification& notification) {
                const auto changes = notification.userInfo.value(PersistentStoreChangesKey).value<SavedChanges>();
                QMutexLocker locker(&mutex);
                for (const ObjectChange& change : changes.changes)
                    announced.append(change.values.value(QStringLiteral("title")).toString());
            });
        const auto remoteObserver = center.addObserver(PersistentStoreRemoteChangeNotification, coordinator,
                                                       [&](const Notification&) { ++remoteChanges; });
        const auto wasAnnounced = [&](const QString& title) {
            // Holds the lock just for the look-up, so an observer can add to the list between two
            // polls.
            QMutexLocker locker(&mutex);
            return announced.contains(title);
        };

        saveItem(*context, QStringLiteral("own"));
        // This save lies between two of the first container's own. If the container simply noted
        // its newest own commit as the last one seen, this one would be skipped.
        saveItem(*other, QStringLiteral("other"), 1);
        saveItem(*context, QStringLiteral("own again"), 2);
        QTRY_VERIFY(wasAnnounced(QStringLiteral("other")));
        QTRY_VERIFY(remoteChanges > 0);
        // The observers refer to locals of this function, so they have to be removed before it
        // returns.
        center.removeObserver(changesObserver);
        center.removeObserver(remoteObserver);
        QCOMPARE(titles(*context), (QStringList{"own", "other", "own again"}));
    }

    // A store file left as a connection that found it whole closed it is not read through for
    // damage at the next open, a write-ahead log beside it or not; one changed since is. Damage
    // that SQLite meets while the store is open has the next open read it through.
    void aStoreIsReadThroughAtOpenUnlessLeftAsItWasClosed_data()
    {
        QTest::addColumn<QString>("since"); // what happened to the damaged file after it was closed
        QTest::addColumn<bool>("readThrough");
        QTest::newRow("nothing") << "nothing" << false;
        QTest::newRow("changed") << "changed" << true;
        QTest::newRow("a log left beside it") << "log" << false;
    }
    void aStoreIsReadThroughAtOpenUnlessLeftAsItWasClosed()
    {
        QFETCH(QString, since);
        QFETCH(bool, readThrough);
        const EntityDescription& item = *model()->entity(QStringLiteral("Item"));
        writeStoreOfManyItems();
        const QByteArray path = QFile::encodeName(storePath());
        // The file's times as the closing connection left them, read before the damage changes
        // them.
        struct stat closed = {};
        QCOMPARE(::stat(path.constData(), &closed), 0);
        QVERIFY(damageMiddleOfStore());
        if (since != QLatin1String("changed")) {
            // Setting access and modification time back makes the damaged file look as it did at
            // its closing, since its size hasn't changed either. In the "changed" row the new time
            // stays.
            const struct timespec times[2] = {closed.st_atim, closed.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
        }
        if (since == QLatin1String("log")) {
            // An empty log, as may be left beside a closed store. Its presence alone must not lead
            // to the file being read through.
            QFile log(storePath() + QStringLiteral("-wal"));
            QVERIFY(log.open(QIODevice::WriteOnly));
        }

        // What opening the store again failed with, or 0.
        const auto failureOfAnOpen = [this] {
            // A store that opens is closed again at once when it leaves the scope, so each call is
            // a complete open and close.
            try {
                SqliteStore store(storePath(), 5, model(), true, false);
            } catch (const ObjectStoreError& error) {
                return error.code();
            }
            return 0;
        };
        const int damaged = ObjectStoreError::StoreDamaged;
        if (readThrough) {
            // Here the opening itself must find the damage, before any row is asked for.
            QCOMPARE(failureOfAnOpen(), damaged);
            return;
        }
        {
            SqliteStore store(storePath(), 5, model(), true, false);
            // The opening went without complaint, as the file looked unchanged. Fetching all 2,000
            // items then runs into the damaged pages. The store is closed at the end of this
            // block, and this close must not leave the file marked as whole.
            QVERIFY_THROWS_EXCEPTION(ObjectStoreError, store.fetch(item, std::nullopt, {}, 0));
        }
        // Proves that the damage met during the fetch was remembered: the same open that passed a
        // moment ago now reads the file through and fails.
        QCOMPARE(failureOfAnOpen(), damaged);
    }

    // A store left as its last connection closed it takes its newest stamp from the close, not
    // from a look at every row; one changed since reads it from the rows. Here the rows' stamps
    // were lowered behind the store's back, the file's times kept or not.
    void aStoreLeftAsItWasClosedTakesItsNewestStampFromTheClose_data()
    {
        QTest::addColumn<bool>("timesKept");
        QTest::addColumn<bool>("stampOfTheClose");
        QTest::newRow("left as it was closed") << true << true;
        QTest::newRow("changed since") << false << false;
    }
    void aStoreLeftAsItWasClosedTakesItsNewestStampFromTheClose()
    {
        QFETCH(bool, timesKept);
        QFETCH(bool, stampOfTheClose);
        qint64 written = 0;
        {
            SqliteStore store(storePath(), 5, model(), true, false);
            const QUuid id = QUuid::createUuid();
            ObjectChange insert{{QStringLiteral("Item"), id}, PersistentHistoryChangeType::Insert, {}, 0};
            insert.values = {{QStringLiteral("id"), id}, {QStringLiteral("title"), QStringLiteral("far ahead")}};
            // Saved at a moment far ahead of this run's clock, which its stamp carries.
            store.write(
                {{{insert, std::nullopt}}, QStringLiteral("Tests"), QDateTime::currentDateTimeUtc().addYears(50)});
            // The newest stamp the store knows, some 50 years ahead, which the second opening is
            // measured against.
            written = store.clock();
        }
        const QByteArray path = QFile::encodeName(storePath());
        struct stat closed = {};
        QCOMPARE(::stat(path.constData(), &closed), 0);
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(path.constData(), &db), SQLITE_OK);
        // Lowers the stamps in every row, so the rows and what was noted at the close now say
        // different things. The result of the clock then shows which of them was used.
        const int result = sqlite3_exec(db, "UPDATE Item SET Z_STAMP = 1, Z_FIELDS = NULL", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QCOMPARE(result, SQLITE_OK);
        // Has to come after the raw connection is closed, because closing may still write to the
        // file and change its times again.
        if (timesKept) {
            const struct timespec times[2] = {closed.st_atim, closed.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
        }

        SqliteStore store(storePath(), 5, model(), true, false);
        // With the times kept, the clock must reach the far-ahead stamp, which now stands in no
        // row. Without them it is taken from the lowered rows and stays below it.
        QCOMPARE(store.clock() >= written, stampOfTheClose);
    }

    // Damage that a read apart from the store's connection meets, as a log written anew does,
    // has the file read through at its next open as damage the store meets does.
    void damageMetApartIsLookedForAtTheNextOpen()
    {
        writeStoreOfManyItems();
        {
            SqliteStore store(storePath(), 5, model(), true, false);
            store.clock(); // what the open reads apart is read
            // The file is damaged while the store is open, so neither its opening nor its earlier
            // reads can have noticed.
            QVERIFY(damageMiddleOfStore());
            // The error arises on the separate reader and not on the store's own connection. It
            // must reach the caller and also be noted for the next open.
            QVERIFY_THROWS_EXCEPTION(ObjectStoreError, store.readApart([](SqliteDatabase& reader) {
                SqliteStatement(reader, QStringLiteral("SELECT count(*) FROM \"Item\" WHERE title IS NOT NULL")).step();
            }));
        }
        try {
            // The store above was closed at the end of its block. This open has to read the file
            // through because of what the reader met.
            SqliteStore store(storePath(), 5, model(), true, false);
            QFAIL("the damaged store opened");
        } catch (const ObjectStoreError& error) {
            QCOMPARE(error.code(), int(ObjectStoreError::StoreDamaged));
        }
    }

    // Two connections to one file, as two processes would hold: o is a commit of the store
    // that looks, f one of the other, a dot a look, which must take exactly the other's
    // commits since the one before, however they lie among its own.
    void aStoreTakesTheOtherConnectionsCommitsAmongItsOwn_data()
    {
        QTest::addColumn<QString>("commits");
        // For "ofo." the single look must return one change, the f. In "oo.fo.o." the three looks
        // return none, one and none, so own commits must neither be reported nor hide the one
        // between them.
        QTest::newRow("other between own") << "ofo.";
        QTest::newRow("own, then other") << "o.f.";
        QTest::newRow("own only, then other") << "oo.fo.o.";
        QTest::newRow("other first") << "ff.oo.";
        QTest::newRow("other last") << "fo.of.";
    }
    void aStoreTakesTheOtherConnectionsCommitsAmongItsOwn()
    {
        QFETCH(QString, commits);
        SqliteStore own(storePath(), 5, model(), true, true);
        SqliteStore other(storePath(), 5, model(), true, true);
        bool anyCommit = false;
        // Opening the second store leaves commits of its own. Taking them here lets the first look
        // below start from nothing.
        own.takeForeignChanges(&anyCommit); // the other's opening
        QList<QUuid> made;
        for (const QChar step : commits) {
            if (step != u'.') {
                // Every commit inserts a new Item with a fresh id, so a change that is taken can
                // be traced to the commit that made it.
                const QUuid id = QUuid::createUuid();
                ObjectChange insert{{QStringLiteral("Item"), id}, PersistentHistoryChangeType::Insert, {}, 0};
                insert.values = {{QStringLiteral("id"), id},
                                 {QStringLiteral("title"), QString(step)},
                                 {QStringLiteral("done"), false},
                                 {QStringLiteral("rank"), 0}};
                (step == u'o' ? own : other)
                    .write({{{insert, std::nullopt}}, QStringLiteral("Tests"), QDateTime::currentDateTimeUtc()});
                // Just the other connection's ids are expected. Own commits are made but not
                // noted.
                if (step == u'f')
                    made.append(id);
                continue;
            }
            QList<QUuid> taken;
            for (const ObjectChange& change : own.takeForeignChanges(&anyCommit).changes)
                taken.append(change.id.uuid);
            // Compares ids and order, so a change taken twice, missed or returned in the wrong
            // order fails.
            QCOMPARE(taken, made);
            // The flag must be false when there were only own commits since the last look.
            QCOMPARE(anyCommit, !made.isEmpty());
            // The next look is expected to return only what is committed from here on.
            made.clear();
        }
    }

    // A save writes over the row of its object, even where another object's row now stands at
    // the place the object was read from: another connection moved the rows since.
    void aSaveWritesItsObjectWhereverItsRowWent()
    {
        auto context = configuredContext(*loadedContainer(storePath()));
        saveItem(*context, QStringLiteral("first"), 1);
        saveItem(*context, QStringLiteral("second"), 2);
        std::shared_ptr<ManagedObject> first;
        context->performAndWait([&] {
            // Holds on to the object "first" and with it whatever the context remembers of the
            // place of its row.
            for (const auto& item : context->fetch(FetchRequest(QStringLiteral("Item")))) {
                if (item->value(QStringLiteral("title")).toString() == QLatin1String("first"))
                    first = item;
            }
        });
        QVERIFY(first);

        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(storePath().toUtf8().constData(), &db), SQLITE_OK);
        // With rowids 1 and 2, "first" moves to 1001, and "second" then to 1001 - 1000 = 1, the
        // place "first" was read from. The detour by 1000 is needed because two rows can't have
        // the same rowid even for a moment.
        const char* swap = "UPDATE Item SET rowid = rowid + 1000 WHERE title = 'first';"
                           "UPDATE Item SET rowid = (SELECT rowid - 1000 FROM Item WHERE title = 'first')"
                           " WHERE title = 'second'";
        const int result = sqlite3_exec(db, swap, nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QCOMPARE(result, SQLITE_OK);

        // Writing by the remembered rowid alone would now give the rank 9 to "second".
        context->performAndWait([&] {
            first->setValue(QStringLiteral("rank"), 9);
            context->save();
        });
        auto reader = configuredContext(*loadedContainer(storePath()));
        reader->performAndWait([&] {
            QMap<QString, qint64> ranks;
            for (const auto& item : reader->fetch(FetchRequest(QStringLiteral("Item"))))
                ranks.insert(item->value(QStringLiteral("title")).toString(),
                             item->value(QStringLiteral("rank")).toLongLong());
            // Read through a new container, so the ranks come from the file: 9 went to "first",
            // and "second" kept its 2.
            QCOMPARE(ranks, (QMap<QString, qint64>{{QStringLiteral("first"), 9}, {QStringLiteral("second"), 2}}));
        });
    }

    // A save that failed took a transaction number that the next commit, here another
    // connection's, takes again: that commit is the other's, not this store's own.
    void anotherConnectionsCommitAfterAFailedSaveIsTaken()
    {
        SqliteStore own(storePath(), 5, model(), true, true);
        SqliteStore other(storePath(), 5, model(), true, true);
        bool anyCommit = false;
        // Clears what opening the second store committed, so that only the commit made below can
        // be reported at the end.
        own.takeForeignChanges(&anyCommit); // the other's opening
        const auto insert = [](const QUuid& id) {
            ObjectChange change{{QStringLiteral("Item"), id}, PersistentHistoryChangeType::Insert, {}, 0};
            change.values = {{QStringLiteral("id"), id},
                             {QStringLiteral("title"), QStringLiteral("x")},
                             {QStringLiteral("done"), false},
                             {QStringLiteral("rank"), 0}};
            return WriteRequest{{{change, std::nullopt}}, QStringLiteral("Tests"), QDateTime::currentDateTimeUtc()};
        };
        const QUuid refused = QUuid::createUuid();
        // Opens and closes a connection for every statement, so none is left holding a lock while
        // the two stores write.
        const auto exec = [this](const QString& sql) {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(storePath().toUtf8().constData(), &db), SQLITE_OK);
            const int result = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
            sqlite3_close(db);
            QCOMPARE(result, SQLITE_OK);
        };
        // Refused once the history's transaction row is written, by the outbox's after it.
        exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Z_MIRROR_OUTBOX WHEN instr(NEW.Z_PAYLOAD, '%1')"
                            " BEGIN SELECT RAISE(ABORT, 'refused'); END")
                 .arg(refused.toString(QUuid::WithoutBraces).toUpper()));
        // The trigger looks for this one id in the outbox payload, in upper case as ids are
        // written. The transaction's row has been written by then, so the failure rolls back a
        // number that was already given out.
        QVERIFY_THROWS_EXCEPTION(ObjectStoreError, own.write(insert(refused)));
        // Removed again so that just the one write was refused.
        exec(QStringLiteral("DROP TRIGGER refuse"));

        const QUuid theirs = QUuid::createUuid();
        // If the last committed transaction was n, the refused save had n + 1, and this one gets n
        // + 1 too. Had the first store kept that number as its own, it would pass over this
        // commit.
        other.write(insert(theirs));
        QList<QUuid> taken;
        for (const ObjectChange& change : own.takeForeignChanges(&anyCommit).changes)
            taken.append(change.id.uuid);
        QVERIFY(anyCommit);
        QCOMPARE(taken, QList<QUuid>{theirs});
    }

    void registeredSubclassesAreMadeForTheirEntity()
    {
        // Inherits the constructors, so the store can make it just as it makes a plain
        // ManagedObject, and adds no more than a typed accessor.
        struct Note : ManagedObject
        {
            using ManagedObject::ManagedObject;
            QString text() const { return typedValue<QString>(QStringLiteral("text")).value_or(QString()); }
        };
        // The class is registered under the entity's name and not with a container, so it must be
        // done before the objects are made.
        ManagedObject::registerSubclass<Note>(QStringLiteral("Note"));
        auto context = configuredContext(*loadedContainer(storePath()));
        context->performAndWait([&] {
            auto note = context->insertNewObject<Note>(QStringLiteral("Note"));
            QVERIFY(note);
            note->setValue(QStringLiteral("text"), QStringLiteral("typed"));
            context->insertNewObject(QStringLiteral("Item"))->setValue(QStringLiteral("title"), QStringLiteral("x"));
            context->save();
            QCOMPARE(context->fetch<Note>(FetchRequest(QStringLiteral("Note"))).first()->text(),
                     QStringLiteral("typed"));
            // The stored Item was made as a plain object, not as a Note. Asked for as Notes, such
            // objects are left out and not cast to a class they don't have.
            QVERIFY(context->fetch<Note>(FetchRequest(QStringLiteral("Item"))).isEmpty());
        });
    }

    // A file written by another program may hold any kind of value in any column.
    void storedValuesAreReadAsTheirAttributeType_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("stored"); // an SQL literal
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("uuid text") << "id"
                                   << "'6F9619FF-8B86-D011-B42D-00CF4FC964FF'" << QVariant(knownId);
        QTest::newRow("uuid lower-case text") << "id"
                                              << "'6f9619ff-8b86-d011-b42d-00cf4fc964ff'" << QVariant(knownId);
        // An invalid QVariant is expected wherever the stored value can't be read as the
        // attribute's type: the value counts as absent, and reading raises no error.
        QTest::newRow("text that is no uuid") << "id"
                                              << "'brief-1'" << QVariant();
        QTest::newRow("uuid text in braces") << "id"
                                             << "'{6F9619FF-8B86-D011-B42D-00CF4FC964FF}'" << QVariant(knownId);
        QTest::newRow("uuid text with a letter past f") << "id"
                                                        << "'6F9619FF-8B86-D011-B42D-00CF4FC964FG'" << QVariant();
        // This text has the full length of 36 characters and valid digits, but its first dash is
        // one place too late. Checking length and digits alone would let it pass.
        QTest::newRow("uuid text with a dash out of place") << "id"
                                                            << "'6F9619FF8-B86-D011-B42D-00CF4FC964FF'" << QVariant();
        QTest::newRow("text") << "title"
                              << "'Mär'" << QVariant(QStringLiteral("Mär"));
        // The blob is the UTF-8 form of the same word: 4D is M, C3 A4 is ä and 72 is r. Bytes in a
        // text column are read as text.
        QTest::newRow("text as bytes") << "title"
                                       << "X'4DC3A472'" << QVariant(QStringLiteral("Mär"));
        // A number isn't turned into the text "42": it counts as unreadable for a string
        // attribute.
        QTest::newRow("number as text") << "title"
                                        << "42" << QVariant();
        QTest::newRow("null") << "title"
                              << "NULL" << QVariant();
        QTest::newRow("flag") << "done"
                              << "1" << QVariant(true);
        QTest::newRow("flag as text") << "done"
                                      << "'yes'" << QVariant();
        QTest::newRow("integer") << "rank"
                                 << "7" << QVariant(qint64(7));
        // A real is accepted for an integer if it is whole: 7.0 reads as 7, while 7.5 in the next
        // row is neither rounded nor cut but unreadable.
        QTest::newRow("whole real as integer") << "rank"
                                               << "7.0" << QVariant(qint64(7));
        QTest::newRow("fraction as integer") << "rank"
                                             << "7.5" << QVariant();
        // Milliseconds since 1970 in UTC: this number is 12:00 on 10 March 2024.
        QTest::newRow("date") << "due"
                              << "1710072000000" << QVariant(day(10, 12));
        QTest::newRow("date as text") << "due"
                                      << "'2024-03-10'" << QVariant();
        QTest::newRow("real") << "score"
                              << "2.5" << QVariant(2.5);
        QTest::newRow("integer as real") << "score"
                                         << "3" << QVariant(3.0);
        // The length of 2 is needed because the first byte is zero.
        QTest::newRow("bytes") << "payload"
                               << "X'00FF'" << QVariant(QByteArray("\x00\xff", 2));
        QTest::newRow("text as bytes of a binary") << "payload"
                                                   << "'ab'" << QVariant(QByteArray("ab"));
    }
    void storedValuesAreReadAsTheirAttributeType()
    {
        QFETCH(QString, attribute);
        QFETCH(QString, stored);
        QFETCH(QVariant, expected);
        // Saves one Item in the regular way, so the table and a valid row exist before one column
        // is overwritten.
        saveItem(*configuredContext(*loadedContainer(storePath())), QStringLiteral("written"));

        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(storePath().toUtf8().constData(), &db), SQLITE_OK);
        // The attribute goes in as a quoted identifier and the value as a ready SQL literal, so
        // that the table can choose the storage class, which a bound value of one type couldn't.
        const QByteArray sql = QStringLiteral("UPDATE Item SET \"%1\" = %2").arg(attribute, stored).toUtf8();
        const int result = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        // Asked before the connection closes. It confirms that the row was there to be
        // overwritten; an UPDATE of no rows would also return SQLITE_OK.
        QCOMPARE(sqlite3_changes(db), 1);
        sqlite3_close(db);
        QCOMPARE(result, SQLITE_OK);

        // A new container, so the altered value is read from the file and not from an object that
        // still has the old one.
        auto context = configuredContext(*loadedContainer(storePath()));
        context->performAndWait([&] {
            const auto values = context->fetchValues(FetchRequest(QStringLiteral("Item")));
            const auto items = context->fetch(FetchRequest(QStringLiteral("Item")));
            QCOMPARE(items.size(), 1);
            QCOMPARE(items.first()->value(attribute), expected);
            // Objects, fetched values and lent values must agree on every attribute, also on which
            // of them is unreadable, not just on the one tested.
            QCOMPARE(contents(values), contents(items));
            QCOMPARE(lentContents(*context, FetchRequest(QStringLiteral("Item"))), contents(items));
        });
        // Values lent row by row keep nothing of that row past it.
        saveItem(*context, QStringLiteral("later"));
        // There are now two rows, one with the foreign value and one without. Read in two
        // different orders, each object must give the same contents; a value left over from the
        // row before would make them differ.
        context->performAndWait([&] {
            FetchRequest byTitle(QStringLiteral("Item"));
            byTitle.setSortDescriptors({{QStringLiteral("title"), true}});
            QCOMPARE(lentContents(*context, FetchRequest(QStringLiteral("Item")), true),
                     lentContents(*context, byTitle, true));
        });
    }
};

// Supplies main with a Qt application, whose event loop the polling checks and the coroutine test
// need. As the class with Q_OBJECT is declared in a .cpp, its generated meta-object code has to be
// included after it.
QTEST_MAIN(ObjectStoreTests)
#include "ObjectStoreTests.moc"
