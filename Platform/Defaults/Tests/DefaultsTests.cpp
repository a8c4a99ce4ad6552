/*
 * Tests Defaults through real files in a temporary home that is made anew for each test. Some
 * tests let the last pointer to a suite go before opening it again, which forces a new instance to
 * parse the file; others hold the pointer and so test the shared instance and its reloading.
 * Writing to the suite's file directly plays the part of an older format or of damage.
 */
#include "Defaults.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

using Platform::Defaults;

class DefaultsTests : public QObject
{
    Q_OBJECT

private slots:
    // The tests reuse the suite name group.test; a new home keeps one test's values from reaching
    // the next.
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup() { m_home.reset(); }

    void refusedSuiteNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("opens");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("global domain") << "NSGlobalDomain" << false;
        QTest::newRow("path") << "../escape" << false;
        QTest::newRow("app group") << "group.com.example" << true;
    }
    void refusedSuiteNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, opens);
        QCOMPARE(Defaults::suite(name) != nullptr, opens);
    }

    void valuesReadBackWithTheirType_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("bool") << QVariant(true);
        // One below -2^53 and odd, so a round trip through a double would come back as
        // -9007199254740992.
        QTest::newRow("integer") << QVariant(qint64(-9007199254740993));
        QTest::newRow("double") << QVariant(2.5);
        QTest::newRow("text") << QVariant(QStringLiteral("한글"));
        // On this date clocks in much of Europe skip from 2:00 to 3:00, so a detour through local
        // time there would move 2:30.
        QTest::newRow("date") << QVariant(QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC));
        // The length is given because the data begins with a zero byte, at which a plain literal
        // would end.
        QTest::newRow("data") << QVariant(QByteArray("\x00\x01\xff", 3));
    }
    void valuesReadBackWithTheirType()
    {
        QFETCH(QVariant, value);
        {
            // The inner scope releases the only pointer, and with it the cached values.
            auto suite = Defaults::suite("group.test");
            QVERIFY(suite->setObject("key", value));
        }
        // A new instance reads the file, not a cache.
        const QVariant stored = Defaults::suite("group.test")->object("key");
        // Types are compared on their own, because variants of different number types can compare
        // equal, such as an integer 3 and a double 3.0.
        QCOMPARE(stored.metaType(), value.metaType());
        QCOMPARE(stored, value);
    }

    // A time set on the wall clock reads back on that clock, whatever the zone is later; a file
    // written before dates kept their offset reads as the instant it holds.
    void aDateReadsBackOnTheClockItWasSetOn_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QTime>("wallClock");
        // An offset of 3600 seconds puts nine o'clock at 08:00 UTC, which is 946713600000
        // milliseconds since the epoch.
        const QDateTime nineInBerlin(QDate(2000, 1, 1), QTime(9, 0), QTimeZone(3600));
        QTest::newRow("set with its offset") << QByteArray() << nineInBerlin << QTime(9, 0);
        // Milliseconds carry no offset, so the expected clock time is that of the zone the test
        // runs in.
        QTest::newRow("milliseconds of an older file") << QByteArray::number(nineInBerlin.toMSecsSinceEpoch())
                                                       << nineInBerlin << nineInBerlin.toLocalTime().time();
    }
    void aDateReadsBackOnTheClockItWasSetOn()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QDateTime, instant);
        QFETCH(QTime, wallClock);
        {
            auto suite = Defaults::suite("group.test");
            if (stored.isEmpty()) {
                QVERIFY(suite->setObject("time", instant));
            } else {
                // Storing another key first creates the folder and the file that is then
                // overwritten by hand.
                QVERIFY(suite->setObject("other", true));
                QFile file(suite->filePath());
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                // The file reads {"time": {"date": "946713600000"}}. It is flushed and closed when
                // the scope ends, before the new instance reads it.
                file.write(R"({"time": {"date": ")" + stored + R"("}})");
            }
        }
        // A new instance reads the file, not a cache.
        const auto read = Defaults::suite("group.test")->value<QDateTime>("time");
        QVERIFY(read);
        // Equality of dates compares instants and ignores the offset, so the clock time needs its
        // own check.
        QCOMPARE(*read, instant);
        QCOMPARE(read->time(), wallClock);
    }

    void valueOfAnotherTypeReadsAsAbsent()
    {
        auto suite = Defaults::suite("group.test");
        suite->setObject("flag", QStringLiteral("yes"));
        // A variant would convert this text to true; value asks for the exact type and so finds
        // none.
        QCOMPARE(suite->value<bool>("flag"), std::nullopt);
        QCOMPARE(suite->value<QString>("flag"), QStringLiteral("yes"));
        QCOMPARE(suite->value<qint64>("missing"), std::nullopt);
    }

    void objectsOfOneSuiteShareValues()
    {
        auto first = Defaults::suite("group.test");
        auto second = Defaults::suite("group.test");
        first->setObject("count", qint64(3));
        QCOMPARE(second->value<qint64>("count"), qint64(3));
        QVERIFY(Defaults::suite("group.other")->object("count").isNull());
    }

    void nonPropertyListValueIsRefused()
    {
        auto suite = Defaults::suite("group.test");
        QVERIFY(!suite->setObject("list", QVariantList{1, 2}));
        // The refused value must not linger in the cached map either.
        QVERIFY(!suite->object("list").isValid());
    }

    // A damaged, truncated or foreign file reads as empty and is kept aside, so that the
    // next write does not replace the only copy of what it holds.
    void unreadableFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not json") << QByteArray("{ not json");
        QTest::newRow("truncated") << QByteArray("{\"kept\": {\"bool\": true}, \"other\": {\"str");
        QTest::newRow("not an object") << QByteArray("[1, 2]");
        QTest::newRow("empty") << QByteArray();
    }
    void unreadableFileIsKeptAside()
    {
        QFETCH(QByteArray, content);
        auto suite = Defaults::suite("group.test");
        // Fills the cache first, so the suite has to notice the change itself. None of the
        // contents has the size of this first file, so the change shows even if the modification
        // time does not move.
        suite->setObject("key", true);
        QFile file(suite->filePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();

        // Announced before the read that logs it; the test also fails if the warning never comes.
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression("group\\.test\\.json cannot be read; kept as .*group\\.test\\.json\\.damaged-"));
        // The pointer above is still held, so this is the same instance and not a fresh one.
        QVERIFY(!Defaults::suite("group.test")->object("key").isValid());
        QVERIFY(suite->setObject("new", qint64(1)));

        const QDir folder = QFileInfo(suite->filePath()).dir();
        const QStringList kept = folder.entryList({QStringLiteral("group.test.json.damaged-*")});
        // Exactly one copy: the write after the damage must not set anything aside again.
        QCOMPARE(kept.size(), 1);
        QFile keptFile(folder.filePath(kept.first()));
        QVERIFY(keptFile.open(QIODevice::ReadOnly));
        QCOMPARE(keptFile.readAll(), content);
        QCOMPARE(suite->value<qint64>("new"), qint64(1));
        QVERIFY(!suite->object("key").isValid());
    }

    void removeObject()
    {
        auto suite = Defaults::suite("group.test");
        suite->setObject("key", true);
        QVERIFY(suite->removeObject("key"));
        QVERIFY(!suite->object("key").isValid());
    }

private:
    std::unique_ptr<TemporaryHome> m_home;
};

QTEST_GUILESS_MAIN(DefaultsTests)
#include "DefaultsTests.moc"
