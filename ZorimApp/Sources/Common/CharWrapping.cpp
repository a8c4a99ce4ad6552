/*
 * Walks the text by grapheme and copies each piece, so "abc" gains two separators and empty text
 * stays empty.
 */
#include "CharWrapping.h"

#include <QTextBoundaryFinder>

QString forceCharWrapping(const QString& text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    QString result;
    // Each piece has at least one UTF-16 unit, so doubling the size suffices.
    result.reserve(2 * text.size());
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end != -1; end = graphemes.toNextBoundary()) {
        if (start > 0)
            result += QChar(0x200B);
        result += QStringView(text).mid(start, end - start);
        start = end;
    }
    return result;
}
