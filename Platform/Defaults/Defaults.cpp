/*
 * Keeps each settings suite as one JSON file of typed entries, with a copy in memory. Reads and
 * writes take the instance's mutex and first run reloadIfChanged, which reads the file again when
 * its path, size or modification time differs. A write then changes the map and rewrites the whole
 * file through writeLocked, and the old value is put back if that fails. A file that cannot be
 * read is moved aside and the suite goes on empty.
 */
#include "Defaults.h"

#include "Containers.h"
#include "DamagedFiles.h"
#include "PrivateFiles.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QTimeZone>

Q_LOGGING_CATEGORY(defaultsLog, "zorim.platform.defaults")

namespace Platform {

namespace {

const QString globalDomain = QStringLiteral("NSGlobalDomain");
const QString standardSuiteName = QStringLiteral("standard");

// Each value is stored with its type, so a value always reads back as what was written.
QJsonObject encode(const QVariant& value)
{
    QJsonObject entry;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        entry[QStringLiteral("bool")] = value.toBool();
        break;
    case QMetaType::LongLong:
        // Written as text, because a JSON number read as a double is exact only up to 2^53.
        entry[QStringLiteral("integer")] = QString::number(value.toLongLong());
        break;
    case QMetaType::Double:
        entry[QStringLiteral("real")] = value.toDouble();
        break;
    case QMetaType::QString:
        entry[QStringLiteral("string")] = value.toString();
        break;
    case QMetaType::QDateTime: {
        // With the offset from UTC it was given in, so its wall-clock time reads back as it was
        // set whatever the time zone is then.
        const QDateTime date = value.toDateTime();
        // Nine o'clock at one hour east of UTC is written as 2000-01-01T09:00:00.000+01:00.
        entry[QStringLiteral("date")] = date.toOffsetFromUtc(date.offsetFromUtc()).toString(Qt::ISODateWithMs);
        break;
    }
    case QMetaType::QByteArray:
        entry[QStringLiteral("data")] = QString::fromLatin1(value.toByteArray().toBase64());
        break;
    default:
        break;
    }
    return entry;
}

QVariant decode(const QJsonValue& json)
{
    const QJsonObject entry = json.toObject();
    // An entry holds exactly one type name with its value. Anything else, including JSON that is
    // not an object, gives an invalid variant, which reloadIfChanged skips.
    if (entry.size() != 1)
        return {};
    const QString type = entry.begin().key();
    const QJsonValue value = entry.begin().value();
    bool ok = false;
    if (type == QLatin1String("bool") && value.isBool())
        return value.toBool();
    if (type == QLatin1String("integer")) {
        const qint64 number = value.toString().toLongLong(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    if (type == QLatin1String("real") && value.isDouble())
        return value.toDouble();
    if (type == QLatin1String("string") && value.isString())
        return value.toString();
    if (type == QLatin1String("date") && value.isString()) {
        // Written before dates kept their offset: milliseconds since the epoch, read on the
        // clock of the moment.
        const qint64 msecs = value.toString().toLongLong(&ok);
        if (ok)
            return QDateTime::fromMSecsSinceEpoch(msecs);
        // An ISO date never parses as a whole number because of its hyphens, so the two forms
        // cannot be confused.
        const QDateTime date = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        return date.isValid() ? QVariant(date) : QVariant();
    }
    if (type == QLatin1String("data") && value.isString())
        return QByteArray::fromBase64(value.toString().toLatin1());
    return {};
}

// Must list the same types as encode: one accepted here but unknown there would be written as an
// empty entry and lost at the next reload. The match is exact, so a variant holding a plain int is
// refused while a qint64 is accepted.
bool isPropertyListType(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QDateTime:
    case QMetaType::QByteArray:
        return true;
    default:
        return false;
    }
}

// The suite's table, or none when the file is not a JSON object.
std::optional<QJsonObject> readTable(QFile& file)
{
    // A file that exists but cannot be opened is treated like a damaged one.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// Moves an unreadable suite file out of the way, so the next write does not replace
// the only copy of the settings it may still hold.
void setAside(const QString& path)
{
    if (const auto kept = DamagedFiles::setAside(path))
        qCWarning(defaultsLog).noquote() << "Settings file" << path << "cannot be read; kept as" << *kept
                                         << "and the suite starts from its defaults";
    else
        qCCritical(defaultsLog).noquote() << "Settings file" << path << "cannot be read nor kept aside";
}

// Hands out one live instance per name. Only weak pointers are kept, so a suite ends with its last
// user and the next request builds a new one that reads the file. Lookup and creation share one
// lock; otherwise two threads could each create an instance with its own cache and mutex.
std::shared_ptr<Defaults> shared(const QString& name)
{
    static QMutex mutex;
    static QHash<QString, std::weak_ptr<Defaults>> suites;
    QMutexLocker lock(&mutex);
    if (auto existing = suites.value(name).lock())
        return existing;
    auto created = std::make_shared<Defaults>(name);
    suites.insert(name, created);
    return created;
}

} // namespace

std::shared_ptr<Defaults> Defaults::standard()
{
    return shared(Bundle::main().identifier().value_or(standardSuiteName));
}

std::shared_ptr<Defaults> Defaults::suite(const QString& name)
{
    // A slash or a leading dot could lead the file path out of the preferences folder or make a
    // hidden file.
    if (name.isEmpty() || name == globalDomain || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return nullptr;
    return shared(name);
}

Defaults::Defaults(const QString& name)
    : m_name(name)
{
}

QString Defaults::filePath() const
{
    return Containers::home() + QStringLiteral("/Preferences/") + m_name + QStringLiteral(".json");
}

void Defaults::reloadIfChanged() const
{
    const QFileInfo info(filePath());
    // Without a file the suite is empty. The path is forgotten as well, so a file that appears
    // later is read whatever its size and time.
    if (!info.exists()) {
        m_values.clear();
        m_loadedPath.clear();
        return;
    }
    if (info.filePath() == m_loadedPath && info.size() == m_loadedSize && info.lastModified() == m_loadedModified)
        return;
    QFile file(info.filePath());
    const auto root = readTable(file);
    m_values.clear();
    if (!root) {
        file.close();
        setAside(info.filePath());
        // With no path remembered, the next call looks at the disk again, and tries again if the
        // file could not be moved.
        m_loadedPath.clear();
        return;
    }
    for (auto it = root->begin(); it != root->end(); ++it) {
        const QVariant value = decode(it.value());
        if (value.isValid())
            m_values.insert(it.key(), value);
    }
    m_loadedPath = info.filePath();
    m_loadedSize = info.size();
    m_loadedModified = info.lastModified();
}

QVariant Defaults::object(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    reloadIfChanged();
    return m_values.value(key);
}

bool Defaults::setObject(const QString& key, const QVariant& value)
{
    if (!isPropertyListType(value))
        return false;
    QMutexLocker lock(&m_mutex);
    // The whole file is rewritten, so entries stored by another process since the last read must
    // be taken in first, or this write would drop them.
    reloadIfChanged();
    const QVariant previous = m_values.value(key);
    m_values.insert(key, value);
    if (writeLocked())
        return true;
    // The map goes back to its earlier state, so later reads do not return a value that was never
    // saved.
    if (previous.isValid())
        m_values.insert(key, previous);
    else
        m_values.remove(key);
    return false;
}

bool Defaults::removeObject(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    reloadIfChanged();
    const QVariant previous = m_values.take(key);
    // Removing a key that is not there succeeds without touching the disk.
    if (!previous.isValid() || writeLocked())
        return true;
    m_values.insert(key, previous);
    return false;
}

// The caller holds m_mutex and has just reloaded. Returning before the commit leaves the old file
// as it was, since QSaveFile works on a temporary file and discards it.
bool Defaults::writeLocked()
{
    QJsonObject root;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        root.insert(it.key(), encode(it.value()));
    const QString path = filePath();
    PrivateFiles::makeFolder(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !PrivateFiles::restrict(file))
        return false;
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    if (!file.commit())
        return false;
    // Remembers the file just written, so the next access does not parse it again.
    const QFileInfo info(path);
    m_loadedPath = info.filePath();
    m_loadedSize = info.size();
    m_loadedModified = info.lastModified();
    return true;
}

} // namespace Platform
