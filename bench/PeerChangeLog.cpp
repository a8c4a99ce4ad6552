#include "PeerChangeLog.h"
#include "BenchmarkTodos.h"

#include "ChangeLogFile.h"
#include "Data/TodoOptionList.h"
#include "Data/UuidText.h"
#include "HybridClock.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <stdexcept>
#include <zlib.h>

namespace PeerChangeLog {

namespace {

// The wall time of the peer's first save, a millisecond on for each later one.
constexpr qint64 firstSaveMs = 1'700'000'000'000;

QJsonObject insertValues(const TodoModel& model)
{
    return {{QStringLiteral("completed"), model.completed},
            {QStringLiteral("date"),
             model.date ? QJsonValue(QString::number(model.date->toMSecsSinceEpoch())) : QJsonValue()},
            {QStringLiteral("id"), uuidText(model.id)},
            {QStringLiteral("index"), QString::number(model.index)},
            {QStringLiteral("options"), QString::fromLatin1(TodoOptionList::encode(model.options).toBase64())},
            {QStringLiteral("receiveNotification"), model.receiveNotification},
            {QStringLiteral("timeZone"), model.timeZone ? QJsonValue(*model.timeZone) : QJsonValue()},
            {QStringLiteral("todo"), model.todo}};
}

// Appends one line per save to a file it owns. Call close at the end, since only that reports a
// failure to write out the last buffered bytes.
class Writer
{
public:
    explicit Writer(const QString& path)
        : m_file(path)
    {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot write the peer's change log");
    }

    // One save of one change.
    void save(const TodoModel& model, const QString& type, const QJsonObject& values)
    {
        // Raised before use, so the first line has seq 1 and a stamp made from 1'700'000'000'001
        // ms. Every later save thus has a later time than those before it.
        ++m_seq;
        const QJsonObject change{
            {QStringLiteral("entity"),
             model.type == TodoModel::TodoType::someday ? QStringLiteral("SomedayTodo") : QStringLiteral("TodayTodo")},
            {QStringLiteral("id"), uuidText(model.id)},
            {QStringLiteral("type"), type},
            {QStringLiteral("stamp"), QString::number(Platform::HybridClock::fromMilliseconds(firstSaveMs + m_seq))},
            {QStringLiteral("values"), values}};
        const QJsonObject line{{QStringLiteral("seq"), QString::number(m_seq)},
                               {QStringLiteral("origin"), origin()},
                               {QStringLiteral("stamps"), QStringLiteral("hybrid")},
                               {QStringLiteral("changes"), QJsonArray{change}}};
        const QByteArray bytes = Platform::ChangeLogFile::encode(line);
        // A short write counts as a failure too, as it would leave a line cut off.
        if (m_file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the peer's change log");
    }

    void close()
    {
        // QFile buffers writes, so a full disk may show only here.
        if (!m_file.flush())
            throw std::runtime_error("cannot write the peer's change log");
        m_file.close();
    }

private:
    QFile m_file;
    qint64 m_seq = 0;
};

// The record of a line "<JSON>\t<CRC-32, 8 hex digits>\n"; none when it does not check.
std::optional<QJsonObject> checkedRecord(QByteArrayView line)
{
    // The last tab is the separator, since the checksum after it holds none.
    const qsizetype tab = line.lastIndexOf('\t');
    if (tab < 0)
        return std::nullopt;
    const QByteArrayView json = line.first(tab);
    bool read = false;
    // Trimming drops the line's end first: "0000000a\n" reads as 10. Text that is not hexadecimal
    // leaves read false and the line is refused.
    const uint check = line.sliced(tab + 1).trimmed().toUInt(&read, 16);
    if (!read || check != crc32(0L, reinterpret_cast<const Bytef*>(json.data()), uInt(json.size())))
        return std::nullopt;
    // Checksummed bytes that are not a JSON object give an empty object, in which read finds no
    // changes.
    return QJsonDocument::fromJson(json.toByteArray()).object();
}

// Values that are absent fall back to defaults: an index to 0, a flag to false, a date or time
// zone to none. Numbers must be stored as text, because toString gives an empty string for a JSON
// number.
TodoModel todoOf(const QJsonObject& values, TodoModel::TodoType type)
{
    const QJsonValue date = values.value(QStringLiteral("date"));
    const QJsonValue timeZone = values.value(QStringLiteral("timeZone"));
    return {.id = QUuid::fromString(values.value(QStringLiteral("id")).toString()),
            .type = type,
            .index = values.value(QStringLiteral("index")).toString().toLongLong(),
            .todo = values.value(QStringLiteral("todo")).toString(),
            // In UTC, as the store's reads give dates.
            .date = date.isString()
                ? std::optional(QDateTime::fromMSecsSinceEpoch(date.toString().toLongLong(), QTimeZone::utc()))
                : std::nullopt,
            .timeZone = timeZone.isString() ? std::optional(timeZone.toString()) : std::nullopt,
            .receiveNotification = values.value(QStringLiteral("receiveNotification")).toBool(),
            .completed = values.value(QStringLiteral("completed")).toBool(),
            .options = TodoOptionList::decode(
                QByteArray::fromBase64(values.value(QStringLiteral("options")).toString().toLatin1()))};
}

} // namespace

// Stands in every line written and also names the log's file in the cloud folder when an
// installation joins, so both agree.
QString origin()
{
    return QStringLiteral("0B5E7A51-9C2D-4E6F-8A1B-3C4D5E6F7A8B");
}

// All inserts come before the edits, so every update finds its to-do already in the log. With 2
// today to-dos, their inserts are seq 1 and 2, the someday ones follow, and then each round adds 2
// lines.
void write(const QString& path, int todayCount, int editRounds)
{
    Writer log(path);
    for (int number = 0; number < todayCount; ++number) {
        const TodoModel model = BenchmarkTodos::today(number);
        log.save(model, QStringLiteral("insert"), insertValues(model));
    }
    for (int number = 0; number < BenchmarkTodos::somedayCount; ++number) {
        const TodoModel model = BenchmarkTodos::someday(number);
        log.save(model, QStringLiteral("insert"), insertValues(model));
    }
    // The last round puts the original title back, and completed is true in odd rounds only. With
    // 4 rounds the titles end in (edit 1), (edit 2), (edit 3) and then nothing, and completed goes
    // true, false, true, false. An even editRounds therefore ends with completed false, which the
    // check in the join benchmark relies on; with 0 the inserted values stand.
    for (int round = 1; round <= editRounds; ++round) {
        for (int number = 0; number < todayCount; ++number) {
            const TodoModel model = BenchmarkTodos::today(number);
            const QString title =
                round == editRounds ? model.todo : model.todo + QStringLiteral(" (edit %1)").arg(round);
            // Only these two values are sent; the others stay as the insert gave them.
            log.save(model, QStringLiteral("update"),
                     {{QStringLiteral("todo"), title}, {QStringLiteral("completed"), round % 2 == 1}});
        }
    }
    log.close();
}

// Replays the log in file order, without comparing stamps; write gives them rising, so a later
// line is also the newer one. Throws if the file cannot be opened.
Todos read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the peer's change log");
    // Each to-do's values by its entity and id, in the order the to-dos first appear.
    QHash<QString, qsizetype> places;
    // The flag is true for a someday to-do; the object gathers its values so far.
    QList<std::pair<bool, QJsonObject>> rows;
    while (!file.atEnd()) {
        const std::optional<QJsonObject> record = checkedRecord(file.readLine());
        // A line that fails its check is passed over and reading goes on with the next.
        if (!record)
            continue;
        for (const QJsonValue change : record->value(QStringLiteral("changes")).toArray()) {
            const QJsonObject object = change.toObject();
            const QString entity = object.value(QStringLiteral("entity")).toString();
            const QString key = entity + object.value(QStringLiteral("id")).toString();
            auto place = places.find(key);
            if (place == places.end()) {
                // The size before the append is the index the new row will get.
                place = places.insert(key, rows.size());
                rows.append(std::pair(entity == QStringLiteral("SomedayTodo"), QJsonObject()));
            }
            QJsonObject& values = rows[*place].second;
            const QJsonObject changed = object.value(QStringLiteral("values")).toObject();
            // Later values replace earlier ones key by key. An insert with title "A", then an
            // update with "A (edit 1)" and completed true, then one with "A" and completed false,
            // leaves "A", not completed, with the insert's date and index.
            for (auto value = changed.begin(); value != changed.end(); ++value)
                values.insert(value.key(), value.value());
        }
    }
    Todos todos;
    // Models are made only now, once per to-do, however many edits it had; each list keeps the
    // order of first appearance.
    for (const auto& [someday, values] : rows) {
        if (someday)
            todos.someday.append(todoOf(values, TodoModel::TodoType::someday));
        else
            todos.today.append(todoOf(values, TodoModel::TodoType::today));
    }
    return todos;
}

} // namespace PeerChangeLog
