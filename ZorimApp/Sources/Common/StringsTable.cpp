/*
 * Turns the bytes of a localisation table into a hash of keys and texts. load() reads the file
 * under a size cap and hands its bytes to parse(), which picks the text encoding, decodes the
 * whole text and runs a Parser over it once. The Parser moves a single position forward through
 * the text, and a refusal in one of its steps ends the parse with nullopt. An empty file, or one
 * with only comments, is valid and gives an empty table.
 */
#include "StringsTable.h"

#include <QFile>
#include <QStringDecoder>

namespace StringsTable {

namespace {

constexpr qint64 maximumFileSize = 4 * 1024 * 1024;

class Parser
{
public:
    explicit Parser(const QString& text)
        : m_text(text)
    {
    }

    // skipSpaceAndComments() returns false both at a proper end and in an open comment. Between
    // entries the loop stops on either, and m_failed tells them apart afterwards; inside an entry
    // both mean that the entry is cut short.
    std::optional<QHash<QString, QString>> entries()
    {
        QHash<QString, QString> table;
        while (skipSpaceAndComments()) {
            const auto key = quoted();
            if (!key || !skipSpaceAndComments() || !consume(QLatin1Char('=')) || !skipSpaceAndComments())
                return std::nullopt;
            const auto value = quoted();
            if (!value || !skipSpaceAndComments() || !consume(QLatin1Char(';')))
                return std::nullopt;
            // A key that occurs twice keeps its last value, since insert() replaces.
            table.insert(*key, *value);
        }
        if (m_failed)
            return std::nullopt;
        return table;
    }

private:
    bool atEnd() const { return m_position >= m_text.size(); }
    QChar peek(qsizetype offset = 0) const
    {
        // Past the end this gives a null character, so callers may look one ahead without checking
        // the length.
        return m_position + offset < m_text.size() ? m_text.at(m_position + offset) : QChar();
    }

    bool consume(QChar expected)
    {
        if (peek() != expected)
            return false;
        ++m_position;
        return true;
    }

    // False at the end of the text, or on an unterminated comment.
    bool skipSpaceAndComments()
    {
        while (!atEnd()) {
            if (peek().isSpace()) {
                ++m_position;
            } else if (peek() == QLatin1Char('/') && peek(1) == QLatin1Char('*')) {
                const qsizetype end = m_text.indexOf(QLatin1String("*/"), m_position + 2);
                if (end < 0) {
                    m_failed = true;
                    return false;
                }
                m_position = end + 2;
            } else if (peek() == QLatin1Char('/') && peek(1) == QLatin1Char('/')) {
                const qsizetype end = m_text.indexOf(QLatin1Char('\n'), m_position);
                // A line comment on the last line needs no newline after it.
                m_position = end < 0 ? m_text.size() : end + 1;
            } else {
                return true;
            }
        }
        return false;
    }

    // Reads one quoted string with its escapes resolved and leaves the position just behind the
    // closing quote. Line breaks inside the quotes are kept as they are; a missing opening or
    // closing quote gives nullopt.
    std::optional<QString> quoted()
    {
        if (!consume(QLatin1Char('"')))
            return std::nullopt;
        QString result;
        while (!atEnd()) {
            const QChar c = m_text.at(m_position++);
            if (c == QLatin1Char('"'))
                return result;
            if (c != QLatin1Char('\\')) {
                result.append(c);
                continue;
            }
            if (atEnd())
                return std::nullopt;
            const QChar escaped = m_text.at(m_position++);
            switch (escaped.unicode()) {
            case 'n':
                result.append(QLatin1Char('\n'));
                break;
            case 't':
                result.append(QLatin1Char('\t'));
                break;
            case 'r':
                result.append(QLatin1Char('\r'));
                break;
            case 'U':
            case 'u': {
                bool ok = false;
                // mid() returns fewer characters near the end of the text and toUShort() would
                // accept them, so the length is checked as well. Each escape yields one UTF-16
                // unit: \U00e9 gives é, and a character above U+FFFF takes two escapes, one for
                // each surrogate.
                const ushort unit = m_text.mid(m_position, 4).toUShort(&ok, 16);
                if (!ok || m_text.mid(m_position, 4).size() != 4)
                    return std::nullopt;
                result.append(QChar(unit));
                m_position += 4;
                break;
            }
            default:
                // \" \\ and any other escaped character stand for themselves.
                result.append(escaped);
            }
        }
        return std::nullopt;
    }

    const QString m_text;
    qsizetype m_position = 0;
    bool m_failed = false;
};

} // namespace

std::optional<QHash<QString, QString>> parse(const QByteArray& contents)
{
    // Without a byte-order mark the text is taken as UTF-8.
    const auto encoding = QStringConverter::encodingForData(contents).value_or(QStringConverter::Utf8);
    // The decoder drops a leading byte-order mark.
    QStringDecoder decoder(encoding);
    // Storing the result as a QString runs the conversion, so hasError() below already knows of
    // bytes that do not decode.
    const QString text = decoder.decode(contents);
    if (decoder.hasError())
        return std::nullopt;
    return Parser(text).entries();
}

std::optional<QHash<QString, QString>> load(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximumFileSize)
        return std::nullopt;
    // The read has the same cap as the size check, so a file that grows in between still cannot
    // exceed it.
    return parse(file.read(maximumFileSize));
}

} // namespace StringsTable
