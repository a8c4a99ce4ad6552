/*
 * Packs the changes of one history transaction into a single run of bytes and unpacks them again.
 * Writer appends records with nothing between them, and read walks them from the start through
 * Reader, so both must keep the same order and width of fields. moveIntoTransactions feeds the
 * rows of Z_CHANGE through the same Writer and then drops that table, so a later call returns at
 * once.
 */
#include "HistoryChanges.h"
#include "ObjectStoreError.h"
#include "Sqlite.h"

#include <QLoggingCategory>
#include <QtEndian>

namespace Platform::HistoryChanges {

namespace {

Q_LOGGING_CATEGORY(lcHistory, "zorim.objectstore.history", QtInfoMsg)

// A change: its type (one byte), the object's UUID (16 bytes), then the entity's name and
// the properties, each as a length of two bytes (little-endian) and UTF-8.
constexpr qsizetype uuidBytes = 16;
constexpr qsizetype longestText = 0xFFFF;

void appendText(QByteArray& bytes, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // The limit counts UTF-8 bytes, not characters; a longer text would wrap its two-byte length
    // and misplace every field after it.
    if (utf8.size() > longestText)
        throw ObjectStoreError(ObjectStoreError::InvalidValue,
                               QStringLiteral("A history change's text is too long (%1 bytes)").arg(utf8.size()));
    const quint16 length = qToLittleEndian(quint16(utf8.size()));
    bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
    bytes.append(utf8);
}

class Reader
{
public:
    explicit Reader(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }
    bool atEnd() const { return m_at == m_bytes.size(); }
    std::optional<QByteArrayView> take(qsizetype count)
    {
        // Compared with what remains, so a short read yields nothing and leaves the position
        // alone.
        if (count > m_bytes.size() - m_at)
            return std::nullopt;
        const QByteArrayView taken = m_bytes.sliced(m_at, count);
        m_at += count;
        return taken;
    }
    std::optional<QString> text()
    {
        const auto length = take(sizeof(quint16));
        if (!length)
            return std::nullopt;
        const auto utf8 = take(qFromLittleEndian<quint16>(length->data()));
        if (!utf8)
            return std::nullopt;
        return QString::fromUtf8(*utf8);
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

} // namespace

// An entity "Note" without properties takes 1 + 16 + 2 + 4 + 2 = 25 bytes.
void Writer::add(const QString& entity, const QUuid& object, PersistentHistoryChangeType type,
                 const QString& properties)
{
    m_bytes.append(char(type));
    m_bytes.append(object.toRfc4122());
    appendText(m_bytes, entity);
    appendText(m_bytes, properties);
}

// Identifiers follow from position: the second change of transaction 3 gets (3 << 32) + 1 =
// 12884901889.
QList<PersistentHistoryChange> read(qint64 transactionNumber, QByteArrayView bytes)
{
    QList<PersistentHistoryChange> changes;
    Reader reader(bytes);
    while (!reader.atEnd()) {
        const auto type = reader.take(1);
        const auto uuid = type ? reader.take(uuidBytes) : std::nullopt;
        const auto entity = uuid ? reader.text() : std::nullopt;
        const auto properties = entity ? reader.text() : std::nullopt;
        // Each field is read only if the one before it was, so missing properties stand for any
        // short field. The type is compared unsigned, so a byte of 0xFF counts as 255 and is
        // refused. Changes read before this point are kept.
        if (!properties || quint8(type->front()) > quint8(PersistentHistoryChangeType::Delete)) {
            qCWarning(lcHistory) << "The history transaction" << transactionNumber << "ends in bytes it cannot read";
            break;
        }
        // Numbered apart from every other transaction's changes.
        changes.append({(transactionNumber << 32) + changes.size(),
                        {*entity, QUuid::fromRfc4122(*uuid)},
                        PersistentHistoryChangeType(type->front()),
                        properties->isEmpty() ? QStringList() : properties->split(QLatin1Char(','))});
    }
    return changes;
}

void moveIntoTransactions(SqliteDatabase& db)
{
    SqliteStatement old(db, QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'Z_CHANGE'"));
    if (!old.step())
        return;
    // Still on its row, the query would count as running, and SQLite refuses to drop a table
    // meanwhile.
    old.reset();
    SqliteStatement rows(db,
                         QStringLiteral("SELECT Z_TRANSACTION, Z_ENTITY, Z_OBJECT, Z_TYPE, Z_PROPERTIES"
                                        " FROM Z_CHANGE ORDER BY Z_TRANSACTION, Z_PK"));
    SqliteStatement write(db, QStringLiteral("UPDATE Z_TRANSACTION SET Z_CHANGES = ? WHERE Z_PK = ?"));
    qint64 transaction = 0;
    Writer changes;
    const auto flush = [&] {
        if (changes.bytes().isEmpty())
            return;
        write.reset();
        write.bindAll({changes.bytes(), transaction});
        write.step();
        changes = {};
    };
    while (rows.step()) {
        // Relies on the rows being sorted by transaction. For rows of 4, 4 and 7, the first flush
        // finds nothing, the one at 7 writes both changes to 4, and the one after the loop writes
        // 7.
        if (rows.columnInt(0) != transaction) {
            flush();
            transaction = rows.columnInt(0);
        }
        changes.add(rows.columnText(1), QUuid::fromString(rows.columnText(2)),
                    PersistentHistoryChangeType(qBound(0, int(rows.columnInt(3)), 2)), rows.columnText(4));
    }
    flush();
    rows.reset();
    db.exec(QStringLiteral("DROP TABLE Z_CHANGE"));
}

} // namespace Platform::HistoryChanges
