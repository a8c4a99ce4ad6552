/*
 * Follows a message from ZRLog to its two outputs: the log line, caught by LogCapture, and the
 * analytics event, read back through events(). An info or error call writes the line with a marker
 * in front and sends an event when its option is not none, while a debug call does neither. The
 * two texts differ: the error event carries the context and a shortened message, the log line has
 * the message alone. Each test runs in a TemporaryHome of its own, so the event counts start from
 * zero.
 */
#include "Analytics.h"
#include "Common/AnalyticsLog.h"
#include "Common/ZRLog.h"
#include "LogCapture.h"
#include "TemporaryHome.h"
#include "ZorimUserDefaults.h"

#include <QTest>
#include <stdexcept>

using Type = Logger::AnalyticsLogType;

namespace {

// An error of the platform kind: it carries a numeric code.
class CodedError : public std::runtime_error
{
public:
    CodedError(qint64 code, const char* description)
        : std::runtime_error(description)
        , m_code(code)
    {
    }
    // The 4 passed in errorWithSystemError comes out as "[code: 4]" in the event, while the log
    // line shows the description without it.
    qint64 code() const { return m_code; }

private:
    qint64 m_code;
};

// One recorded event flattened to its name and single parameter, so that the tests can compare
// plain strings.
struct Event
{
    QString name;
    QString key;
    QString value;
};

// Returns one entry per recorded line, in order. A line without an event name, or with no
// parameter or several, still gets an entry, with key and value left empty, so the size of the
// list remains the number of lines.
QList<Event> events()
{
    QList<Event> result;
    for (const QJsonObject& line : Platform::Analytics::recorded()) {
        const QJsonObject parameters = line.value("parameters").toObject();
        if (line.contains("event") && parameters.size() == 1)
            result.append(
                {line.value("event").toString(), parameters.begin().key(), parameters.begin().value().toString()});
        else
            result.append({line.value("event").toString(), {}, {}});
    }
    return result;
}

} // namespace

class LoggingTests : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test and data row. Checks that count events, or look at the first one,
    // rely on no event being left from the row before.
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup() { m_home.reset(); }

    void infoWithoutMessage()
    {
        LogCapture capture;
        ZRLog::i(std::nullopt, Logger::home(), "LaunchView", Type::coreData);

        QCOMPARE(capture.lines().size(), 1);
        const auto line = capture.lines().first();
        QCOMPARE(line.message, QString::fromUtf8("[\xF0\x9F\x8C\xB1] none"));
        // Seven bytes: two brackets, the four-byte symbol and a space. The error marker below has
        // a three-byte symbol and so takes six.
        QCOMPARE(line.message.toUtf8().left(7), QByteArray("[\xF0\x9F\x8C\xB1] "));
        QCOMPARE(line.type, QtInfoMsg);
        QCOMPARE(line.category, QStringLiteral("ZORIM_home"));

        const auto sent = events();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].name, QStringLiteral("ZORIM_INFO"));
        QCOMPARE(sent[0].key, QStringLiteral("T_COREDATA"));
        // The log line says "none" for an absent message, but the event carries an empty value.
        QCOMPARE(sent[0].value, QString());
    }

    // The context "TodayTodoProvider" is not part of the value of an info event; error events put
    // theirs in front, followed by an arrow.
    void infoEventLeavesOutTheContext()
    {
        ZRLog::i("loaded 3 todos", Logger::coreData(), "TodayTodoProvider", Type::coreData);
        QCOMPARE(events().first().value, QStringLiteral("loaded 3 todos"));
    }

    void errorWithSystemError()
    {
        LogCapture capture;
        ZRLog::e(CodedError(4, "The store could not be opened."), Logger::coreData(), "LaunchView", Type::coreData);

        QCOMPARE(capture.lines().size(), 1);
        const auto line = capture.lines().first();
        QCOMPARE(line.message, QString::fromUtf8("[\xE2\x9D\x8C] The store could not be opened."));
        QCOMPARE(line.message.toUtf8().left(6), QByteArray("[\xE2\x9D\x8C] "));
        QCOMPARE(line.type, QtCriticalMsg);
        QCOMPARE(line.category, QStringLiteral("ZORIM_coreData"));

        const auto sent = events();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].name, QStringLiteral("ZORIM_ERROR"));
        QCOMPARE(sent[0].key, QStringLiteral("T_COREDATA"));
        // Three dots are added even when nothing was cut. The description ends with a full stop of
        // its own, which makes four.
        QCOMPARE(sent[0].value, QStringLiteral("LaunchView -> [code: 4] The store could not be opened...."));
    }

    void errorWithoutMessage()
    {
        LogCapture capture;
        ZRLog::e(std::nullopt, Logger::auth(), "ZRAuth", Type::auth);
        QCOMPARE(capture.lines().first().message, QString::fromUtf8("[\xE2\x9D\x8C] none"));
        // The absent message leaves nothing between the arrow and the dots; the word "none" stays
        // out of the event.
        QCOMPARE(events().first().value, QStringLiteral("ZRAuth -> ..."));
    }

    void messagesOfOtherKinds_data()
    {
        QTest::addColumn<LogMessage>("message");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << LogMessage("plain") << "plain";
        QTest::newRow("number") << LogMessage(42) << "42";
        QTest::newRow("error without code") << LogMessage(std::runtime_error("broken")) << "broken";
        // An optional is unwrapped: its content is shown when there is one, and "none" when it is
        // empty.
        QTest::newRow("present optional") << LogMessage(std::optional<QString>("kept")) << "kept";
        QTest::newRow("absent optional") << LogMessage(std::optional<QString>()) << "none";
        // Percent signs must come through unchanged, so the message may not be used as a format
        // string on its way to the log.
        QTest::newRow("format characters") << LogMessage("100% %s %n") << "100% %s %n";
    }
    void messagesOfOtherKinds()
    {
        QFETCH(LogMessage, message);
        QFETCH(QString, expected);
        LogCapture capture;
        ZRLog::i(message, Logger::default_(), "Test");
        QCOMPARE(capture.lines().first().message, QString::fromUtf8("[\xF0\x9F\x8C\xB1] ") + expected);
    }

    void optionDecidesTheEvent_data()
    {
        QTest::addColumn<Type>("option");
        QTest::addColumn<int>("expectedEvents");
        QTest::addColumn<QString>("expectedKey");
        QTest::newRow("none") << Type::none << 0 << QString();
        QTest::newRow("auth") << Type::auth << 1 << "T_AUTH";
        QTest::newRow("coreData") << Type::coreData << 1 << "T_COREDATA";
        QTest::newRow("notification") << Type::notification << 1 << "T_NOTIFICATION";
        QTest::newRow("deepLink") << Type::deepLink << 1 << "T_DEEPLINK";
    }
    void optionDecidesTheEvent()
    {
        QFETCH(Type, option);
        QFETCH(int, expectedEvents);
        QFETCH(QString, expectedKey);
        ZRLog::i("info", Logger::default_(), "Test", option);
        ZRLog::e("error", Logger::default_(), "Test", option);
        const auto sent = events();
        // The row makes one info and one error call, so an option that sends gives two events,
        // both with the same key.
        QCOMPARE(sent.size(), 2 * expectedEvents);
        for (const Event& event : sent)
            QCOMPARE(event.key, expectedKey);
    }

    void defaultOptionSendsNothing()
    {
        ZRLog::i("info", Logger::default_(), "Test");
        ZRLog::e("error", Logger::default_(), "Test");
        QVERIFY(events().isEmpty());
    }

    void debugDoesNothing()
    {
        LogCapture capture;
        ZRLog::d("anything", Logger::coreData(), "Test");
        ZRLog::d(std::runtime_error("failure"), Logger::auth(), "Test");
        QVERIFY(capture.lines().isEmpty());
        QVERIFY(events().isEmpty());
    }

    void categories_data()
    {
        QTest::addColumn<const Logger*>("logger");
        QTest::addColumn<QString>("expected");
        // The rows store addresses, so the loggers returned by these accessors must outlive the
        // data function; they are used later, in the test itself.
        QTest::newRow("default") << &Logger::default_() << "ZORIM_default";
        QTest::newRow("home") << &Logger::home() << "ZORIM_home";
        QTest::newRow("todo") << &Logger::todo() << "ZORIM_todolist";
        QTest::newRow("auth") << &Logger::auth() << "ZORIM_auth";
        QTest::newRow("coreData") << &Logger::coreData() << "ZORIM_coreData";
        QTest::newRow("notification") << &Logger::notification() << "ZORIM_notification";
    }
    void categories()
    {
        QFETCH(const Logger*, logger);
        QFETCH(QString, expected);
        LogCapture capture;
        ZRLog::i("line", *logger, "Test");
        QCOMPARE(capture.lines().first().category, expected);
        // The test program's bundle has no identifier.
        QCOMPARE(logger->subsystem(), ZorimUserDefaults::serviceIdentifier());
    }

    void analyticsNames()
    {
        QCOMPARE(Logger::rawValue(Type::deepLink), QStringLiteral("deepLink"));
        QCOMPARE(Logger::analyticsKey(Type::none), QStringLiteral("T_NONE"));
        QCOMPARE(AnalyticsLog::analyticsCategory(AnalyticsLog::LogCategory::info), QStringLiteral("ZORIM_INFO"));
        QCOMPARE(AnalyticsLog::analyticsCategory(AnalyticsLog::LogCategory::error), QStringLiteral("ZORIM_ERROR"));
    }

    void errorTextIsCut_data()
    {
        // The context "C" and " -> " take five characters.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short") << "short"
                               << "C -> short...";
        // The limit is 91 characters before the dots: 5 for the context and arrow and 86 for the
        // message. This row just fits, and the next loses its last character, the "b".
        QTest::newRow("91 characters") << QString(86, 'a') << "C -> " + QString(86, 'a') + "...";
        QTest::newRow("92 characters") << QString(86, 'a') + "b"
                                       << "C -> " + QString(86, 'a') + "...";
        QTest::newRow("200 characters") << QString(195, 'x') << "C -> " + QString(86, 'x') + "...";
        const QString thumb = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"); // with a skin-tone modifier
        // Characters are counted as the reader sees them. Each thumb is four UTF-16 units but
        // counts once, so 86 of the 90 remain and none is cut in half.
        QTest::newRow("emoji") << thumb.repeated(90) << "C -> " + thumb.repeated(86) + "...";
        const QString accented = QString::fromUtf8("e\xCC\x81");
        QTest::newRow("combining marks") << accented.repeated(87) << "C -> " + accented.repeated(86) + "...";
    }
    void errorTextIsCut()
    {
        QFETCH(QString, message);
        QFETCH(QString, expected);
        // Called directly, without ZRLog, so that the cut is tested on the exact text of the row.
        AnalyticsLog::error(Type::coreData, "C", message);
        QCOMPARE(events().first().value, expected);
    }

private:
    // Held by pointer because the test object lasts for the whole run, while init and cleanup
    // replace the home around each row.
    std::unique_ptr<TemporaryHome> m_home;
};

QTEST_GUILESS_MAIN(LoggingTests)
#include "LoggingTests.moc"
