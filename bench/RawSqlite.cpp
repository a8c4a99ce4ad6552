#include "RawSqlite.h"

#include <sqlite3.h>
#include <stdexcept>

RawConnection::RawConnection(const QString& path, int openFlags)
{
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, openFlags, nullptr) != SQLITE_OK)
        fail();
}

RawConnection::~RawConnection()
{
    sqlite3_close_v2(m_db);
}

void RawConnection::exec(const char* sql)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail();
}

qint64 RawConnection::number(const char* sql)
{
    RawStatement statement(*this, sql);
    const qint64 value = statement.step() ? statement.integer(0) : 0;
    while (statement.step()) { }
    return value;
}

void RawConnection::fail() const
{
    throw std::runtime_error(m_db ? sqlite3_errmsg(m_db) : "SQLite is out of memory");
}

RawStatement::RawStatement(RawConnection& connection, const char* sql)
    : m_connection(connection)
{
    if (sqlite3_prepare_v3(connection.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr) != SQLITE_OK)
        connection.fail();
}

RawStatement::~RawStatement()
{
    sqlite3_finalize(m_statement);
}

void RawStatement::bind(int index, qint64 value)
{
    if (sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK)
        m_connection.fail();
}

void RawStatement::bind(int index, const QByteArray& utf8Text)
{
    if (sqlite3_bind_text(m_statement, index, utf8Text.constData(), int(utf8Text.size()), SQLITE_TRANSIENT)
        != SQLITE_OK)
        m_connection.fail();
}

void RawStatement::bind(int index, std::nullopt_t)
{
    if (sqlite3_bind_null(m_statement, index) != SQLITE_OK)
        m_connection.fail();
}

void RawStatement::bindBlob(int index, const QByteArray& data)
{
    if (sqlite3_bind_blob(m_statement, index, data.constData(), int(data.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        m_connection.fail();
}

bool RawStatement::step()
{
    switch (sqlite3_step(m_statement)) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        sqlite3_reset(m_statement);
        return false;
    default:
        sqlite3_reset(m_statement);
        m_connection.fail();
    }
}

void RawStatement::run()
{
    while (step()) { }
}

qint64 RawStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QString RawStatement::text(int column) const
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column)),
                             sqlite3_column_bytes(m_statement, column));
}

QByteArray RawStatement::blob(int column) const
{
    return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_statement, column)),
                      sqlite3_column_bytes(m_statement, column));
}

bool RawStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}
