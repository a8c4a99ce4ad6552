#include "Localized.h"

#include "AppResources.h"
#include "ContentLanguage.h"
#include "LocalTimeZone.h"
#include "StringsTable.h"

#include <QLocale>
#include <QMutex>
#include <QRegularExpression>
#include <map>

namespace {

using Table = QHash<QString, QString>;

// The table of a language whose folder exists; a missing or unreadable table is
// empty, so its keys show as themselves.
std::optional<Table> readTable(ContentLanguage language)
{
    const QString folder = code(language) + QStringLiteral(".lproj");
    if (!AppResources::path(folder))
        return std::nullopt;
    const auto file = AppResources::path(folder + QStringLiteral("/Localizable.strings"));
    return file ? StringsTable::load(*file).value_or(Table()) : Table();
}

// Each language's table, read at its first lookup and kept while the resource root stays.
std::optional<Table> table(ContentLanguage language)
{
    static QMutex mutex;
    static quint64 revision = 0;
    static std::map<ContentLanguage, std::optional<Table>> tables;
    const quint64 rootRevision = AppResources::rootRevision();
    {
        QMutexLocker lock(&mutex);
        if (revision != rootRevision) {
            tables.clear();
            revision = rootRevision;
        }
        if (const auto found = tables.find(language); found != tables.end())
            return found->second;
    }
    // Read outside the lock; a lookup on another thread meanwhile reads it too, to the same effect.
    std::optional<Table> read = readTable(language);
    QMutexLocker lock(&mutex);
    if (revision == rootRevision)
        tables.insert_or_assign(language, read);
    return read;
}

// The plural category of a count in the language, as the key suffix names it.
QLatin1String pluralCategory(ContentLanguage language, qint64 count)
{
    if (language == ContentLanguage::en && count == 1)
        return QLatin1String("one");
    return QLatin1String("other");
}

QString englishLocalized(const QString& key)
{
    const auto english = table(ContentLanguage::en);
    return english ? english->value(key, key) : QString();
}

} // namespace

QString localized(const QString& key)
{
    const auto current = table(currentContentLanguage());
    return current ? current->value(key, key) : englishLocalized(key);
}

QLocale contentLocale()
{
    return QLocale(code(currentContentLanguage()));
}

QString localizedDate(const QString& key, const QDateTime& date)
{
    return contentLocale().toString(Platform::LocalTimeZone::of(date), localized(key));
}

QString localizedFormat(const QString& pattern, const QVariantList& arguments)
{
    static const QRegularExpression placeholder(QStringLiteral("%(?:(\\d+)\\$)?(@|l{0,2}[dium]|%)"));
    QString result;
    qsizetype copiedUpTo = 0;
    qsizetype nextArgument = 0;
    auto matches = placeholder.globalMatch(pattern);
    while (matches.hasNext()) {
        const auto match = matches.next();
        result += pattern.mid(copiedUpTo, match.capturedStart() - copiedUpTo);
        copiedUpTo = match.capturedEnd();
        if (match.captured(2) == QLatin1String("%")) {
            result += QLatin1Char('%');
            continue;
        }
        const qsizetype index = match.hasCaptured(1) ? match.captured(1).toLongLong() - 1 : nextArgument++;
        if (index >= 0 && index < arguments.size())
            result += arguments.at(index).toString();
    }
    result += pattern.mid(copiedUpTo);
    return result;
}

QString localizedCount(const QString& key, const QList<qint64>& counts)
{
    const ContentLanguage language = currentContentLanguage();
    QString formKey = key;
    QVariantList arguments;
    for (const qint64 count : counts) {
        formKey += QLatin1Char('#');
        formKey += pluralCategory(language, count);
        arguments << QString::number(count);
    }
    QString pattern = localized(formKey);
    if (pattern == formKey)
        pattern = localized(key);
    return localizedFormat(pattern, arguments);
}

QUrl imageUrlNamedByLanguage(const QString& baseName)
{
    const QString suffix =
        currentContentLanguage() == ContentLanguage::ko ? QStringLiteral("_kr") : QStringLiteral("_en");
    return AppResources::imageUrl(baseName + suffix);
}
