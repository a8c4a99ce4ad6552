#include "NotificationRecord.h"

#include "Bundle.h"
#include "Containers.h"
#include "NotificationAgent.h"
#include "NotificationsLog.h"
#include "PrivateFiles.h"
#include "RunningCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QSaveFile>
#include <QSet>

namespace Platform {

namespace {

QByteArray serialized(const NotificationRecord& record)
{
    QJsonArray pending;
    for (const NotificationRecord::Pending& entry : record.pending) {
        QJsonObject json = entry.request.toJson();
        if (entry.nextTriggerDate)
            json.insert(QStringLiteral("nextTriggerDate"), QString::number(entry.nextTriggerDate->toMSecsSinceEpoch()));
        pending.append(json);
    }
    QJsonObject root{{QStringLiteral("badge"), record.badge}, {QStringLiteral("pending"), pending}};
    if (!record.unshown.isEmpty()) {
        QJsonArray unshown;
        for (const DeliveredNotification& notification : record.unshown)
            unshown.append(notification.toJson());
        root.insert(QStringLiteral("unshown"), unshown);
    }
    if (record.authorized)
        root.insert(QStringLiteral("authorized"), *record.authorized);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool write(const QString& path, const QByteArray& contents)
{
    PrivateFiles::makeFolder(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !PrivateFiles::restrict(file))
        return false;
    file.write(contents);
    return file.commit();
}

} // namespace

QString NotificationRecord::path()
{
    const QString name = Bundle::main().identifier().value_or(QStringLiteral("default"));
    return Containers::home() + QStringLiteral("/Library/Notifications/") + name + QStringLiteral(".json");
}

NotificationRecord NotificationRecord::read(const QString& path)
{
    NotificationRecord record;
    QFile file(path);
    if (!file.exists())
        return record;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(notificationsLog) << "cannot read" << file.fileName() << file.errorString();
        record.damaged = true;
        return record;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        qCWarning(notificationsLog) << "damaged" << file.fileName() << error.errorString();
        record.damaged = true;
        return record;
    }
    const QJsonObject root = document.object();
    if (const QJsonValue authorized = root.value(QStringLiteral("authorized")); authorized.isBool())
        record.authorized = authorized.toBool();
    record.badge = qMax(0, root.value(QStringLiteral("badge")).toInt(0));
    QSet<QString> seen;
    for (const QJsonValue& entry : root.value(QStringLiteral("pending")).toArray()) {
        const auto request = NotificationRequest::fromJson(entry.toObject());
        if (!request || seen.contains(request->identifier)) {
            qCWarning(notificationsLog) << "skipped a pending request that cannot be read in" << file.fileName();
            continue;
        }
        seen.insert(request->identifier);
        Pending pending{*request, std::nullopt};
        const QJsonValue next = entry[QStringLiteral("nextTriggerDate")];
        bool isNumber = false;
        const qint64 milliseconds = next.toString().toLongLong(&isNumber);
        if (isNumber)
            pending.nextTriggerDate = QDateTime::fromMSecsSinceEpoch(milliseconds);
        else if (!next.isUndefined())
            qCWarning(notificationsLog) << "request" << request->identifier << "has a date that cannot be read";
        record.pending << pending;
    }
    for (const QJsonValue& entry : root.value(QStringLiteral("unshown")).toArray()) {
        if (const auto notification = DeliveredNotification::fromJson(entry.toObject()))
            record.unshown << *notification;
        else
            qCWarning(notificationsLog) << "skipped an unshown notification that cannot be read in" << file.fileName();
    }
    return record;
}

std::optional<NotificationRecord> NotificationRecord::update(const std::function<void(NotificationRecord&)>& change,
                                                             const QString& file)
{
    QLockFile lock(RunningCopy::defaultFolder() + QStringLiteral("/notifications.lock"));
    lock.setStaleLockTime(0);
    if (!lock.lock()) {
        qCWarning(notificationsLog) << "cannot lock the pending requests";
        return std::nullopt;
    }
    NotificationRecord record = read(file);
    record.damaged = false;
    // A request that will never fire is no work for the agent.
    const bool hadComing = record.earliestTriggerDate().has_value();
    const QByteArray before = serialized(record);
    change(record);
    const QByteArray after = serialized(record);
    // What the change leaves as it was is not written, so a damaged file stays for the app to see.
    if (after == before)
        return record;
    if (!write(file, after)) {
        qCWarning(notificationsLog) << "could not write" << file;
        return std::nullopt;
    }
    qCDebug(notificationsLog) << "wrote" << record.pending.size() << "pending requests to" << file;
    if (const bool hasComing = record.earliestTriggerDate().has_value(); hadComing != hasComing)
        NotificationAgent::followPendingRequests(hasComing);
    return record;
}

QList<DeliveredNotification> NotificationRecord::takeDue(const QDateTime& now)
{
    const QDateTime oldest = now.addDays(-1);
    QList<DeliveredNotification> due;
    for (auto it = pending.begin(); it != pending.end();) {
        if (!it->nextTriggerDate || *it->nextTriggerDate > now) {
            ++it;
            continue;
        }
        if (*it->nextTriggerDate < oldest)
            qCInfo(notificationsLog) << "dropped" << it->request.identifier << "due at"
                                     << it->nextTriggerDate->toString(Qt::ISODate) << ", more than a day ago";
        else
            due << DeliveredNotification{now, it->request};
        const bool repeats = it->request.trigger && it->request.trigger->repeats;
        it->nextTriggerDate = repeats ? it->request.trigger->dateComponents.nextDate(now) : std::nullopt;
        it = it->nextTriggerDate ? std::next(it) : pending.erase(it);
    }
    return due;
}

std::optional<QDateTime> NotificationRecord::earliestTriggerDate() const
{
    std::optional<QDateTime> earliest;
    for (const Pending& entry : pending) {
        if (entry.nextTriggerDate && (!earliest || *entry.nextTriggerDate < *earliest))
            earliest = entry.nextTriggerDate;
    }
    return earliest;
}

void NotificationRecord::rearm(const QDateTime& now)
{
    for (Pending& entry : pending) {
        if (entry.request.trigger && entry.nextTriggerDate && *entry.nextTriggerDate > now)
            entry.nextTriggerDate = entry.request.trigger->dateComponents.nextDate(now);
    }
}

} // namespace Platform
