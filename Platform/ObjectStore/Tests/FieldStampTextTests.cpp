/*
 * Checks the two directions between a hash of stamps by attribute name and its text form. One test
 * only reads, from a table of regular and damaged texts; the other writes, compares the exact text
 * and reads it back. Both pass the row's own origin along, because the text leaves it out where a
 * stamp shares it, so reading needs the origin that writing was given.
 */
#include <StampedRows.h>

#include <QTest>

using namespace Platform;

using FieldStamps = QHash<QString, Stamp>;

// A row's field stamps are read from and written to the text its Z_FIELDS column holds, as
// every version of the store has written it.
class FieldStampTextTests : public QObject
{
    Q_OBJECT

private slots:
    void storedTextReads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<FieldStamps>("stamps");
        const QString row = QStringLiteral("ROW");
        QTest::newRow("none") << QString() << FieldStamps{};
        QTest::newRow("the row's origin") << QStringLiteral("title:5") << FieldStamps{{"title", {5, row}}};
        QTest::newRow("an origin of its own")
            << QStringLiteral("done:7:PEER;title:5") << FieldStamps{{"done", {7, "PEER"}}, {"title", {5, row}}};
        QTest::newRow("empty entries") << QStringLiteral(";;title:5;") << FieldStamps{{"title", {5, row}}};
        // A colon with nothing after it is an origin that is empty, not a missing one, so ROW does
        // not step in.
        QTest::newRow("an empty origin") << QStringLiteral("title:5:") << FieldStamps{{"title", {5, ""}}};
        // Only rank:9 survives; a bad entry is dropped alone.
        QTest::newRow("no stamp, a stamp not a number, one part too many")
            << QStringLiteral("bare;title:x;done:7:PEER:MORE;rank:9") << FieldStamps{{"rank", {9, row}}};
        QTest::newRow("a negative stamp") << QStringLiteral("title:-3") << FieldStamps{{"title", {-3, row}}};
    }
    void storedTextReads()
    {
        QFETCH(QString, text);
        QFETCH(FieldStamps, stamps);
        QCOMPARE(StampedRows::decodeFieldStamps(text, QStringLiteral("ROW")), stamps);
    }

    void writtenTextIsSortedAndReadsBack()
    {
        // The stamp of done does not fit in 32 bits.
        const FieldStamps stamps{{"title", {5, "ROW"}}, {"done", {111411200001966080, "PEER"}}, {"rank", {9, "ROW"}}};
        const QVariant text = StampedRows::encodeFieldStamps(stamps, QStringLiteral("ROW"));
        QCOMPARE(text.toString(), QStringLiteral("done:111411200001966080:PEER;rank:9;title:5"));
        QCOMPARE(StampedRows::decodeFieldStamps(text.toString(), QStringLiteral("ROW")), stamps);
        // Without stamps the column gets null, not an empty text.
        QVERIFY(StampedRows::encodeFieldStamps({}, QStringLiteral("ROW")).isNull());
    }
};

QTEST_GUILESS_MAIN(FieldStampTextTests)
#include "FieldStampTextTests.moc"
