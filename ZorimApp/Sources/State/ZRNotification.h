#pragma once

#include "Data/TodoModel.h"
#include "Data/TodoStoreChange.h"
#include "NotificationAgent.h"
#include "UserNotificationCenter.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// The app's local notifications: a to-do's alarm, the daily brief of open to-dos and the
// app badge. The pending requests of the notification centre are the only record of what
// is scheduled. Every operation returns at once; what it starts reports nothing back,
// except checkAuthorized, whose completion runs on the centre's thread. Whatever deletes
// a to-do (a screen, the watch, a peer through the cloud folder, a restore), its pending
// alarm goes with it; whatever moves it into the other list, its pending alarm follows.
class ZORIM_APP_EXPORT ZRNotification : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through the root state")

public:
    // The prefix of every brief's identifier, spelt as pending requests and the watch hold it.
    static inline const QString briefID = QStringLiteral("Breif");

    // Asks for alert, badge and sound permission.
    explicit ZRNotification(
        Platform::UserNotificationCenter& notificationCenter = Platform::UserNotificationCenter::current(),
        QObject* parent = nullptr);

    ~ZRNotification() override;

    Platform::UserNotificationCenter& notificationCenter() const { return m_notificationCenter; }
    // The answer of the latest permission request.
    bool isAuthorized() const { return m_shared->isAuthorized; }

    // Asks again; the completion gets the answer.
    void checkAuthorized(std::function<void(bool)> completion);

    // Schedules the to-do's alarm at its alarm date, replacing a pending one; without an
    // alarm date nothing changes.
    void addTodoNotification(const TodoModel& todoModel);
    void removeTodoNotification(const TodoModel& todoModel);
    // Brings the pending alarms in line with the store: each to-do whose alarm is still to come
    // has one, at its clock time with its text; no other to-do has one. After an import from
    // peers (done unasked), at start and after a change of time zone. False when the store could
    // not be read: alignFailed tells why, and nothing changed. Callers may drop the task.
    QCoro::Task<bool> alignAlarms();

    // Schedules, replaces or removes the brief of the day of `date`: at the brief time of
    // that day, telling the open to-dos of that day and the open someday to-dos. Only while
    // the brief setting is on. Done once the centre has the request; callers may drop the task.
    QCoro::Task<> addBriefNotification(const QDateTime& date);
    // The same for `dayCount` days from the day of `first` on, the store read once for them all.
    QCoro::Task<> addBriefNotifications(const QDateTime& first, int dayCount);
    // addBriefNotification for each of these days, as when a to-do left one day for another.
    void addBriefNotificationsOn(const QList<QDateTime>& days);
    void removeBriefNotification(const QDateTime& date);
    // Moves every pending brief to the current brief time of its own day, keeping its text.
    void updateBriefNotifications();
    void removeAllBriefNotification();

    // The badge becomes the number of open to-dos of today, or 0 with the badge setting off.
    // Done once the centre has kept the number (or the store could not be read); callers
    // may drop the task.
    QCoro::Task<> updateBadgeCountIfNeeded();
    // Counts the badge again, as updateBadgeCountIfNeeded does, without a task to wait for:
    // counts asked for meanwhile run once after it, so the last one reads the latest store.
    // Every change of a day's list asks for one, so the badge follows the store while the
    // app runs.
    void recountBadge();

    // The badge as updateBadgeCountIfNeeded sets it, counted at once from the store opened only
    // to read, for the delivery agent while the app is closed, and whether a later day shows
    // another count (open to-dos today or on a later day); none (logged) when the store cannot
    // be read.
    static std::optional<Platform::NotificationAgent::BadgeOutlook> closedAppBadgeOutlook();

    // The hour and minute of the brief time on the clock it was chosen on, which a later change
    // of time zone moves no more than an alarm; a time kept without its zone (as settings once
    // were) is read on the clock of the moment.
    static QTime briefTimeOfDay(const QDateTime& briefDate);

    // The system settings' page of the app's notifications.
    Q_INVOKABLE void openSettings();

signals:
    // The alarms were not brought in line with the store; the text says why, in the user's words.
    void alignFailed(const QString& message);

private:
    // Lives as long as the longest of the service and its permission answers.
    struct Shared
    {
        std::atomic<bool> isAuthorized{false};
        // GUI thread only.
        bool isCountingBadge = false;
        bool needsBadgeCountAgain = false;
    };

    // The pending alarms of the to-dos the change deleted; of every to-do no longer stored
    // when it does not tell which.
    void removeAlarmsOfDeletedTodos(const TodoStoreChange& change);
    // The pending alarms of the to-dos the change moved into the other list, made again as
    // each to-do now stands: titled by its list, at its clock time; gone once that has passed.
    void renewAlarmsOfMovedTodos(const TodoStoreChange& change);

    static void requestAuthorization(Platform::UserNotificationCenter& center, std::shared_ptr<Shared> shared,
                                     std::function<void(bool)> completion);
    // "Breif_" and the day as year.month.day.
    static QString briefNotificationId(const QDateTime& date);
    // The day a brief identifier names, at 00:00; now when it names none.
    static QDateTime briefDate(const QString& id);
    // Hands the centre's pending briefs to `work`, unless the service is gone by then.
    void withPendingBriefs(
        std::function<void(Platform::UserNotificationCenter&, QStringList ids, QList<Platform::NotificationRequest>)>
            work);

    Platform::UserNotificationCenter& m_notificationCenter;
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};
