/*
 * Records events and user ids as lines of JSON in a local file and reads them back. logEvent and
 * setUserId build an object and pass it to append, which opens the file anew for each line;
 * recorded parses the same file from the start.
 */
#include "Analytics.h"

#include "Containers.h"
#include "PrivateFiles.h"

#include <QFile>
#include <QJsonDocument>
#include <QMutex>

namespace Platform {

namespace {

// Held for writing and for reading, so within this process recorded never meets a half-written
// line.
QMutex fileMutex;

void append(const QJsonObject& line)
{
    QMutexLocker lock(&fileMutex);
    QFile file(Analytics::filePath());
    // If either step fails, the line is dropped silently and the caller is not told.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || !PrivateFiles::restrict(file))
        return;
    file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

} // namespace

void Analytics::logEvent(const QString& name, const QMap<QString, QString>& parameters)
{
    QJsonObject jsonParameters;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        jsonParameters.insert(it.key(), it.value());
    append({{QStringLiteral("event"), name}, {QStringLiteral("parameters"), jsonParameters}});
}

void Analytics::setUserId(const QString& userId)
{
    append({{QStringLiteral("userId"), userId}});
}

QList<QJsonObject> Analytics::recorded()
{
    QMutexLocker lock(&fileMutex);
    QFile file(filePath());
    QList<QJsonObject> lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    while (!file.atEnd()) {
        // A line that does not parse gives a null document, which the check below passes over.
        const QJsonDocument line = QJsonDocument::fromJson(file.readLine());
        if (line.isObject())
            lines.append(line.object());
    }
    return lines;
}

QString Analytics::filePath()
{
    // The group name is fixed and valid, so the folder always exists.
    return *Containers::appGroup(QStringLiteral("analytics")) + QStringLiteral("/events.jsonl");
}

} // namespace Platform
