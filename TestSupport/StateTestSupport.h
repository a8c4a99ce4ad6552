#pragma once

#include "LogCapture.h"
#include "Data/SomedayTodoProvider.h"
#include "Data/TodayTodoProvider.h"
#include "Data/SharedProviders.h"
#include "UserNotificationCenter.h"
#include "TemporaryHome.h"
#include "ZorimCoreData.h"
#include "ZorimUserDefaults.h"

#include <QCoroTask>
#include <QUuid>
#include <future>

// A loaded store in a fresh home, with both providers working on it.
class LoadedStore
{
public:
    // Off where a test reads the store's files: the mirror's export writes them after a save.
    enum class Mirroring { on, off };

    explicit LoadedStore(Mirroring mirroring = Mirroring::on)
        : m_mirroring(stored(mirroring))
    {
        m_coreData.load({});
        TodayTodoProvider::shared().configure(m_coreData.backgroundContext(), nullptr);
        SomedayTodoProvider::shared().configure(m_coreData.backgroundContext(), nullptr);
    }

    TodoModel add(TodoModel::TodoType type, const QString& text, std::optional<QDateTime> date, bool completed = false)
    {
        TodoModel todo;
        todo.id = QUuid::createUuid();
        todo.type = type;
        todo.index = m_count++;
        todo.todo = text;
        todo.date = date;
        todo.completed = completed;
        if (type == TodoModel::TodoType::today)
            QCoro::waitFor(TodayTodoProvider::shared().createTodo(todo));
        else
            QCoro::waitFor(SomedayTodoProvider::shared().createTodo(todo));
        return todo;
    }

    ~LoadedStore() { releaseSharedProviders(); }

    const TemporaryHome& home() const { return m_home; }

private:
    // Runs once the home exists and before the store is made, which reads the setting.
    static Mirroring stored(Mirroring mirroring)
    {
        ZorimUserDefaults::Setting::needsUseICloudSync().setWrappedValue(mirroring == Mirroring::on);
        return mirroring;
    }

    TemporaryHome m_home;
    Mirroring m_mirroring;
    ZorimCoreData m_coreData;
    qint64 m_count = 0;
};

// Both providers on a store that was never loaded: every read throws.
class UnreadableStore
{
public:
    UnreadableStore()
    {
        TodayTodoProvider::shared().configure(m_coreData.backgroundContext(), nullptr);
        SomedayTodoProvider::shared().configure(m_coreData.backgroundContext(), nullptr);
    }
    ~UnreadableStore() { releaseSharedProviders(); }

private:
    ZorimCoreData m_coreData;
};

// The error lines written under the notification category.
inline QStringList notificationErrors(const LogCapture& log)
{
    QStringList lines;
    for (const LogCapture::Line& line : log.lines()) {
        if (line.category == QLatin1String("ZORIM_notification") && line.type == QtCriticalMsg)
            lines << line.message;
    }
    return lines;
}

inline QList<Platform::NotificationRequest> pendingOf(Platform::UserNotificationCenter& center)
{
    std::promise<QList<Platform::NotificationRequest>> promise;
    auto future = promise.get_future();
    center.getPendingNotificationRequests([&promise](auto requests) { promise.set_value(requests); });
    return future.get();
}

inline std::optional<Platform::NotificationRequest> pendingWithId(Platform::UserNotificationCenter& center,
                                                                  const QString& identifier)
{
    for (const auto& request : pendingOf(center)) {
        if (request.identifier == identifier)
            return request;
    }
    return std::nullopt;
}

// The moment a request's calendar trigger names, its date components read in the local zone;
// invalid for a request without one.
inline QDateTime triggerMoment(const Platform::NotificationRequest& request)
{
    if (!request.trigger)
        return {};
    const auto& at = request.trigger->dateComponents;
    return QDateTime(QDate(*at.year, *at.month, *at.day), QTime(*at.hour, *at.minute));
}
