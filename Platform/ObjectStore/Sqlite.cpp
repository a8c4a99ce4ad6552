#include "Sqlite.h"
#include "ObjectStoreError.h"

#include <QFile>
#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <utility>

namespace Platform {

namespace {

// Each character's value as a hexadecimal digit; 0x10 for any other character.
constexpr std::array<uchar, 256> hexDigits = [] {
    std::array<uchar, 256> digits{};
    digits.fill(0x10);
    for (int digit = 0; digit < 10; ++digit)
        digits['0' + digit] = uchar(digit);
    for (int digit = 0; digit < 6; ++digit) {
        digits['A' + digit] = uchar(10 + digit);
        digits['a' + digit] = uchar(10 + digit);
    }
    return digits;
}();

// A UUID in the 36-character form the store writes (8-4-4-4-12 hexadecimal digits, of either
// case), read without Qt's general parser, which costs more than the rest of a row; none for
// any other text. Checked once at the end, so that random digits do not mislead the
// processor's branch prediction.
std::optional<QUuid> uuidFromCanonicalText(const char* text, int size)
{
    if (size != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return std::nullopt;
    // Where each byte's two digits start.
    static constexpr int starts[16] = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
    char bytes[16];
    uchar invalid = 0;
    for (int at = 0; at < 16; ++at) {
        const uchar high = hexDigits[uchar(text[starts[at]])];
        const uchar low = hexDigits[uchar(text[starts[at] + 1])];
        invalid |= high | low;
        bytes[at] = char(high << 4 | low);
    }
    if (invalid & 0x10)
        return std::nullopt;
    return QUuid::fromRfc4122(QByteArrayView(bytes, sizeof bytes));
}

} // namespace

SqliteDatabase::SqliteDatabase(const QString& path, int flags)
{
    const int result = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
    if (result != SQLITE_OK) {
        const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
        sqlite3_close(m_db);
        m_db = nullptr;
        throw ObjectStoreError(ObjectStoreError::StoreOpenFailed,
                               QStringLiteral("Cannot open the store at %1: %2").arg(path, message));
    }
    sqlite3_extended_result_codes(m_db, 1);
}

SqliteDatabase::~SqliteDatabase()
{
    m_idle.clear();
    sqlite3_close_v2(m_db);
}

SqliteDatabase::IdleStatement::~IdleStatement()
{
    sqlite3_finalize(statement);
}

sqlite3_stmt* SqliteDatabase::takeStatement(const QString& sql)
{
    if (const std::unique_ptr<IdleStatement> idle{m_idle.take(sql)})
        return std::exchange(idle->statement, nullptr);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        fail(QStringLiteral("Cannot prepare a statement"));
    return statement;
}

void SqliteDatabase::giveBack(const QString& sql, sqlite3_stmt* statement)
{
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // Should the same SQL be idle already (a statement run within another of its SQL), the
    // one given back takes its place.
    m_idle.insert(sql, new IdleStatement{statement});
}

void SqliteDatabase::exec(const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        noteFailure();
        const QString text = QString::fromUtf8(message);
        sqlite3_free(message);
        throw ObjectStoreError(ObjectStoreError::StoreIOFailed, text, ObjectStoreError::storeDomain(),
                               sqlite3_system_errno(m_db));
    }
}

QString SqliteDatabase::errorMessage() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

void SqliteDatabase::noteFailure() const
{
    const int primary = sqlite3_errcode(m_db) & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        m_hasMetDamage = true;
}

void SqliteDatabase::fail(const QString& what) const
{
    noteFailure();
    throw ObjectStoreError(ObjectStoreError::StoreIOFailed, what + QStringLiteral(": ") + errorMessage(),
                           ObjectStoreError::storeDomain(), sqlite3_system_errno(m_db));
}

void SqliteDatabase::copyTo(const QString& destinationPath)
{
    const QString partial = destinationPath + QStringLiteral(".partial");
    QFile::remove(partial);
    {
        SqliteStatement vacuum(*this, QStringLiteral("VACUUM INTO ?"));
        vacuum.bind(1, partial);
        vacuum.step();
    }
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(destinationPath).constData()) != 0) {
        const int renameError = errno;
        QFile::remove(partial);
        throw ObjectStoreError(ObjectStoreError::StoreIOFailed,
                               QStringLiteral("Cannot write the copy at %1").arg(destinationPath),
                               ObjectStoreError::storeDomain(), renameError);
    }
}

SqliteStatement::SqliteStatement(SqliteDatabase& db, const QString& sql)
    : m_db(db)
    , m_sql(sql)
    , m_statement(db.takeStatement(sql))
{
}

SqliteStatement::~SqliteStatement()
{
    if (m_statement)
        m_db.giveBack(m_sql, m_statement);
}

void SqliteStatement::bind(int index, const QVariant& value)
{
    int result = SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        result = sqlite3_bind_null(m_statement, index);
        break;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        result = sqlite3_bind_int64(m_statement, index, value.toLongLong());
        break;
    case QMetaType::Double:
        result = sqlite3_bind_double(m_statement, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray& bytes = m_bound.emplace_back(value.toByteArray());
        result =
            sqlite3_bind_blob64(m_statement, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_STATIC);
        break;
    }
    default: {
        const QByteArray& text = m_bound.emplace_back(value.toString().toUtf8());
        result = sqlite3_bind_text64(m_statement, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_STATIC,
                                     SQLITE_UTF8);
    }
    }
    if (result != SQLITE_OK)
        m_db.fail(QStringLiteral("Cannot bind a value"));
}

void SqliteStatement::bindAll(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
}

bool SqliteStatement::step()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    m_db.fail(QStringLiteral("A statement failed"));
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    m_bound.clear();
}

SqliteStatement::StorageClass SqliteStatement::storageClass(int index) const
{
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_INTEGER:
        return StorageClass::Integer;
    case SQLITE_FLOAT:
        return StorageClass::Real;
    case SQLITE_TEXT:
        return StorageClass::Text;
    case SQLITE_BLOB:
        return StorageClass::Blob;
    default:
        return StorageClass::Null;
    }
}

QVariant SqliteStatement::column(int index) const
{
    switch (storageClass(index)) {
    case StorageClass::Integer:
        return columnInt(index);
    case StorageClass::Real:
        return sqlite3_column_double(m_statement, index);
    case StorageClass::Text:
        return columnText(index);
    case StorageClass::Blob:
        return columnBlob(index);
    case StorageClass::Null:
        break;
    }
    return {};
}

qint64 SqliteStatement::columnInt(int index) const
{
    return sqlite3_column_int64(m_statement, index);
}

QString SqliteStatement::columnText(int index) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
    return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, index));
}

QByteArray SqliteStatement::columnBlob(int index) const
{
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, index));
    return QByteArray(data, sqlite3_column_bytes(m_statement, index));
}

QUuid SqliteStatement::columnUuid(int index) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
    if (!text)
        return QUuid();
    const int size = sqlite3_column_bytes(m_statement, index);
    if (const auto uuid = uuidFromCanonicalText(text, size))
        return *uuid;
    return QUuid::fromString(QLatin1String(text, size));
}

// Both kept prepared, as every save begins and ends one.
SqliteTransaction::SqliteTransaction(SqliteDatabase& db)
    : m_db(db)
{
    SqliteStatement(m_db, QStringLiteral("BEGIN IMMEDIATE")).step();
}

SqliteTransaction::~SqliteTransaction()
{
    if (m_open)
        sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit()
{
    SqliteStatement(m_db, QStringLiteral("COMMIT")).step();
    m_open = false;
}

} // namespace Platform
