#pragma once

#include "PlatformServicesExport.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

namespace Platform {

// Stands for the analytics event logger: nothing leaves the machine. Every event
// and every change of the user id is appended as one JSON line to the file
// "events.jsonl" in the app-group folder "analytics" under the home folder:
// {"event": name, "parameters": {...}} or {"userId": id}. Calls from any thread.
class PLATFORM_SERVICES_EXPORT Analytics
{
public:
    Analytics() = delete;

    static void logEvent(const QString& name, const QMap<QString, QString>& parameters);
    static void setUserId(const QString& userId);

    // The recorded lines, oldest first; lines that are not JSON objects are skipped.
    static QList<QJsonObject> recorded();
    static QString filePath();
};

} // namespace Platform
