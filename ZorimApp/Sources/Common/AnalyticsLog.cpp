/*
 * Both log functions build one text and pass it to Platform::Analytics under an event name made
 * from the category. Only errors carry their context and code, and only errors are shortened.
 */
#include "AnalyticsLog.h"

#include "Analytics.h"

#include <QTextBoundaryFinder>

QString AnalyticsLog::rawValue(LogCategory category)
{
    return category == LogCategory::info ? QStringLiteral("info") : QStringLiteral("error");
}

QString AnalyticsLog::analyticsCategory(LogCategory category)
{
    return (QStringLiteral("ZORIM_") + rawValue(category)).toUpper();
}

void AnalyticsLog::info(Logger::AnalyticsLogType type, const QString&, const LogMessage& value)
{
    Platform::Analytics::logEvent(analyticsCategory(LogCategory::info), {{Logger::analyticsKey(type), value.text()}});
}

void AnalyticsLog::error(Logger::AnalyticsLogType type, const QString& in, const LogMessage& value)
{
    QString text = in + QStringLiteral(" -> ");
    if (const auto code = value.errorCode())
        text += QStringLiteral("[code: %1] ").arg(*code);
    text += value.text();
    // The dots are added whether or not the text was cut.
    Platform::Analytics::logEvent(analyticsCategory(LogCategory::error),
                                  {{Logger::analyticsKey(type), substring(text, 90) + QStringLiteral("...")}});
}

QString AnalyticsLog::substring(const QString& text, qsizetype n)
{
    if (n < 0)
        return QString();
    // Counting graphemes instead of UTF-16 units keeps a cut from splitting an emoji or accented
    // letter. With n = 2, "abcd" becomes "abc", while "ab" runs out of boundaries and returns
    // whole.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype characters = 0;
    while (graphemes.toNextBoundary() != -1) {
        if (++characters == n + 1)
            return text.left(graphemes.position());
    }
    return text;
}
