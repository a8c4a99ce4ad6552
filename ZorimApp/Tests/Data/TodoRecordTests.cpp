/*
 * Checks the JSON forms and the comparison rules of to-do records, their options, repeat rules and
 * the shorter watch record. Most checks come as a pair: a slot ending in _data fills a table, and
 * Qt Test then runs the slot of the same name once for each row. For options and repeat rules,
 * failures pass through failureOf, which turns a thrown CodingError into an optional message, so a
 * row can ask for success, an exact message or just some failure. The watch record's decode
 * reports failure as an empty optional instead. Round trips compare single fields or the bytes
 * written again, because equality of repeat types does not look at their weekdays.
 */
#include "Data/ReferenceDate.h"
#include "Data/RepeatModel.h"
#include "Data/TodoModel.h"
#include "Data/TodoOptionList.h"
#include "Data/TodoText.h"
#include "Data/UuidText.h"
#include "Data/WatchTodoModel.h"
#include "Data/JsonReading.h"

#include "ZorimCoreData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Given here in lower case while the expected JSON holds it in upper case, so the written form is
// checked for its letter case too.
const QUuid ruleId = QUuid::fromString(QStringLiteral("6f1c2f7e-9b1a-4a53-8c1e-3d2b1a0f9e8d"));

// The result is dereferenced without a check, so seconds must lie in the range that converts to a
// date. For example, 86400 gives midnight UTC on 2 January 2001.
QDateTime referenceDate(double seconds)
{
    return *dateFromReferenceSeconds(seconds);
}

// QJsonObject keeps its keys sorted, so expected strings must list them alphabetically, whatever
// order the writer inserts them in.
QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonValue parsed(const QByteArray& json)
{
    // QJsonDocument takes an array or object at the top level, so the text is wrapped in brackets
    // and the first element taken out again.
    const QJsonDocument document = QJsonDocument::fromJson("[" + json + "]");
    // Malformed JSON here is a mistake in the test itself, not a reading failure to be measured,
    // so debug builds stop at once.
    Q_ASSERT(!document.isNull());
    return document.array().first();
}

// The message of the failure to read, or none when the reading succeeds.
template<typename Read>
std::optional<QString> failureOf(Read read)
{
    // Only CodingError counts as a failure to read. Any other exception leaves this function and
    // breaks the running test.
    try {
        read();
        return std::nullopt;
    } catch (const CodingError& error) {
        return error.description();
    }
}

// Must match the reader's message letter for letter. Rows expect it both when no known case is
// present and when there is more than one.
const QString keyCountError = QStringLiteral("Invalid number of keys found, expected one.");

TodoModel todo(const QString& text, QList<TodoOption> options = {}, bool completed = false)
{
    // Being static, the id is made once and shared by every call, so two models from this helper
    // differ only in what the caller passes. Rows that need a different id must set it themselves.
    static const QUuid id = QUuid::createUuid();
    return TodoModel{.id = id, .todo = text, .completed = completed, .options = std::move(options)};
}

} // namespace

// Makes the types known to QVariant, which carries the table's cells. The macro specializes a
// template of Qt's, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(RepeatModel::RepeatType)
Q_DECLARE_METATYPE(TodoModel)

class TodoRecordTests : public QObject
{
    Q_OBJECT

private slots:
    void repeatWeekdays_data()
    {
        QTest::addColumn<RepeatModel::RepeatType>("type");
        QTest::addColumn<QList<WeekDay>>("weekDays");
        QTest::newRow("none") << RepeatModel::RepeatType::none() << QList<WeekDay>();
        QTest::newRow("everyday") << RepeatModel::RepeatType::everyday() << allWeekDays();
        // Out of order and with Friday twice, so sorting the list or dropping duplicates on the
        // way would fail the row.
        const QList<WeekDay> custom{WeekDay::friday, WeekDay::monday, WeekDay::friday};
        QTest::newRow("custom as given") << RepeatModel::RepeatType::custom(custom) << custom;
    }
    void repeatWeekdays()
    {
        QFETCH(RepeatModel::RepeatType, type);
        QFETCH(QList<WeekDay>, weekDays);
        QCOMPARE(RepeatModel(ruleId, type).asWeekdays(), weekDays);
    }

    // Equality looks at the kind alone: a custom rule for Monday equals one for Tuesday. Comparing
    // two types therefore proves nothing about their days, which is why other tests compare
    // asWeekdays().
    void repeatTypeComparesKindsOnly()
    {
        using T = RepeatModel::RepeatType;
        QVERIFY(T::custom({WeekDay::monday}) == T::custom({WeekDay::tuesday}));
        QVERIFY(T::custom({}) == T::custom({WeekDay::monday, WeekDay::friday}));
        QVERIFY(T::none() == T::none());
        QVERIFY(!(T::none() == T::everyday()));
        QVERIFY(!(T::everyday() == T::custom({})));
    }

    void repeatRuleWritesOnlyPresentDates()
    {
        // Only the start date is given, so the expected JSON has startDate and no endDate key at
        // all, not even a null one. Monday, Wednesday and Friday are written as 1, 3 and 5.
        const RepeatModel rule(ruleId,
                               RepeatModel::RepeatType::custom({WeekDay::monday, WeekDay::wednesday, WeekDay::friday}),
                               referenceDate(86400));
        QCOMPARE(compact(rule.toJson()),
                 QByteArray(R"({"id":"6F1C2F7E-9B1A-4A53-8C1E-3D2B1A0F9E8D","startDate":86400,)"
                            R"("type":{"custom":{"_0":[1,3,5]}}})"));
        // Compared field by field, with the weekdays taken through asWeekdays(), since equal types
        // could still hide lost days.
        const RepeatModel back = RepeatModel::fromJson(rule.toJson());
        QCOMPARE(back.id, ruleId);
        QCOMPARE(back.startDate, referenceDate(86400));
        QCOMPARE(back.endDate, std::nullopt);
        QCOMPARE(back.asWeekdays(), rule.asWeekdays());
    }

    void repeatRuleReading_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QString>("failure"); // empty: reads; "*": fails with the reader's message
        // Looked at only in rows that read; failing rows carry an empty list as filler.
        QTest::addColumn<QList<WeekDay>>("weekDays");
        QTest::newRow("none") << QByteArray(R"({"none":{}})") << QString() << QList<WeekDay>();
        QTest::newRow("everyday") << QByteArray(R"({"everyday":{}})") << QString() << allWeekDays();
        QTest::newRow("empty custom") << QByteArray(R"({"custom":{"_0":[]}})") << QString() << QList<WeekDay>();
        // Keys that name no case are left out of the count, so this object still has exactly one.
        // Two known cases, as in a later row, make the count two and fail.
        QTest::newRow("other key ignored") << QByteArray(R"({"none":{},"note":1})") << QString() << QList<WeekDay>();
        QTest::newRow("content of none ignored") << QByteArray(R"({"none":{"x":1}})") << QString() << QList<WeekDay>();
        QTest::newRow("no case") << QByteArray("{}") << keyCountError << QList<WeekDay>();
        QTest::newRow("two cases") << QByteArray(R"({"none":{},"everyday":{}})") << keyCountError << QList<WeekDay>();
        QTest::newRow("case not an object") << QByteArray(R"({"none":true})") << "*" << QList<WeekDay>();
        QTest::newRow("custom without list") << QByteArray(R"({"custom":{}})") << "*" << QList<WeekDay>();
        QTest::newRow("weekday out of range") << QByteArray(R"({"custom":{"_0":[7]}})") << "*" << QList<WeekDay>();
    }
    void repeatRuleReading()
    {
        QFETCH(QByteArray, type);
        QFETCH(QString, failure);
        QFETCH(QList<WeekDay>, weekDays);
        // The row's type is set into a whole rule whose endDate is an explicit null, which must
        // read as no date, the same as a missing key.
        const QByteArray rule = R"({"id":"6f1c2f7e-9b1a-4a53-8c1e-3d2b1a0f9e8d","endDate":null,"type":)" + type + "}";
        // Stays empty when fromJson throws. It is dereferenced only after the comparison of error
        // with nullopt, which leaves the slot when it fails.
        std::optional<RepeatModel> read;
        const auto error = failureOf([&] { read = RepeatModel::fromJson(parsed(rule)); });
        if (failure.isEmpty()) {
            QCOMPARE(error, std::nullopt);
            QCOMPARE(read->asWeekdays(), weekDays);
            QCOMPARE(read->endDate, std::nullopt);
        } else {
            // Must come before the message is compared, as that dereferences error.
            QVERIFY(error.has_value());
            if (failure != "*")
                QCOMPARE(*error, failure);
        }
    }

    void repeatRuleWithoutTypeFails()
    {
        // The id is valid and both dates may be missing, so the absent type is what makes this
        // fail.
        QVERIFY(failureOf([] { RepeatModel::fromJson(parsed(R"({"id":"6F1C2F7E-9B1A-4A53-8C1E-3D2B1A0F9E8D"})")); }));
    }

    void referenceDates_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QDateTime>("date");
        QTest::newRow("reference") << 0.0 << QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
        QTest::newRow("a day before") << -86400.0 << QDateTime(QDate(2000, 12, 31), QTime(0, 0), Qt::UTC);
        // Half a second must come through as 500 milliseconds, and back again as .5.
        QTest::newRow("fraction") << 86400.5 << QDateTime(QDate(2001, 1, 2), QTime(0, 0, 0, 500), Qt::UTC);
    }
    void referenceDates()
    {
        QFETCH(double, seconds);
        QFETCH(QDateTime, date);
        QCOMPARE(dateFromReferenceSeconds(seconds), date);
        QCOMPARE(secondsSinceReferenceDate(date), seconds);
    }

    void optionShapes_data()
    {
        QTest::addColumn<TodoModel>("model");
        QTest::addColumn<QByteArray>("json");
        const auto with = [](TodoOption option) { return todo("x", {option}); };
        QTest::newRow("none") << with(TodoOption::none()) << QByteArray(R"([{"none":{}}])");
        QTest::newRow("alarm") << with(TodoOption::alarm(referenceDate(86400)))
                               << QByteArray(R"([{"alarm":{"_0":86400}}])");
        QTest::newRow("dday before reference")
            << with(TodoOption::dday(referenceDate(-86400))) << QByteArray(R"([{"dday":{"_0":-86400}}])");
        QTest::newRow("fraction") << with(TodoOption::alarm(referenceDate(86400.5)))
                                  << QByteArray(R"([{"alarm":{"_0":86400.5}}])");
        QTest::newRow("repeat") << with(TodoOption::repeat(RepeatModel(ruleId, RepeatModel::RepeatType::everyday())))
                                << QByteArray(R"([{"repeat":{"_0":{"id":"6F1C2F7E-9B1A-4A53-8C1E-3D2B1A0F9E8D",)"
                                              R"("type":{"everyday":{}}}}}])");
        // An empty list is written as two brackets, not as zero bytes; reading zero bytes is a
        // failure, as optionListReading checks.
        QTest::newRow("empty") << todo("x") << QByteArray("[]");
    }
    void optionShapes()
    {
        QFETCH(TodoModel, model);
        QFETCH(QByteArray, json);
        QCOMPARE(TodoOptionList::encode(model.options), json);
        const QList<TodoOption> back = TodoOptionList::decode(json);
        QCOMPARE(TodoOptionList::encode(back), json);
        QCOMPARE(TodoOptionList::encode(TodoOptionList::decode(json)), json); // read again, as a list already read
        // The decoded list is put into a model again so that the accessors can be compared on both
        // sides.
        QCOMPARE(todo("x", back).alarmDate(), model.alarmDate());
        QCOMPARE(todo("x", back).ddayDate(), model.ddayDate());
        // Only the presence of a rule is compared here; its content is already covered by the
        // bytes encoded from back.
        QCOMPARE(todo("x", back).repeatModel().has_value(), model.repeatModel().has_value());
    }

    void optionListReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failure"); // empty: reads; "*": fails with the reader's message
        QTest::newRow("other key ignored") << QByteArray(R"([{"alarm":{"_0":86400},"note":1}])") << QString();
        QTest::newRow("content of none ignored") << QByteArray(R"([{"none":{"x":1}}])") << QString();
        QTest::newRow("two cases") << QByteArray(R"([{"alarm":{"_0":86400},"dday":{"_0":86400}}])") << keyCountError;
        QTest::newRow("no case") << QByteArray("[{}]") << keyCountError;
        // Case names are matched exactly, so "Alarm" is just another unknown key and leaves a
        // count of zero.
        QTest::newRow("case of other letter case") << QByteArray(R"([{"Alarm":{"_0":1}}])") << keyCountError;
        QTest::newRow("none not an object") << QByteArray(R"([{"none":true}])") << "*";
        QTest::newRow("alarm without payload") << QByteArray(R"([{"alarm":{}}])") << "*";
        QTest::newRow("alarm not a number") << QByteArray(R"([{"alarm":{"_0":true}}])") << "*";
        // A valid JSON number, but far beyond what a date can hold, so the conversion has to be
        // refused rather than give a wrong date.
        QTest::newRow("date out of range") << QByteArray(R"([{"alarm":{"_0":1e300}}])") << "*";
        // One unreadable option fails the whole list; the good ones around it are not returned on
        // their own.
        QTest::newRow("one bad among good") << QByteArray(R"([{"none":{}},{"dday":{}},{"none":{}}])") << "*";
        QTest::newRow("zero bytes") << QByteArray() << "*";
        QTest::newRow("not json") << QByteArray("alarm") << "*";
        QTest::newRow("not an array") << QByteArray(R"({"none":{}})") << "*";
    }
    void optionListReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, failure);
        // Read twice: a list read before reads, or fails, the same way again.
        for (int reading = 0; reading < 2; ++reading) {
            // Where a row names a message, the optional itself is compared with it. An empty
            // optional equals no string, so a reading that wrongly succeeds is caught as well.
            const auto error = failureOf([&] { TodoOptionList::decode(json); });
            if (failure.isEmpty())
                QCOMPARE(error, std::nullopt);
            else if (failure == "*")
                QVERIFY(error.has_value());
            else
                QCOMPARE(error, failure);
        }
    }

    // The rows fix what sameKind looks at: the id, the text, the completion, and the kinds of the
    // options in their order. Dates and rules inside the options do not count.
    void todoSameKind_data()
    {
        QTest::addColumn<TodoModel>("left");
        QTest::addColumn<TodoModel>("right");
        QTest::addColumn<bool>("equal");
        const auto alarmAt = [](double s) { return TodoOption::alarm(referenceDate(s)); };
        const auto rule = [](RepeatModel::RepeatType type) { return TodoOption::repeat(RepeatModel(ruleId, type)); };
        QTest::newRow("alarm dates differ") << todo("a", {alarmAt(1)}) << todo("a", {alarmAt(2)}) << true;
        QTest::newRow("rules differ") << todo("a", {rule(RepeatModel::RepeatType::none())})
                                      << todo("a", {rule(RepeatModel::RepeatType::everyday())}) << true;
        QTest::newRow("dday dates differ") << todo("a", {TodoOption::dday(referenceDate(1))})
                                           << todo("a", {TodoOption::dday(referenceDate(9))}) << true;
        // All these fields change at once in one row expected to be equal, so the row fails as
        // soon as any of them starts to count.
        TodoModel other = todo("a");
        other.type = TodoModel::TodoType::someday;
        other.index = 7;
        other.date = referenceDate(5);
        other.timeZone = QStringLiteral("Asia/Seoul");
        other.receiveNotification = true;
        QTest::newRow("list, position, date, zone, switch") << todo("a") << other << true;
        // The letter e with a combining accent against the single accented letter. They are two
        // code units and one, so a plain QString comparison would call them different.
        QTest::newRow("canonically equivalent text")
            << todo(QStringLiteral("e\u0301")) << todo(QStringLiteral("\u00e9")) << true;
        // Options are matched position by position: alarm then dday is not the same as dday then
        // alarm.
        QTest::newRow("order of options") << todo("a", {alarmAt(1), TodoOption::dday(referenceDate(1))})
                                          << todo("a", {TodoOption::dday(referenceDate(1)), alarmAt(1)}) << false;
        QTest::newRow("number of options") << todo("a", {alarmAt(1)}) << todo("a", {alarmAt(1), alarmAt(1)}) << false;
        QTest::newRow("no options") << todo("a") << todo("a") << true;
        QTest::newRow("text") << todo("a") << todo("b") << false;
        QTest::newRow("completion") << todo("a") << todo("a", {}, true) << false;
        TodoModel otherId = todo("a");
        otherId.id = QUuid::createUuid();
        QTest::newRow("id") << todo("a") << otherId << false;
    }
    void todoSameKind()
    {
        QFETCH(TodoModel, left);
        QFETCH(TodoModel, right);
        QFETCH(bool, equal);
        // Checked in both directions, since the result must not depend on which model is asked.
        QCOMPARE(left.sameKind(right), equal);
        QCOMPARE(right.sameKind(left), equal);
    }

    void accessorsTakeTheFirstOptionOfTheirKind()
    {
        // The leading none must be skipped, and the second alarm, at 2 seconds, must never win
        // over the first, at 1.
        const TodoModel model = todo("a",
                                     {TodoOption::none(), TodoOption::alarm(referenceDate(1)),
                                      TodoOption::alarm(referenceDate(2)), TodoOption::dday(referenceDate(3))});
        QCOMPARE(model.alarmDate(), referenceDate(1));
        QCOMPARE(model.ddayDate(), referenceDate(3));
        QCOMPARE(model.repeatModel().has_value(), false);
        QCOMPARE(TodoOption::alarm(referenceDate(1)).ddayDate(), std::nullopt);
        QCOMPARE(TodoOption::dday(referenceDate(1)).alarmDate(), std::nullopt);
        const TodoModel onlyNone = todo("a", {TodoOption::none()});
        QVERIFY(!onlyNone.alarmDate() && !onlyNone.ddayDate() && !onlyNone.repeatModel());
    }

    void readyMadeValues_data()
    {
        QTest::addColumn<TodoModel>("first");
        QTest::addColumn<TodoModel>("second");
        QTest::addColumn<TodoModel::TodoType>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("today placeholder")
            << TodoModel::todayPlaceholder() << TodoModel::todayPlaceholder() << TodoModel::TodoType::today << "...";
        QTest::newRow("someday placeholder") << TodoModel::somedayPlaceholder() << TodoModel::somedayPlaceholder()
                                             << TodoModel::TodoType::someday << "...";
        QTest::newRow("dummy") << TodoModel::dummy() << TodoModel::dummy() << TodoModel::TodoType::today << "TEST";
    }
    void readyMadeValues()
    {
        QFETCH(TodoModel, first);
        QFETCH(TodoModel, second);
        QFETCH(TodoModel::TodoType, type);
        QFETCH(QString, text);
        // Each call has to make a fresh id, so two placeholders can be told apart although their
        // text is the same.
        QVERIFY(first.id != second.id);
        QCOMPARE(first.type, type);
        QCOMPARE(first.todo, text);
        QCOMPARE(first.index, 999);
        QVERIFY(first.date.has_value());
        QVERIFY(!first.timeZone && !first.receiveNotification && !first.completed && first.options.isEmpty());
    }

    void uuidTexts()
    {
        QCOMPARE(uuidText(ruleId), QStringLiteral("6F1C2F7E-9B1A-4A53-8C1E-3D2B1A0F9E8D"));
        QCOMPARE(uuidFromText(u"6f1c2f7e-9b1a-4a53-8c1e-3d2b1a0f9e8d"), ruleId);
        // QUuid::fromString would accept the braces, so uuidFromText has to be stricter than Qt's
        // own reading.
        QCOMPARE(uuidFromText(u"{6f1c2f7e-9b1a-4a53-8c1e-3d2b1a0f9e8d}"), std::nullopt);
        QCOMPARE(uuidFromText(u"Breif_2024.3.1"), std::nullopt);
        // A well-formed text that gives a null QUuid, not nullopt. Callers must test the optional,
        // not isNull(), to learn whether the text was a UUID.
        QCOMPARE(uuidFromText(u"00000000-0000-0000-0000-000000000000"), QUuid());
    }

    // Blanks of every kind a keyboard types count as no text; anything else is text.
    void emptyTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("empty");
        QTest::newRow("nothing") << QString() << true;
        QTest::newRow("spaces") << QStringLiteral("   ") << true;
        QTest::newRow("tab and line break") << QStringLiteral("\t\n") << true;
        // This blank and the next lie outside ASCII, so a check for ASCII blanks alone would take
        // them for text.
        QTest::newRow("no-break space") << QStringLiteral("\u00A0") << true;
        QTest::newRow("ideographic space") << QStringLiteral("\u3000") << true;
        QTest::newRow("a letter among spaces") << QStringLiteral(" a ") << false;
        QTest::newRow("Korean") << QStringLiteral("우유") << false;
    }
    void emptyTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, empty);
        QCOMPARE(TodoText::isEmpty(text), empty);
    }

    void watchRecordShape()
    {
        const WatchTodoModel record{.id = ruleId,
                                    .completed = false,
                                    .type = WatchTodoModel::TodoType::someday,
                                    .todo = QStringLiteral("우유")};
        QCOMPARE(
            QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact),
            QString(R"({"completed":false,"id":"6F1C2F7E-9B1A-4A53-8C1E-3D2B1A0F9E8D","todo":"우유","type":"someday"})")
                .toUtf8());
        // Here toJson writes its default indented form, so decoding must not depend on the compact
        // layout.
        QCOMPARE(WatchTodoModel::decode(QJsonDocument(record.toJson()).toJson()), record);
        QCOMPARE(WatchTodoModel::encodeList({}), QByteArray("[]"));
        QCOMPARE(WatchTodoModel::decodeList("[]"), QList<WatchTodoModel>());
        // The same record twice must come back twice: the list does not merge equal ids. The outer
        // parentheses keep the macro from splitting the expected list at its comma.
        QCOMPARE(WatchTodoModel::decodeList(WatchTodoModel::encodeList({record, record})),
                 (QList<WatchTodoModel>{record, record}));
    }

    void watchRecordReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("reads");
        const QByteArray id = R"("id":"6f1c2f7e-9b1a-4a53-8c1e-3d2b1a0f9e8d")";
        QTest::newRow("lower-case id, further key")
            << "{" + id + R"(,"completed":true,"type":"today","todo":"a","index":3})" << true;
        // An unknown type refuses the whole record instead of falling back to some default.
        QTest::newRow("unknown type") << "{" + id + R"(,"completed":true,"type":"later","todo":"a"})" << false;
        QTest::newRow("completed as text") << "{" + id + R"(,"completed":"true","type":"today","todo":"a"})" << false;
        QTest::newRow("no text") << "{" + id + R"(,"completed":true,"type":"today"})" << false;
        QTest::newRow("id no uuid") << QByteArray(R"({"id":"x","completed":true,"type":"today","todo":"a"})") << false;
        QTest::newRow("not an object") << QByteArray("[1]") << false;
        QTest::newRow("not json") << QByteArray("\xff") << false;
        const QByteArray record = "{" + id + ",\"completed\":true,\"type\":\"today\",\"todo\":\"";
        // Plain ASCII, where one character is one byte, so the length is the same in either unit.
        // The last row adds one more letter and must be refused.
        const QByteArray longest(ZorimCoreData::todoTextLimit(), 'a');
        QTest::newRow("text at the store's limit") << record + longest + "\"}" << true;
        QTest::newRow("text past the store's limit") << record + longest + "a\"}" << false;
    }
    void watchRecordReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, reads);
        const auto record = WatchTodoModel::decode(json);
        // On a mismatch QCOMPARE leaves the slot, so the record is dereferenced below only when it
        // holds a value.
        QCOMPARE(record.has_value(), reads);
        if (reads) {
            QCOMPARE(record->id, ruleId);
            QVERIFY(record->completed);
        }
    }
};

// Supplies main(). The moc output is included after it because the Q_OBJECT class is defined in a
// source file rather than in a header.
QTEST_MAIN(TodoRecordTests)
#include "TodoRecordTests.moc"
