/*
 * Turns what the providers and the settings return into one JSON object, and copies a data folder
 * so that it can be read without touching the first one. The reading goes from the two shared
 * providers through a conversion per to-do into two arrays, with the settings beside them. The
 * providers must be configured on an open store before the reading starts. Instants, indexes and
 * counters are written as text, so that they compare digit for digit.
 */
#pragma once

#include "Data/SomedayTodoProvider.h"
#include "Data/TodayTodoProvider.h"
#include "Data/UuidText.h"
#include "ZorimUserDefaults.h"

#include <QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

// Everything the app reads from a data folder, as JSON: both lists through the providers,
// every field of every to-do, and the settings. The store of an earlier version is written
// with this beside it, so that a later version can check it reads the same.
namespace StoredState {

// Milliseconds since the epoch as text, since a JSON number is commonly read as a double: one
// second after the epoch gives "1000". A missing date gives null, which stays distinct from the
// epoch itself, "0". The zone is not kept, so the same instant given in two zones reads the same.
inline QJsonValue instant(const std::optional<QDateTime>& date)
{
    return date ? QJsonValue(QString::number(date->toMSecsSinceEpoch())) : QJsonValue();
}

// The options keep their order, so a change of order shows as a difference. A missing zone becomes
// null and not an empty text.
inline QJsonObject todo(const TodoModel& model)
{
    QJsonArray options;
    for (const TodoOption& option : model.options)
        options.append(option.toJson());
    return {{QStringLiteral("id"), uuidText(model.id)},
            {QStringLiteral("type"),
             model.type == TodoModel::TodoType::today ? QStringLiteral("today") : QStringLiteral("someday")},
            {QStringLiteral("index"), QString::number(model.index)},
            {QStringLiteral("todo"), model.todo},
            {QStringLiteral("date"), instant(model.date)},
            {QStringLiteral("timeZone"), model.timeZone ? QJsonValue(*model.timeZone) : QJsonValue()},
            {QStringLiteral("receiveNotification"), model.receiveNotification},
            {QStringLiteral("completed"), model.completed},
            {QStringLiteral("options"), options}};
}

// Keeps the order in which the provider returned the to-dos, so the order of the list is compared
// along with its contents.
inline QJsonArray todos(const QList<TodoModel>& models)
{
    QJsonArray list;
    for (const TodoModel& model : models)
        list.append(todo(model));
    return list;
}

inline QJsonObject settings()
{
    using Setting = ZorimUserDefaults::Setting;
    using AppReview = ZorimUserDefaults::AppReview;
    return {{QStringLiteral("startWithMonday"), Setting::needsStartWithMonday().wrappedValue()},
            {QStringLiteral("reorderCompleteTodoToLast"), Setting::needsReorderCompleteTodoToLast().wrappedValue()},
            {QStringLiteral("fillRedColorLastTodo"), Setting::needsFillRedColorLastTodo().wrappedValue()},
            {QStringLiteral("pinSomedayTodoToTopSide"), Setting::needsPinSomedayTodoToTopSide().wrappedValue()},
            {QStringLiteral("useCloudSync"), Setting::needsUseICloudSync().wrappedValue()},
            {QStringLiteral("showBanner"), Setting::needsShowBanner().wrappedValue()},
            {QStringLiteral("showCountBadge"), Setting::needsShowCountBadge().wrappedValue()},
            {QStringLiteral("briefAlarm"), Setting::needsBriefAlarm().wrappedValue()},
            {QStringLiteral("briefDate"), instant(Setting::briefDate().wrappedValue())},
            {QStringLiteral("createdTodoCount"), QString::number(AppReview::createdTodoCount().wrappedValue())},
            {QStringLiteral("createdCompletedTodoCount"),
             QString::number(AppReview::createdCompletedTodoCount().wrappedValue())},
            {QStringLiteral("showReviewPopup"), AppReview::needsShowReviewPopup().wrappedValue()},
            {QStringLiteral("showSettingGuide"), ZorimUserDefaults::Guide::isShowSettingGuide().wrappedValue()}};
}

// Copies the files and folders under from into to, which exists.
inline bool copyFolder(const QString& from, const QString& to)
{
    // Hidden entries are asked for by name, because QDirIterator leaves them out otherwise and the
    // copy would lack them.
    QDirIterator entries(from, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        // The path below from is repeated below to: with from /a and to /b, /a/x/y.sqlite becomes
        // /b/x/y.sqlite.
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        // The parent folder is made before each file, so the copy does not depend on folders being
        // listed ahead of their contents. QFile::copy does not overwrite, so a file already
        // present in the target makes the copy fail.
        const bool copied = entries.fileInfo().isDir()
            ? QDir().mkpath(target)
            : QDir().mkpath(QFileInfo(target).path()) && QFile::copy(path, target);
        // Stops at the first failure and leaves in the target what was copied until then.
        if (!copied)
            return false;
    }
    return true;
}

// Through the shared providers, configured on the store.
inline QJsonObject read()
{
    // Blocks until both lists are read. The today list is read whole and not by day, so that
    // to-dos without a date are included.
    return {{QStringLiteral("today"), todos(QCoro::waitFor(TodayTodoProvider::shared().readAll()))},
            {QStringLiteral("someday"), todos(QCoro::waitFor(SomedayTodoProvider::shared().readTodo()))},
            {QStringLiteral("settings"), settings()}};
}

} // namespace StoredState
