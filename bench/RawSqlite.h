#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// The least wrapping of the SQLite C API the raw workload needs: every failure throws
// std::runtime_error with SQLite's message.
class RawConnection
{
public:
    RawConnection(const QString& path, int openFlags);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    sqlite3* handle() const { return m_db; }
    void exec(const char* sql);
    // The first column of the first row.
    qint64 number(const char* sql);
    [[noreturn]] void fail() const;

private:
    sqlite3* m_db = nullptr;
};

// One statement, prepared once and reused.
class RawStatement
{
public:
    RawStatement(RawConnection& connection, const char* sql);
    ~RawStatement();
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    void bind(int index, qint64 value);
    void bind(int index, const QByteArray& utf8Text);
    void bind(int index, std::nullopt_t);
    void bindBlob(int index, const QByteArray& data);
    // True while there is a row; resets the statement when done.
    bool step();
    // Runs a statement that returns no rows.
    void run();

    qint64 integer(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;
    bool isNull(int column) const;

private:
    RawConnection& m_connection;
    sqlite3_stmt* m_statement = nullptr;
};
