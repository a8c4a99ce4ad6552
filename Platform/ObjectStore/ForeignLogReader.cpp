#include "ForeignLogReader.h"
#include "AttributeValues.h"
#include "ChangeLogFile.h"
#include "ChangeLogRecords.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <memory>
#include <system_error>

namespace Platform {

namespace {

using namespace ChangeLogRecords;
using AttributeValues::uuidText;

Q_LOGGING_CATEGORY(lcReader, "zorim.objectstore.mirror")

// Far beyond any clock: damaged, and it would leave no room for stamps after it.
constexpr qint64 stampBound = qint64(1) << 62;

std::optional<qint64> stampFromJson(const QJsonValue& json)
{
    bool isNumber = false;
    const qint64 stamp = json.toString().toLongLong(&isNumber);
    if (!isNumber || stamp < 0 || stamp >= stampBound)
        return std::nullopt;
    return stamp;
}

// A change record's change, or none when it does not fit the model (damaged or foreign
// input). An insert carries every attribute, an update those it wrote; the earlier form
// carried every attribute with both and is taken as inserts. A change is the log's origin's
// unless it names another; one of a state line carries its attributes' own stamps, later
// ones included. The values of attributes the model does not know, which a newer version
// wrote, are added to kept.
std::optional<LogChange> changeFromJson(const ManagedObjectModel& model, const QJsonObject& json,
                                        const QString& logOrigin, bool hybrid, bool state,
                                        QList<KeptValues::Value>* kept)
{
    const auto entity = model.entity(json.value(QLatin1String("entity")).toString());
    const QUuid id = QUuid::fromString(json.value(QLatin1String("id")).toString());
    auto stamp = stampFromJson(json.value(QLatin1String("stamp")));
    const QString type = json.value(QLatin1String("type")).toString();
    if (!entity || id.isNull() || !stamp || (!hybrid && *stamp >= stampBound >> HybridClock::counterBits))
        return std::nullopt;
    const QString origin = json.value(QLatin1String("origin")).toString(logOrigin);
    if (origin.isEmpty())
        return std::nullopt;
    LogChange result{{{entity->name(), id}, PersistentHistoryChangeType::Delete, {}, 0},
                     {hybrid ? *stamp : HybridClock::fromMilliseconds(*stamp), origin},
                     {}};
    if (type == QLatin1String("delete")) {
        const auto& shared = model.sharedIdentity();
        const AttributeDescription* attribute = shared ? entity->attribute(*shared) : nullptr;
        if (const QJsonValue identity = json.value(QLatin1String("identity")); attribute && !identity.isUndefined()) {
            const auto read = AttributeValues::fromJson(attribute->type, identity);
            if (!read)
                return std::nullopt;
            result.change.identity = *read;
        }
        return result;
    }
    if (type == QLatin1String("insert") || !hybrid)
        result.change.type = PersistentHistoryChangeType::Insert;
    else if (type == QLatin1String("update"))
        result.change.type = PersistentHistoryChangeType::Update;
    else
        return std::nullopt;
    const QJsonObject values = json.value(QLatin1String("values")).toObject();
    // A peer's value is held to the bounds this store's writers keep.
    const auto take = [&](const AttributeDescription& attribute, const QJsonValue& value) {
        const auto read = AttributeValues::fromJson(attribute.type, value);
        if (!read || !AttributeValues::withinBounds(attribute, *read)) {
            qCWarning(lcReader).noquote() << "Passing over a change of" << entity->name() << uuidText(id) << "from"
                                          << origin << "whose" << attribute.name << "does not fit the model";
            return false;
        }
        result.change.values.insert(attribute.name, *read);
        return true;
    };
    QStringList unknown;
    if (result.change.type == PersistentHistoryChangeType::Update) {
        // Its few values looked up by theirs, not each of the entity's in the record.
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            const AttributeDescription* attribute = entity->attribute(it.key());
            if (!attribute)
                unknown.append(it.key());
            else if (!take(*attribute, it.value()))
                return std::nullopt;
        }
    } else {
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            if (!entity->attribute(it.key()))
                unknown.append(it.key());
        }
        for (const AttributeDescription& attribute : entity->attributes()) {
            const QJsonValue value = values.value(attribute.name);
            // An attribute added to the model since the line was written: as a store made then.
            if (value.isUndefined() && attribute.optional) {
                result.change.values.insert(attribute.name, QVariant());
                continue;
            }
            if (!take(attribute, value))
                return std::nullopt;
        }
    }
    // The stamps of what a move copied, no later than the move itself.
    const QJsonObject carried = json.value(QLatin1String("carried")).toObject();
    QHash<QString, Stamp> unknownStamps;
    for (auto it = carried.constBegin(); it != carried.constEnd(); ++it) {
        const QJsonObject field = it.value().toObject();
        const auto fieldStamp = stampFromJson(field.value(QLatin1String("stamp")));
        const QString fieldOrigin = field.value(QLatin1String("origin")).toString();
        if (!fieldStamp || (!state && *fieldStamp > result.stamp.first) || fieldOrigin.isEmpty())
            return std::nullopt;
        (entity->attribute(it.key()) ? result.carried : unknownStamps).insert(it.key(), {*fieldStamp, fieldOrigin});
    }
    for (const QString& name : std::as_const(unknown))
        kept->append({name, values.value(name), unknownStamps.value(name, result.stamp)});
    return result;
}

// How many pieces are read ahead, each on a thread of its own, leaving one of the machine's
// cores to the thread that merges them.
int piecesAhead()
{
    return qBound(1, QThread::idealThreadCount() - 1, 7);
}

// Adds a line's changes to the piece, unless its checksum or its JSON fails or another
// origin wrote it.
void takeLine(const ManagedObjectModel& model, QByteArrayView text, qint64 end, const QString& origin,
              const QString& reader, TakenPiece* piece)
{
    const std::optional<QJsonObject> record = ChangeLogFile::decode(text);
    if (!record || record->value(QLatin1String("origin")).toString() != origin)
        return;
    TakenLine line;
    line.end = end;
    line.acknowledged = numberIn(record->value(importedKey).toObject(), reader);
    // A state line counts for a reader that had not read the log it replaced to its end.
    line.state = record->contains(throughKey);
    line.number = numberIn(*record, line.state ? throughKey : QStringLiteral("seq"));
    line.renumberedIn = record->value(renumberedInKey).toString();
    line.firstChange = piece->changes.size();
    // Without the field, the earlier form, which every version reads.
    const QJsonValue stamps = record->value(stampsKey);
    const bool hybrid = stamps == hybridStamps;
    if (!stamps.isUndefined() && !hybrid) {
        line.unreadable = true;
        piece->lines.append(line);
        return;
    }
    const QJsonArray changes = record->value(QLatin1String("changes")).toArray();
    line.firstKept = piece->kept.size();
    QList<KeptValues::Value> kept;
    for (const QJsonValue& value : changes) {
        if (const auto incoming = changeFromJson(model, value.toObject(), origin, hybrid, line.state, &kept)) {
            const qsizetype from = piece->packed.size();
            PackedChange::pack(*model.entity(incoming->change.id.entityName), *incoming, origin, &piece->packed);
            piece->changes.append({incoming->change.id, from, piece->packed.size() - from});
            for (KeptValues::Value& unknown : kept)
                piece->kept.append({incoming->change.id, std::move(unknown)});
        }
        kept.clear();
    }
    line.changeCount = piece->changes.size() - line.firstChange;
    line.keptCount = piece->kept.size() - line.firstKept;
    // The deletes of a save last: a move's insert then finds the object it moves where it
    // was, with the edits made there that the move did not see.
    const auto lineChanges = piece->changes.begin() + line.firstChange;
    std::stable_partition(lineChanges, lineChanges + line.changeCount, [&](const TakenChange& change) {
        return PackedChange::typeOf(piece->bytesOf(change)) != PersistentHistoryChangeType::Delete;
    });
    piece->lines.append(line);
}

TakenPiece takePiece(const ManagedObjectModel& model, const ChangeLogFile::Lines& read, const QString& origin,
                     const QString& reader)
{
    TakenPiece piece{{}, {}, {}, {}, read.end, read.first.value(generationKey).toString()};
    for (qsizetype i = 0; i < read.lines.size(); ++i)
        takeLine(model, read.line(i), read.lines.at(i).end, origin, reader, &piece);
    return piece;
}

} // namespace

ForeignLogReader::ForeignLogReader(const ManagedObjectModel& model, QString path, QString origin, QString reader,
                                   qint64 budget)
    : m_model(model)
    , m_path(std::move(path))
    , m_origin(std::move(origin))
    , m_reader(std::move(reader))
    , m_budget(budget)
{
}

// A piece still read ahead finishes before the model and the texts it uses go.
ForeignLogReader::~ForeignLogReader() = default;

TakenPiece ForeignLogReader::piece(qint64 offset)
{
    // What was read ahead from elsewhere is of no use (the log was written anew meanwhile).
    if (m_ahead.empty() || m_ahead.front().offset != offset) {
        m_ahead.clear();
        m_readTo = offset;
    }
    readAhead();
    TakenPiece piece = m_ahead.front().piece.get();
    m_ahead.pop_front();
    readAhead();
    return piece;
}

void ForeignLogReader::readAhead()
{
    while (m_ahead.size() < size_t(piecesAhead()) && (m_ahead.empty() || m_ahead.back().offset != m_readTo)) {
        const qint64 from = m_readTo;
        // Where the piece ends is found from a few of its bytes, and its lines are read on its
        // own thread; only where that does not tell, as near the log's end, are they read here.
        std::shared_ptr<const ChangeLogFile::Lines> read;
        if (const auto end = ChangeLogFile::linesEnd(m_path, from, m_budget)) {
            m_readTo = *end;
        } else {
            read = std::make_shared<const ChangeLogFile::Lines>(ChangeLogFile::readLines(m_path, from, m_budget));
            m_readTo = read->end;
        }
        // Should the log change meanwhile, the piece ends elsewhere, and the pieces after it
        // are read again from there (see piece).
        const auto take = [this, read, from] {
            if (read)
                return takePiece(m_model, *read, m_origin, m_reader);
            return takePiece(m_model, ChangeLogFile::readLines(m_path, from, m_budget), m_origin, m_reader);
        };
        std::future<TakenPiece> piece;
        // A piece without lines (the log's end, mostly) needs no thread; without a thread to
        // spare, a piece is taken on this one when asked for.
        if (!read || !read->lines.isEmpty()) {
            try {
                piece = std::async(std::launch::async, take);
            } catch (const std::system_error& error) {
                qCWarning(lcReader) << "Reading a change log on this thread, none other started:" << error.what();
            }
        }
        if (!piece.valid())
            piece = std::async(std::launch::deferred, take);
        m_ahead.push_back({from, std::move(piece)});
    }
}

} // namespace Platform
