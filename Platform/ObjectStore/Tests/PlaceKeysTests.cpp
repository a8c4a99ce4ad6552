#include <PlaceKeys.h>

#include <QSet>
#include <QTest>
#include <QUuid>

using namespace Platform;

namespace {

using Order = QList<PlaceKeys::Keyed>;

// The order's keys with the new ones in place.
QStringList keysAfter(const Order& order, const QHash<QString, QString>& fitted)
{
    QStringList keys;
    for (const auto& [id, key] : order)
        keys.append(fitted.value(id, key));
    return keys;
}

// Whether the order's objects, with the new keys in place, stand in the order of their keys.
bool rises(const Order& order, const QHash<QString, QString>& fitted)
{
    for (qsizetype i = 0; i < order.size(); ++i) {
        const PlaceKeys::Keyed object{order.at(i).first, fitted.value(order.at(i).first, order.at(i).second)};
        if (object.second.isEmpty())
            return false;
        if (i > 0) {
            const PlaceKeys::Keyed before{order.at(i - 1).first,
                                          fitted.value(order.at(i - 1).first, order.at(i - 1).second)};
            if (!PlaceKeys::precedes(before, object))
                return false;
        }
    }
    return true;
}

} // namespace

class PlaceKeysTests : public QObject
{
    Q_OBJECT

private slots:
    void aKeyFitsBetweenAnyTwo_data()
    {
        QTest::addColumn<QString>("low");  // empty: the start
        QTest::addColumn<QString>("high"); // empty: the end
        QTest::newRow("an empty list") << QString() << QString();
        QTest::newRow("after the last") << QStringLiteral("V") << QString();
        QTest::newRow("after the last digit") << QStringLiteral("zz") << QString();
        QTest::newRow("before the first") << QStringLiteral("") << QStringLiteral("V");
        QTest::newRow("before a key of low digits") << QString() << QStringLiteral("01");
        QTest::newRow("between neighbouring digits") << QStringLiteral("F") << QStringLiteral("G");
        QTest::newRow("between a key and its longer neighbour") << QStringLiteral("F") << QStringLiteral("FV");
        QTest::newRow("between long keys") << QStringLiteral("0V0001") << QStringLiteral("0V0002");
        QTest::newRow("between keys of other characters") << QStringLiteral("a_b") << QStringLiteral("a~");
    }
    void aKeyFitsBetweenAnyTwo()
    {
        QFETCH(QString, low);
        QFETCH(QString, high);
        const QString key = PlaceKeys::between(low, high);
        QVERIFY2(key > low, qPrintable(key));
        if (!high.isEmpty())
            QVERIFY2(key < high, qPrintable(key));
        // Another key always fits below it.
        QVERIFY(PlaceKeys::between(low, key) < key);
    }

    void fittingKeepsTheLongestRisingRun_data()
    {
        QTest::addColumn<QStringList>("keys"); // along the order; "-" for none
        QTest::addColumn<int>("given");        // how many objects are given a key
        QTest::newRow("all rising") << QStringList{"F", "V", "k"} << 0;
        QTest::newRow("none yet") << QStringList{"-", "-", "-", "-"} << 4;
        QTest::newRow("one new at the top") << QStringList{"-", "F", "V"} << 1;
        QTest::newRow("one new in the middle") << QStringList{"F", "-", "V"} << 1;
        QTest::newRow("one moved down") << QStringList{"G", "H", "I", "F", "J"} << 1;
        QTest::newRow("one moved up") << QStringList{"J", "F", "G", "H", "I"} << 1;
        QTest::newRow("all falling") << QStringList{"k", "V", "F"} << 2;
        // Objects that share a key stand by id, with no key given anew; only one put between
        // them takes one of them along.
        QTest::newRow("two sharing a key") << QStringList{"F", "F", "V"} << 0;
        QTest::newRow("three sharing a key") << QStringList{"F", "F", "F"} << 0;
        QTest::newRow("one put between two sharing a key") << QStringList{"F", "-", "F", "V"} << 2;
        QTest::newRow("one put among three sharing a key") << QStringList{"F", "F", "-", "F"} << 2;
    }
    void fittingKeepsTheLongestRisingRun()
    {
        QFETCH(QStringList, keys);
        QFETCH(int, given);
        Order order;
        for (qsizetype i = 0; i < keys.size(); ++i)
            order.append({QString::number(i), keys.at(i) == QLatin1String("-") ? QString() : keys.at(i)});
        const QHash<QString, QString> fitted = PlaceKeys::fit(order);
        QCOMPARE(fitted.size(), given);
        QVERIFY2(rises(order, fitted), qPrintable(keysAfter(order, fitted).join(QLatin1Char(' '))));
    }

    // Around objects that keep their keys, whether those rise along the order or not, each run
    // of the others goes right after the object before it as the keys order them.
    void fittingAroundKeepsEveryKey_data()
    {
        QTest::addColumn<QStringList>("keys"); // along the order; "-" for none
        QTest::newRow("one put between rising ones") << QStringList{"F", "-", "V"};
        QTest::newRow("one put at the top") << QStringList{"-", "F", "V"};
        QTest::newRow("one put at the end") << QStringList{"F", "V", "-"};
        QTest::newRow("one put after a falling one") << QStringList{"V", "-", "F"};
        QTest::newRow("one put at the top of falling ones") << QStringList{"-", "V", "F"};
        QTest::newRow("a run after the largest key") << QStringList{"F", "V", "-", "-", "G"};
        QTest::newRow("a run within ones out of order") << QStringList{"G", "F", "-", "-", "H", "V"};
        QTest::newRow("two runs") << QStringList{"-", "V", "F", "-", "G"};
        QTest::newRow("one put after one of two sharing a key") << QStringList{"F", "-", "F", "V"};
        QTest::newRow("none yet") << QStringList{"-", "-", "-"};
    }
    void fittingAroundKeepsEveryKey()
    {
        QFETCH(QStringList, keys);
        Order order;
        QStringList kept;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            order.append({QString::number(i), keys.at(i) == QLatin1String("-") ? QString() : keys.at(i)});
            if (!order.last().second.isEmpty())
                kept.append(order.last().second);
        }
        std::sort(kept.begin(), kept.end());
        const QHash<QString, QString> fitted = PlaceKeys::fitAround(order);
        QString low;
        for (const auto& [id, key] : std::as_const(order)) {
            if (!key.isEmpty()) {
                QVERIFY(!fitted.contains(id));
                low = key;
                continue;
            }
            // Above the key before it and below every kept key above that one.
            const QString given = fitted.value(id);
            const auto above = std::upper_bound(kept.cbegin(), kept.cend(), low);
            QVERIFY2(given > low && (above == kept.cend() || given < *above),
                     qPrintable(keysAfter(order, fitted).join(QLatin1Char(' '))));
            low = given;
        }
    }

    // Installations that put objects into one gap at once, each before seeing the others', give
    // each object a key of its own there, and room stays between them.
    void objectsPutIntoOneGapGetKeysOfTheirOwn_data()
    {
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::newRow("an empty list") << QString() << QString();
        QTest::newRow("the top") << QString() << QStringLiteral("V");
        QTest::newRow("the end") << QStringLiteral("V") << QString();
        QTest::newRow("between neighbouring digits") << QStringLiteral("F") << QStringLiteral("G");
        QTest::newRow("between a key and its longer neighbour") << QStringLiteral("F") << QStringLiteral("FV");
    }
    void objectsPutIntoOneGapGetKeysOfTheirOwn()
    {
        QFETCH(QString, low);
        QFETCH(QString, high);
        QSet<QString> keys;
        for (int i = 0; i < 40; ++i) {
            const QString id =
                QUuid::createUuidV5(QUuid(), QString::number(i)).toString(QUuid::WithoutBraces).toUpper();
            const QString key = PlaceKeys::between(low, high, id);
            QVERIFY2(key > low && (high.isEmpty() || key < high), qPrintable(key));
            QVERIFY(PlaceKeys::between(low, key) < key);
            QVERIFY(PlaceKeys::between(key, high) > key);
            keys.insert(key);
        }
        QCOMPARE(keys.size(), 40);
        // Fitted into one gap from both sides, two objects stand apart.
        const Order fromA{{"L", "F"}, {"a", {}}, {"H", "V"}};
        const Order fromB{{"L", "F"}, {"b", {}}, {"H", "V"}};
        QVERIFY(PlaceKeys::fit(fromA).value("a") != PlaceKeys::fit(fromB).value("b"));
    }

    // An object put on top again and again would lengthen the keys at the top without end.
    void keysStayShortWhereObjectsKeepGoingIntoOneGap()
    {
        Order order;
        for (int i = 0; i < 20; ++i)
            order.append({QString::number(i), QString()});
        for (int move = 0; move < 3000; ++move) {
            for (const auto& [id, key] : PlaceKeys::fit(order).asKeyValueRange()) {
                const auto at =
                    std::find_if(order.begin(), order.end(), [&](const auto& entry) { return entry.first == id; });
                at->second = key;
            }
            for (const auto& entry : std::as_const(order))
                QVERIFY(entry.second.size() <= 48);
            QVERIFY(rises(order, {}));
            // The last object goes to the top, without a key there yet.
            auto last = order.takeLast();
            last.second.clear();
            order.prepend(last);
        }
    }
};

QTEST_MAIN(PlaceKeysTests)
#include "PlaceKeysTests.moc"
