/*
 * Copies the text one grapheme at a time and puts a joiner between two neighbours when neither is
 * a space.
 */
#include "WordJoining.h"

#include <QTextBoundaryFinder>

namespace {

bool isSpace(QStringView grapheme)
{
    return !grapheme.isEmpty() && grapheme.front().isSpace();
}

} // namespace

QString joinLettersOfWords(const QString& text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    QString result;
    QStringView previous;
    qsizetype start = 0;
    // Stepping by grapheme keeps surrogate pairs and combining marks whole. In "ab c" only a and b
    // get a joiner between them.
    for (qsizetype end = graphemes.toNextBoundary(); end != -1; end = graphemes.toNextBoundary()) {
        const QStringView grapheme = QStringView(text).mid(start, end - start);
        if (!previous.isEmpty() && !isSpace(previous) && !isSpace(grapheme))
            result += QChar(0x2060);
        result += grapheme;
        previous = grapheme;
        start = end;
    }
    return result;
}
