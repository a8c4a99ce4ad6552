#include "PeerChangeLog.h"
#include "BenchmarkTodos.h"

#include "ChangeLogFile.h"
#include "Data/TodoOptionList.h"
#include "Data/UuidText.h"
#include "HybridClock.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <stdexcept>

namespace PeerChangeLog {

namespace {

// The wall time of the peer's first save, a millisecond on for each later one.
constexpr qint64 firstSaveMs = 1'700'000'000'000;

QJsonObject insertValues(const TodoModel& model)
{
    return {{QStringLiteral("completed"), model.completed},
            {QStringLiteral("date"), model.date ? QJsonValue(QString::number(model.date->toMSecsSinceEpoch())) : QJsonValue()},
            {QStringLiteral("id"), uuidText(model.id)},
            {QStringLiteral("index"), QString::number(model.index)},
            {QStringLiteral("options"), QString::fromLatin1(TodoOptionList::encode(model.options).toBase64())},
            {QStringLiteral("receiveNotification"), model.receiveNotification},
            {QStringLiteral("timeZone"), model.timeZone ? QJsonValue(*model.timeZone) : QJsonValue()},
            {QStringLiteral("todo"), model.todo}};
}

class Writer
{
public:
    explicit Writer(const QString& path) : m_file(path)
    {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot write the peer's change log");
    }

    // One save of one change.
    void save(const TodoModel& model, const QString& type, const QJsonObject& values)
    {
        ++m_seq;
        const QJsonObject change{{QStringLiteral("entity"), model.type == TodoModel::TodoType::someday
                                                                ? QStringLiteral("SomedayTodo")
                                                                : QStringLiteral("TodayTodo")},
                                 {QStringLiteral("id"), uuidText(model.id)},
                                 {QStringLiteral("type"), type},
                                 {QStringLiteral("stamp"), QString::number(Platform::HybridClock::fromMilliseconds(firstSaveMs + m_seq))},
                                 {QStringLiteral("values"), values}};
        const QJsonObject line{{QStringLiteral("seq"), QString::number(m_seq)},
                               {QStringLiteral("origin"), origin()},
                               {QStringLiteral("stamps"), QStringLiteral("hybrid")},
                               {QStringLiteral("changes"), QJsonArray{change}}};
        const QByteArray bytes = Platform::ChangeLogFile::encode(line);
        if (m_file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the peer's change log");
    }

    void close()
    {
        if (!m_file.flush())
            throw std::runtime_error("cannot write the peer's change log");
        m_file.close();
    }

private:
    QFile m_file;
    qint64 m_seq = 0;
};

} // namespace

QString origin()
{
    return QStringLiteral("0B5E7A51-9C2D-4E6F-8A1B-3C4D5E6F7A8B");
}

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
    for (int round = 1; round <= editRounds; ++round) {
        for (int number = 0; number < todayCount; ++number) {
            const TodoModel model = BenchmarkTodos::today(number);
            const QString title = round == editRounds ? model.todo : model.todo + QStringLiteral(" (edit %1)").arg(round);
            log.save(model, QStringLiteral("update"),
                     {{QStringLiteral("todo"), title}, {QStringLiteral("completed"), round % 2 == 1}});
        }
    }
    log.close();
}

} // namespace PeerChangeLog
