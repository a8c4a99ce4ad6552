/*
 * Turns a change into a compact run of bytes and back, and merges two such runs without unpacking
 * them. Writer and Reader hold the format: pack and unpack use them for a whole change, while
 * identity, value and merge go through readHeader and readEntry, which step over the contents and
 * hand out views of them. Entries lie sorted by attribute place, and both value and merge rely on
 * that. Packing, unpacking and merging a change need the same log origin, since the bytes leave
 * its text out.
 */
#include "PackedChange.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QUuid>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>

namespace Platform {

// The bytes: the change's type (u8), its stamp (i64) and origin, its shared identity (a
// value), the number of entries (u16), then one entry an attribute in the entity's order:
// its place (u16), flags (u8), its own stamp and origin when it has one, its value when it
// has one. An origin is a u32, 0 for the log's own, otherwise one more than the number of
// UTF-16 units that follow. A value is a tag (u8) and what that tag says.
namespace {

// The bytes hold the enumerator's number, so reordering the tags changes the format. A new tag
// needs its case in both Reader::value and Reader::skipValue, or whatever follows it is read from
// the wrong place.
enum class Tag : quint8 {
    None,
    Bool,
    Integer,
    Double,
    String,
    Latin1,
    NullString,
    Date,
    Uuid,
    Bytes,
    NullBytes,
    Other
};
// Combined as bits: 3 is a value with its own stamp, 1 a value under the change's stamp, 2 a stamp
// carried without a value.
enum EntryFlag : quint8 { HasValue = 1, OwnStamp = 2 };

// Writes on the stack, so that a change gets one allocation of its exact size.
class Writer
{
public:
    QVarLengthArray<char, 1024> bytes;

    // Copies the value in the machine's own byte order. The argument's type sets how many bytes
    // are written, hence the explicit casts at the calls: Reader must get exactly the same type.
    template<typename T>
    void put(T value)
    {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void putRaw(QByteArrayView raw) { bytes.append(raw.data(), raw.size()); }
    void putUnits(const QString& text)
    {
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
    }
    void putOrigin(const QString& origin, const QString& logOrigin)
    {
        if (origin == logOrigin) {
            put(quint32(0));
            return;
        }
        // The added one keeps 0 free for the log's own origin: "abc" is written as 4 and then
        // three UTF-16 units, 10 bytes in all.
        put(quint32(origin.size() + 1));
        putUnits(origin);
    }
    void putValue(const QVariant& value)
    {
        if (!value.isValid()) {
            put(Tag::None);
            return;
        }
        // A typed null, such as a null LongLong, is sent to the default branch and streamed with
        // its type; under the Integer tag it would come back as 0.
        switch (value.isNull() ? QMetaType::UnknownType : value.typeId()) {
        case QMetaType::Bool:
            put(Tag::Bool);
            put(quint8(value.toBool()));
            return;
        case QMetaType::LongLong:
            put(Tag::Integer);
            put(value.toLongLong());
            return;
        case QMetaType::Double:
            put(Tag::Double);
            put(value.toDouble());
            return;
        case QMetaType::QString: {
            const QString text = value.toString();
            // A null string has a tag of its own, so that it does not come back as an empty one.
            if (text.isNull()) {
                put(Tag::NullString);
                return;
            }
            // Most texts take one byte a character.
            if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; })) {
                // One character decides for the whole text: "é" (0xE9) still fits here, while a
                // single "€" (0x20AC) makes every unit take two bytes.
                put(Tag::Latin1);
                put(quint32(text.size()));
                for (const QChar c : text)
                    bytes.append(char(c.unicode()));
                return;
            }
            put(Tag::String);
            put(quint32(text.size()));
            putUnits(text);
            return;
        }
        case QMetaType::QDateTime: {
            const QDateTime date = value.toDateTime();
            // Milliseconds since the epoch keep neither an invalid date nor a zone, so such dates
            // leave the switch and are streamed.
            if (!date.isValid() || date.timeSpec() != Qt::UTC)
                break;
            put(Tag::Date);
            put(date.toMSecsSinceEpoch());
            return;
        }
        case QMetaType::QUuid:
            put(Tag::Uuid);
            putRaw(value.toUuid().toRfc4122());
            return;
        case QMetaType::QByteArray: {
            const QByteArray data = value.toByteArray();
            if (data.isNull()) {
                put(Tag::NullBytes);
                return;
            }
            put(Tag::Bytes);
            put(quint32(data.size()));
            putRaw(data);
            return;
        }
        default:
            break;
        }
        // Anything else, as Qt streams it: kept whole, if not small.
        QByteArray streamed;
        QDataStream stream(&streamed, QIODevice::WriteOnly);
        stream << value;
        put(Tag::Other);
        put(quint32(streamed.size()));
        putRaw(streamed);
    }
};

// Steps through bytes that Writer made, in the order they were written. It owns nothing: the bytes
// must outlive both the reader and the views that raw and since return.
class Reader
{
public:
    explicit Reader(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }

    qsizetype at() const { return m_at; }
    bool atEnd() const { return m_at >= m_bytes.size(); }
    QByteArrayView since(qsizetype from) const { return m_bytes.sliced(from, m_at - from); }

    template<typename T>
    T get()
    {
        // Values follow one another without padding and may be unaligned, so they are copied out
        // and not read through a cast pointer.
        T value;
        std::memcpy(&value, m_bytes.data() + m_at, sizeof value);
        m_at += sizeof value;
        return value;
    }
    QByteArrayView raw(qsizetype size)
    {
        const QByteArrayView taken = m_bytes.sliced(m_at, size);
        m_at += size;
        return taken;
    }
    QString units(quint32 count)
    {
        // Gives an empty string that is not null, as a null one has its own tag.
        if (count == 0)
            return QStringLiteral("");
        QString text(qsizetype(count), Qt::Uninitialized);
        std::memcpy(text.data(), raw(qsizetype(count) * qsizetype(sizeof(char16_t))).data(), count * sizeof(char16_t));
        return text;
    }
    // The origin's text; empty for the log's own.
    QString origin()
    {
        const quint32 size = get<quint32>();
        return size == 0 ? QString() : units(size - 1);
    }
    void skipOrigin()
    {
        // Moves past the same bytes as origin does, without making a string: a size of 4 skips
        // three units, 6 bytes.
        const quint32 size = get<quint32>();
        if (size != 0)
            m_at += qsizetype(size - 1) * qsizetype(sizeof(char16_t));
    }
    QVariant value()
    {
        switch (get<Tag>()) {
        case Tag::None:
            return {};
        case Tag::Bool:
            return bool(get<quint8>());
        case Tag::Integer:
            return get<qint64>();
        case Tag::Double:
            return get<double>();
        case Tag::String:
            return units(get<quint32>());
        case Tag::Latin1: {
            const QByteArrayView latin1 = raw(get<quint32>());
            return latin1.isEmpty() ? QStringLiteral("") : QString::fromLatin1(latin1);
        }
        case Tag::NullString:
            return QString();
        case Tag::Date:
            return QDateTime::fromMSecsSinceEpoch(get<qint64>(), Qt::UTC);
        case Tag::Uuid:
            return QUuid::fromRfc4122(raw(16));
        case Tag::Bytes: {
            const QByteArrayView data = raw(get<quint32>());
            // Copies the bytes, so the value does not depend on the reader's buffer.
            return QByteArray(data.data(), data.size());
        }
        case Tag::NullBytes:
            return QByteArray();
        case Tag::Other: {
            const QByteArray streamed = raw(get<quint32>()).toByteArray();
            QDataStream stream(streamed);
            QVariant value;
            stream >> value;
            return value;
        }
        }
        return {};
    }
    // Must move exactly as far as value does for each tag, since the identity and entry views are
    // cut at the place where it stops.
    void skipValue()
    {
        switch (get<Tag>()) {
        case Tag::None:
        case Tag::NullString:
        case Tag::NullBytes:
            return;
        case Tag::Bool:
            m_at += 1;
            return;
        case Tag::Integer:
        case Tag::Double:
        case Tag::Date:
            m_at += 8;
            return;
        case Tag::Uuid:
            m_at += 16;
            return;
        case Tag::String:
            // The right side is evaluated first, so get has already stepped past the length when
            // the text's size is added: a text of three units moves the reader by 4 and then 6
            // bytes.
            m_at += qsizetype(get<quint32>()) * qsizetype(sizeof(char16_t));
            return;
        case Tag::Latin1:
        case Tag::Bytes:
        case Tag::Other:
            m_at += get<quint32>();
            return;
        }
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

// An empty origin stands for the log's own, whose text has to come from the caller.
QString originText(const QString& read, const QString& logOrigin)
{
    return read.isEmpty() ? logOrigin : read;
}

// A stamp as the bytes hold it: its origin still packed, unpacked only to break a tie.
struct PackedStamp
{
    qint64 number = 0;
    QByteArrayView origin; // packed, as Reader::origin reads it

    // Comparing the packed origins is enough when both were packed against the same log origin, as
    // equal texts then have equal bytes.
    bool operator==(const PackedStamp& other) const { return number == other.number && origin == other.origin; }
    bool isAfter(const PackedStamp& other, const QString& logOrigin) const
    {
        // The larger number wins; on equal numbers the greater origin text does, so (7, "b") is
        // after (7, "a"). A stamp is never after its equal.
        if (number != other.number)
            return number > other.number;
        return originText(Reader(origin).origin(), logOrigin) > originText(Reader(other.origin).origin(), logOrigin);
    }
};

PackedStamp readStamp(Reader& reader)
{
    PackedStamp stamp;
    stamp.number = reader.get<qint64>();
    const qsizetype from = reader.at();
    reader.skipOrigin();
    // The view takes in the origin's length as well, so it can be written out again unchanged.
    stamp.origin = reader.since(from);
    return stamp;
}

struct Header
{
    PersistentHistoryChangeType type = PersistentHistoryChangeType::Insert;
    PackedStamp stamp;
    QByteArrayView identity; // packed
    quint16 entries = 0;
};

// Leaves the reader at the first entry, ready for as many readEntry calls as entries says.
Header readHeader(Reader& reader)
{
    Header header;
    header.type = PersistentHistoryChangeType(reader.get<quint8>());
    header.stamp = readStamp(reader);
    const qsizetype from = reader.at();
    reader.skipValue();
    header.identity = reader.since(from);
    header.entries = reader.get<quint16>();
    return header;
}

struct Entry
{
    quint16 attribute = 0;
    quint8 flags = 0;
    PackedStamp ownStamp;
    QByteArrayView value; // packed, when it has one
    // The entry from its place to the end of its value, which merge copies in one piece when
    // nothing in it changes.
    QByteArrayView whole;
};

Entry readEntry(Reader& reader)
{
    Entry entry;
    const qsizetype from = reader.at();
    entry.attribute = reader.get<quint16>();
    entry.flags = reader.get<quint8>();
    if (entry.flags & OwnStamp)
        entry.ownStamp = readStamp(reader);
    if (entry.flags & HasValue) {
        const qsizetype valueFrom = reader.at();
        reader.skipValue();
        entry.value = reader.since(valueFrom);
    }
    entry.whole = reader.since(from);
    return entry;
}

void putEntry(Writer& writer, quint16 attribute, const PackedStamp& stamp, const PackedStamp& changeStamp,
              QByteArrayView value)
{
    // The stamp is written only where it differs from that of the change receiving the entry;
    // without the flag, readers take the change's stamp.
    const bool own = !(stamp == changeStamp);
    writer.put(attribute);
    writer.put(quint8(HasValue | (own ? OwnStamp : 0)));
    if (own) {
        writer.put(stamp.number);
        writer.putRaw(stamp.origin);
    }
    writer.putRaw(value);
}

} // namespace

void PackedChange::pack(const EntityDescription& entity, const LogChange& change, const QString& logOrigin,
                        QByteArray* to)
{
    // One entry to write. Either pointer may be null, but not both, and they point into the change
    // being packed.
    struct Item
    {
        qsizetype attribute;
        const QVariant* value;
        const Stamp* stamp;
    };
    QList<Item> items;
    items.reserve(change.change.values.size() + change.carried.size());
    for (auto it = change.change.values.cbegin(); it != change.change.values.cend(); ++it)
        items.append({entity.declaredIndex(it.key()), &it.value(), nullptr});
    for (auto it = change.carried.cbegin(); it != change.carried.cend(); ++it) {
        const qsizetype attribute = entity.declaredIndex(it.key());
        // An attribute with both a value and a carried stamp must become one entry, so the stamp
        // joins the item its value made. A stamp without a value gets an item of its own.
        const auto item =
            std::find_if(items.begin(), items.end(), [&](const Item& i) { return i.attribute == attribute; });
        if (item != items.end())
            item->stamp = &it.value();
        else
            items.append({attribute, nullptr, &it.value()});
    }
    // The values and stamps come from separate containers, so the items are put in the entity's
    // order here, which lookups and merging need.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.attribute < b.attribute; });

    Writer writer;
    writer.put(quint8(change.change.type));
    writer.put(change.stamp.first);
    writer.putOrigin(change.stamp.second, logOrigin);
    writer.putValue(change.change.identity);
    writer.put(quint16(items.size()));
    for (const Item& item : std::as_const(items)) {
        writer.put(quint16(item.attribute));
        writer.put(quint8((item.value ? HasValue : 0) | (item.stamp ? OwnStamp : 0)));
        if (item.stamp) {
            writer.put(item.stamp->first);
            writer.putOrigin(item.stamp->second, logOrigin);
        }
        if (item.value)
            writer.putValue(*item.value);
    }
    // Appends without clearing, so several packed changes can lie one after another in the same
    // array.
    to->append(writer.bytes.constData(), writer.bytes.size());
}

LogChange PackedChange::unpack(const EntityDescription& entity, const QString& logOrigin) const
{
    // Reads the fields in the very order pack writes them. Each get moves the reader, so no two
    // reads can change places.
    Reader reader(bytes);
    LogChange change;
    change.change.id = id;
    change.change.type = PersistentHistoryChangeType(reader.get<quint8>());
    change.stamp.first = reader.get<qint64>();
    change.stamp.second = originText(reader.origin(), logOrigin);
    change.change.identity = reader.value();
    const quint16 entries = reader.get<quint16>();
    const QList<AttributeDescription>& attributes = entity.attributes();
    for (quint16 i = 0; i < entries; ++i) {
        // The stored place is an index into the entity's attributes, so the entity must list them
        // in the same order as when the change was packed.
        const QString& name = attributes.at(reader.get<quint16>()).name;
        const quint8 flags = reader.get<quint8>();
        if (flags & OwnStamp) {
            const qint64 number = reader.get<qint64>();
            change.carried.insert(name, {number, originText(reader.origin(), logOrigin)});
        }
        if (flags & HasValue)
            change.change.values.insert(name, reader.value());
    }
    return change;
}

PersistentHistoryChangeType PackedChange::typeOf(QByteArrayView packed)
{
    // The type is the first byte, so it can be told without reading the rest; packed must not be
    // empty.
    return PersistentHistoryChangeType(quint8(packed.front()));
}

std::optional<QByteArrayView> PackedChange::identity() const
{
    Reader reader(bytes);
    const Header header = readHeader(reader);
    if (Reader(header.identity).get<Tag>() == Tag::None)
        return std::nullopt;
    // A view into this change's bytes, tag included; it lasts only until they are replaced, as
    // merge does.
    return header.identity;
}

std::optional<QByteArrayView> PackedChange::value(qsizetype attribute) const
{
    Reader reader(bytes);
    const Header header = readHeader(reader);
    for (quint16 i = 0; i < header.entries; ++i) {
        const Entry entry = readEntry(reader);
        if (entry.attribute == attribute && (entry.flags & HasValue))
            return entry.value;
        // The entries ascend, so the search can end early: looking for 3 among 1, 4 and 6 stops at
        // 4. It also stops at the attribute itself when that has only a stamp.
        if (entry.attribute >= attribute)
            break;
    }
    return std::nullopt;
}

// Walks both sorted entry lists side by side, like the merge step of a merge sort, and writes the
// result to a new buffer. This change's type and stamp stay, so an insert remains an insert after
// any number of updates.
void PackedChange::merge(QByteArrayView update, const QString& logOrigin)
{
    Reader into(bytes);
    Reader from(update);
    const Header intoHeader = readHeader(into);
    const Header fromHeader = readHeader(from);

    Writer writer;
    writer.put(quint8(intoHeader.type));
    writer.put(intoHeader.stamp.number);
    writer.putRaw(intoHeader.stamp.origin);
    writer.putRaw(Reader(fromHeader.identity).get<Tag>() != Tag::None ? fromHeader.identity : intoHeader.identity);
    // The number of entries is known only after the loop, so its place is remembered and filled
    // with 0 for now.
    const qsizetype countAt = writer.bytes.size();
    writer.put(quint16(0));

    quint16 count = 0;
    quint16 intoLeft = intoHeader.entries;
    quint16 fromLeft = fromHeader.entries;
    std::optional<Entry> mine = intoLeft ? std::optional(readEntry(into)) : std::nullopt;
    std::optional<Entry> theirs = fromLeft ? std::optional(readEntry(from)) : std::nullopt;
    // Counts the current entry off before reading the next: with one left, the count drops to 0
    // and mine becomes empty without reading past the end.
    const auto nextMine = [&] { mine = --intoLeft ? std::optional(readEntry(into)) : std::nullopt; };
    const auto nextTheirs = [&] { theirs = --fromLeft ? std::optional(readEntry(from)) : std::nullopt; };
    while (mine || theirs) {
        // Only values of the update count: a stamp it carries without a value changes nothing.
        if (theirs && !(theirs->flags & HasValue)) {
            nextTheirs();
            continue;
        }
        ++count;
        // An attribute that only this change has, or that comes before the update's next one, is
        // copied as it stands.
        if (!theirs || (mine && mine->attribute < theirs->attribute)) {
            writer.putRaw(mine->whole);
            nextMine();
            continue;
        }
        // An entry without its own stamp is as old as the change it came in, so each side falls
        // back to its own header.
        const PackedStamp theirStamp = (theirs->flags & OwnStamp) ? theirs->ownStamp : fromHeader.stamp;
        if (mine && mine->attribute == theirs->attribute) {
            const PackedStamp myStamp = (mine->flags & OwnStamp) ? mine->ownStamp : intoHeader.stamp;
            // With this change stamped 5 and its attribute 2 stamped 9, an update stamped 7 that
            // writes 2 and 3 leaves 2 alone, as 7 is not after 9, and adds 3 with the stamp 7.
            // Equal stamps keep the present value. An entry here without a value gives way
            // whatever its stamp.
            if ((mine->flags & HasValue) && !theirStamp.isAfter(myStamp, logOrigin))
                writer.putRaw(mine->whole);
            else
                putEntry(writer, theirs->attribute, theirStamp, intoHeader.stamp, theirs->value);
            nextMine();
        } else {
            putEntry(writer, theirs->attribute, theirStamp, intoHeader.stamp, theirs->value);
        }
        nextTheirs();
    }
    std::memcpy(writer.bytes.data() + countAt, &count, sizeof count);
    // Replaced only now, because the header and entry views used above point into the old bytes.
    bytes = QByteArray(writer.bytes.constData(), writer.bytes.size());
}

} // namespace Platform
