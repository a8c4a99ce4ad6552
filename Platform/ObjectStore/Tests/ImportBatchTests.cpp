/*
 * Checks the way of a change from a log to the store: packed to bytes, merged with others of its
 * object in a batch, and put in an order for writing. The tests build changes with small helpers,
 * pack them, hand the bytes to a batch where one is needed and compare what unpacking gives.
 * Packing and unpacking must be given the same entity and log origin, so the helpers fix both. The
 * last test needs none of this: it reads a log file in pieces, each starting where the one before
 * it ended.
 */
#include "StoreFixture.h"

#include <ChangeLogFile.h>
#include <ImportBatch.h>
#include <PackedChange.h>

#include <QDateTime>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <limits>

using namespace Platform;

// The merge test keeps whole changes in the columns of its data table, which needs the type known
// to QMetaType. The macro specializes a template of Qt's, so it stands outside the namespaces.
Q_DECLARE_METATYPE(Platform::LogChange)

namespace {

// The merge rows rely on this origin sorting before otherOrigin, B1 before C1, as the origin
// decides between equal stamps.
const QString logOrigin = QStringLiteral("B1B2B3B4-0000-4000-8000-000000000001");
const QString otherOrigin = QStringLiteral("C1C2C3C4-0000-4000-8000-000000000002");

// Looked up on the first call and kept in the static, so packing and unpacking work from one
// description.
const EntityDescription& item()
{
    static const auto entity = StoreFixture::model()->entity(QStringLiteral("Item"));
    return *entity;
}

// The stamp and origin given here hold for every value that has no entry in carried. A test that
// needs an identity sets it on the result.
LogChange change(const QUuid& object, PersistentHistoryChangeType type, QHash<QString, QVariant> values, qint64 stamp,
                 QHash<QString, Stamp> carried = {}, const QString& origin = logOrigin)
{
    return {{{QStringLiteral("Item"), object}, type, std::move(values), 0, {}}, {stamp, origin}, std::move(carried)};
}

// The object's id is handed over beside the bytes, just as ImportBatch::add takes the two apart.
PackedChange packed(const LogChange& change)
{
    QByteArray bytes;
    PackedChange::pack(item(), change, logOrigin, &bytes);
    return {change.change.id, bytes};
}

LogChange unpacked(const PackedChange& change)
{
    return change.unpack(item(), logOrigin);
}

// A failed check returns from this helper only: the test is marked as failed, but its caller runs
// on.
void compareChanges(const LogChange& actual, const LogChange& expected)
{
    QCOMPARE(actual.change.id, expected.change.id);
    QCOMPARE(actual.change.type, expected.change.type);
    QCOMPARE(actual.stamp, expected.stamp);
    QCOMPARE(actual.carried, expected.carried);
    QCOMPARE(actual.change.identity, expected.change.identity);
    // The loop below walks the expected attributes only and would pass over one too many. The
    // count also tells a lost attribute from one holding an invalid QVariant, as value() gives an
    // invalid one for both.
    QCOMPARE(actual.change.values.keys().size(), expected.change.values.keys().size());
    for (auto it = expected.change.values.cbegin(); it != expected.change.values.cend(); ++it) {
        const QVariant value = actual.change.values.value(it.key());
        // Equality of QVariants converts between number types, so a qint64 3 that came back as an
        // int 3 would pass the last check without this one.
        QVERIFY2(value.metaType() == it.value().metaType(), qPrintable(it.key()));
        QVERIFY2(value.isNull() == it.value().isNull(), qPrintable(it.key()));
        // Qt holds a null and an empty string equal, and in Qt 6 the variant's own isNull() says
        // nothing of the string inside. Only this check keeps the null and empty text rows apart;
        // the next one does the same for bytes.
        if (value.metaType() == QMetaType::fromType<QString>())
            QVERIFY2(value.toString().isNull() == it.value().toString().isNull(), qPrintable(it.key()));
        if (value.metaType() == QMetaType::fromType<QByteArray>())
            QVERIFY2(value.toByteArray().isNull() == it.value().toByteArray().isNull(), qPrintable(it.key()));
        QVERIFY2(value == it.value(), qPrintable(it.key()));
    }
}

} // namespace

// The tests share no members: each builds its own batch or folder, so one can be run alone.
class ImportBatchTests : public QObject
{
    Q_OBJECT

private slots:
    // Every value an attribute can hold comes back as it went in, texts of one byte a
    // character and of more alike.
    void packingKeepsEveryValue_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QVariant>("value");
        // A variant without any type, unlike the null text two rows below, which is a variant
        // holding a QString.
        QTest::newRow("no value") << QStringLiteral("title") << QVariant();
        QTest::newRow("empty text") << QStringLiteral("title") << QVariant(QStringLiteral(""));
        QTest::newRow("null text") << QStringLiteral("title") << QVariant(QString());
        QTest::newRow("Latin-1 text") << QStringLiteral("title") << QVariant(QStringLiteral("Café à 9 ÿ"));
        QTest::newRow("Korean text") << QStringLiteral("title") << QVariant(QStringLiteral("우유 사기 ✓"));
        // Half of a surrogate pair is not valid UTF-16. Going through UTF-8 would replace it, so
        // the code units themselves have to be kept.
        QTest::newRow("lone surrogate") << QStringLiteral("title")
                                        << QVariant(QString(QChar(0xD800)) + QLatin1String("x"));
        QTest::newRow("true") << QStringLiteral("done") << QVariant(true);
        QTest::newRow("false") << QStringLiteral("done") << QVariant(false);
        QTest::newRow("lowest rank") << QStringLiteral("rank") << QVariant(std::numeric_limits<qint64>::min());
        QTest::newRow("highest rank") << QStringLiteral("rank") << QVariant(std::numeric_limits<qint64>::max());
        QTest::newRow("date") << QStringLiteral("due")
                              << QVariant(QDateTime::fromMSecsSinceEpoch(1'781'234'567'891, Qt::UTC));
        // One millisecond before the last day of 1969 begins, so 23:59:59.999 on December 30.
        // Dividing the negative count with rounding toward zero would move it.
        QTest::newRow("date before 1970")
            << QStringLiteral("due") << QVariant(QDateTime::fromMSecsSinceEpoch(-86'400'001, Qt::UTC));
        QTest::newRow("double") << QStringLiteral("score") << QVariant(-0.1);
        QTest::newRow("uuid") << QStringLiteral("id") << QVariant(QUuid::createUuid());
        QTest::newRow("null bytes") << QStringLiteral("payload") << QVariant(QByteArray());
        // A byte array made from an empty literal is empty but not null, unlike the row above.
        QTest::newRow("empty bytes") << QStringLiteral("payload") << QVariant(QByteArray(""));
        // The length is given because the first byte is zero, where a C string would end.
        QTest::newRow("bytes") << QStringLiteral("payload") << QVariant(QByteArray("\0\xff\n", 3));
    }
    void packingKeepsEveryValue()
    {
        QFETCH(QString, attribute);
        QFETCH(QVariant, value);
        for (const auto type : {PersistentHistoryChangeType::Insert, PersistentHistoryChangeType::Update}) {
            // The change is stamped 42 by the log's own origin while the attribute carries 41 from
            // the other, so both kinds of origin pass through the bytes.
            LogChange original =
                change(QUuid::createUuid(), type, {{attribute, value}, {QStringLiteral("rank"), qint64(3)}}, 42,
                       {{attribute, {41, otherOrigin}}});
            original.change.identity = QUuid::createUuid();
            compareChanges(unpacked(packed(original)), original);
        }
    }

    // A delete keeps its identity; stamps of the log's origin and of others come back.
    void packingKeepsDeletesAndOrigins()
    {
        LogChange removal = change(QUuid::createUuid(), PersistentHistoryChangeType::Delete, {}, 7, {}, otherOrigin);
        removal.change.identity = QUuid::createUuid();
        compareChanges(unpacked(packed(removal)), removal);
        // The stamp for rank comes without a value for rank. The two hashes need not name the same
        // attributes, and packing must not drop a stamp for want of its value.
        const LogChange carriedOnly =
            change(QUuid::createUuid(), PersistentHistoryChangeType::Insert,
                   {{QStringLiteral("title"), QStringLiteral("a")}}, 9, {{QStringLiteral("rank"), {3, logOrigin}}});
        compareChanges(unpacked(packed(carriedOnly)), carriedOnly);
    }

    // An update merged into the change before it: each value with the later stamp wins and
    // keeps that stamp; the update's identity replaces one it tells.
    void mergeKeepsTheNewerValueOfEachAttribute_data()
    {
        // The merged change keeps the type and the stamp of the first. A value taken from the
        // update therefore has to carry its own stamp, unless that equals the first's.
        QTest::addColumn<LogChange>("first");
        QTest::addColumn<LogChange>("update");
        QTest::addColumn<LogChange>("expected");
        const QUuid object = QUuid::createUuid();
        const auto insert = [&](QHash<QString, QVariant> values, qint64 stamp, QHash<QString, Stamp> carried = {}) {
            return change(object, PersistentHistoryChangeType::Insert, std::move(values), stamp, std::move(carried));
        };
        const auto update = [&](QHash<QString, QVariant> values, qint64 stamp, QHash<QString, Stamp> carried = {},
                                const QString& origin = logOrigin) {
            return change(object, PersistentHistoryChangeType::Update, std::move(values), stamp, std::move(carried),
                          origin);
        };
        const QString title = QStringLiteral("title");
        const QString rank = QStringLiteral("rank");
        const QString done = QStringLiteral("done");
        // At 20 against 10, b replaces a and carries 20, while rank keeps the change's 10 and
        // needs no entry.
        QTest::newRow("a later edit wins with its stamp")
            << insert({{title, QStringLiteral("a")}, {rank, qint64(1)}}, 10)
            << update({{title, QStringLiteral("b")}}, 20)
            << insert({{title, QStringLiteral("b")}, {rank, qint64(1)}}, 10, {{title, {20, logOrigin}}});
        // What counts is the 30 that title carries, not the 10 of the change around it, so the
        // edit at 20 loses.
        QTest::newRow("an edit older than the value stays out")
            << insert({{title, QStringLiteral("a")}}, 10, {{title, {30, logOrigin}}})
            << update({{title, QStringLiteral("b")}}, 20)
            << insert({{title, QStringLiteral("a")}}, 10, {{title, {30, logOrigin}}});
        // Both stamps are 20 and the other origin sorts later, so b wins and the carried stamp
        // changes its origin too. The next row swaps the origins, and a stays.
        QTest::newRow("a tie goes to the later origin")
            << insert({{title, QStringLiteral("a")}}, 10, {{title, {20, logOrigin}}})
            << update({{title, QStringLiteral("b")}}, 20, {}, otherOrigin)
            << insert({{title, QStringLiteral("b")}}, 10, {{title, {20, otherOrigin}}});
        QTest::newRow("a tie to the earlier origin stays out")
            << insert({{title, QStringLiteral("a")}}, 10, {{title, {20, otherOrigin}}})
            << update({{title, QStringLiteral("b")}}, 20)
            << insert({{title, QStringLiteral("a")}}, 10, {{title, {20, otherOrigin}}});
        // The edit at 10 beats the carried 5. As 10 from the log's origin is already the change's
        // own stamp, the entry goes away instead of repeating it.
        QTest::newRow("an edit at the change's own stamp keeps no stamp apart")
            << insert({{title, QStringLiteral("a")}}, 10, {{title, {5, logOrigin}}})
            << update({{title, QStringLiteral("b")}}, 10) << insert({{title, QStringLiteral("b")}}, 10);
        // Three sources of a stamp meet here: rank stays under the first's 10, done brings its
        // carried 12, and title, with no entry in the update, gets the update's own 15.
        QTest::newRow("values the first lacks are added, the update's carried stamps with them")
            << update({{rank, qint64(2)}}, 10)
            << update({{done, true}, {title, QStringLiteral("c")}}, 15, {{done, {12, otherOrigin}}})
            << update({{rank, qint64(2)}, {done, true}, {title, QStringLiteral("c")}}, 10,
                      {{done, {12, otherOrigin}}, {title, {15, logOrigin}}});
        // Taking over the 25 would make the old value a look newer than it is and let it beat
        // later edits.
        QTest::newRow("a stamp carried without a value changes nothing")
            << insert({{title, QStringLiteral("a")}}, 10) << update({}, 20, {{title, {25, logOrigin}}})
            << insert({{title, QStringLiteral("a")}}, 10);
        LogChange told = update({{rank, qint64(4)}}, 20);
        told.change.identity = QUuid::createUuid();
        LogChange withIdentity = insert({{rank, qint64(4)}}, 10, {{rank, {20, logOrigin}}});
        withIdentity.change.identity = told.change.identity;
        QTest::newRow("the update's identity") << insert({{rank, qint64(1)}}, 10) << told << withIdentity;
    }
    void mergeKeepsTheNewerValueOfEachAttribute()
    {
        QFETCH(LogChange, first);
        QFETCH(LogChange, update);
        QFETCH(LogChange, expected);
        ImportBatch batch(logOrigin);
        batch.add(first.change.id, packed(first).bytes);
        batch.add(update.change.id, packed(update).bytes);
        // Comes before first(), which must not be called on an empty list; a mismatch leaves the
        // test here.
        QCOMPARE(batch.changes().size(), 1);
        compareChanges(unpacked(batch.changes().first()), expected);
    }

    // Inserts and deletes begin changes of their own; edits after a delete do not merge
    // into what came before it.
    void insertsAndDeletesBeginChanges()
    {
        const QUuid object = QUuid::createUuid();
        ImportBatch batch(logOrigin);
        // The stamp doubles as the value of rank, so the rank of a merged change tells which edit
        // reached it last.
        const auto add = [&](PersistentHistoryChangeType type, qint64 stamp) {
            const LogChange added = change(object, type,
                                           type == PersistentHistoryChangeType::Delete
                                               ? QHash<QString, QVariant>()
                                               : QHash<QString, QVariant>{{QStringLiteral("rank"), stamp}},
                                           stamp);
            batch.add(added.change.id, packed(added).bytes);
        };
        // Update 2 goes into insert 1 and update 6 into insert 5. Update 4 finds the delete before
        // it and begins a change of its own, which leaves four of the six.
        add(PersistentHistoryChangeType::Insert, 1);
        add(PersistentHistoryChangeType::Update, 2);
        add(PersistentHistoryChangeType::Delete, 3);
        add(PersistentHistoryChangeType::Update, 4);
        add(PersistentHistoryChangeType::Insert, 5);
        add(PersistentHistoryChangeType::Update, 6);
        QList<PersistentHistoryChangeType> types;
        for (const PackedChange& merged : batch.changes())
            types.append(merged.type());
        // The parentheses around the list keep the preprocessor from splitting the macro's
        // arguments at the commas inside the braces.
        QCOMPARE(types,
                 (QList{PersistentHistoryChangeType::Insert, PersistentHistoryChangeType::Delete,
                        PersistentHistoryChangeType::Update, PersistentHistoryChangeType::Insert}));
        QCOMPARE(unpacked(batch.changes().at(0)).change.values.value(QStringLiteral("rank")), QVariant(qint64(2)));
        QCOMPARE(unpacked(batch.changes().at(3)).change.values.value(QStringLiteral("rank")), QVariant(qint64(6)));
    }

    // Changes are written in the order of their objects' ids, except where order matters:
    // a move (an insert and a delete of one identity) keeps its order, and a change whose
    // object the batch tells nothing of stays where it was, between what came before and after.
    void writingOrderSortsOnlyWhatCannotMeet()
    {
        // The number is padded with zeros to the eight digits of the first group, so ids sort as
        // their numbers do: 3 becomes 00000003.
        const auto id = [](int n) {
            return QUuid(QStringLiteral("{%1-0000-4000-8000-000000000000}").arg(n, 8, 10, QLatin1Char('0')));
        };
        const QUuid identity = QUuid::createUuid();
        ImportBatch batch(logOrigin);
        const auto add = [&](const LogChange& added) { batch.add(added.change.id, packed(added).bytes); };
        // An insert tells its identity through the value of its id attribute. A delete has no
        // values and tells it in change.identity, which is how the two halves of the move below
        // are matched.
        const auto insertOf = [&](int n, const QUuid& of) {
            return change(id(n), PersistentHistoryChangeType::Insert, {{QStringLiteral("id"), of}}, n);
        };
        add(insertOf(9, QUuid::createUuid())); // 0
        add(insertOf(5, identity));            // 1: the move's new place...
        LogChange moved = change(id(7), PersistentHistoryChangeType::Delete, {}, 5);
        moved.change.identity = identity;
        add(moved);                            // 2: ...and its old one, after it
        add(insertOf(3, QUuid::createUuid())); // 3
        add(change(id(8), PersistentHistoryChangeType::Update, {{QStringLiteral("rank"), qint64(1)}}, 8)); // 4: unknown
        add(insertOf(2, QUuid::createUuid()));                                                             // 5
        add(insertOf(1, QUuid::createUuid()));                                                             // 6
        // The update at 4 splits the batch. Before it, ids 3, 5, 7 and 9 give 3, 1, 2, 0, with the
        // move still insert first; after it, ids 1 and 2 give 6, 5. Sorting across the split would
        // carry inserts past a change whose identity is not known.
        QCOMPARE(batch.writingOrder(*StoreFixture::model()), (QList<qsizetype>{3, 1, 2, 0, 4, 6, 5}));
    }

    // A log read in pieces of a given size gives every whole line once, in order, each
    // piece ending at a line's end, and the unfinished line is left for later; the end of a
    // piece told from a few of its bytes is the same.
    void readingLinesInPiecesGivesEachLineOnce_data()
    {
        QTest::addColumn<qint64>("budget");
        // The budget counts bytes, and no line fits in one. A piece must still take a whole line,
        // or the reading would never advance.
        QTest::newRow("a line a piece") << qint64(1);
        QTest::newRow("a few lines a piece") << qint64(200);
        QTest::newRow("all at once") << qint64(1 << 20);
    }
    void readingLinesInPiecesGivesEachLineOnce()
    {
        QFETCH(qint64, budget);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("log.jsonl"));
        QByteArray written;
        // The text grows by three characters a line, from none to 117, so the budget of 200 bytes
        // ends at a different place within the lines each time.
        for (int line = 0; line < 40; ++line)
            written +=
                ChangeLogFile::encode(QJsonObject{{QStringLiteral("seq"), QString::number(line)},
                                                  {QStringLiteral("text"), QString(line * 3, QLatin1Char('x'))}});
        // With no line end this stands for a line still being written, and reading must stop in
        // front of it.
        written += "{\"unfinished";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(written);
        // Closing writes out what QFile still buffers; the reads below go by the path.
        file.close();

        QStringList seen;
        qint64 offset = 0;
        for (;;) {
            const ChangeLogFile::Lines read = ChangeLogFile::readLines(path, offset, budget);
            // Where it tells the end beforehand, it tells the read's.
            if (const auto end = ChangeLogFile::linesEnd(path, offset, budget))
                QCOMPARE(*end, read.end);
            // No progress means that no whole line is left, which is how the loop normally ends.
            if (read.end == offset)
                break;
            // A piece may pass its budget to finish a line. The longest line here is its 117
            // characters and a little JSON around them, well below the 200 allowed.
            QVERIFY(read.end - offset < budget + 200);
            QCOMPARE(written.at(read.end - 1), '\n');
            for (qsizetype i = 0; i < read.lines.size(); ++i)
                seen.append(ChangeLogFile::decode(read.line(i))->value(QStringLiteral("seq")).toString());
            offset = read.end;
        }
        QCOMPARE(seen.size(), 40);
        for (int line = 0; line < 40; ++line)
            QCOMPARE(seen.at(line), QString::number(line));
        // The offset rests on the first byte of the unfinished line. The 1 taken off is the
        // closing zero that sizeof counts, so 12 bytes stay unread.
        QCOMPARE(offset, written.size() - qsizetype(sizeof("{\"unfinished") - 1));
    }
};

QTEST_GUILESS_MAIN(ImportBatchTests)
#include "ImportBatchTests.moc"
