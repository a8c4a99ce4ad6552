#pragma once

#include "PlatformServicesExport.h"

#include <QMutex>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace Platform {

struct Notification
{
    QString name;
    const void* sender = nullptr;
    QVariantMap userInfo;
};

// Stands for the platform's notification center: observers register a handler for a
// notification name, optionally only for one sender, and every post calls the matching
// handlers synchronously on the posting thread. Safe to use from any thread; no lock is
// held while a handler runs, so a post that has already begun may still reach an
// observer that is being removed. The default center lasts as long as the process.
class PLATFORM_SERVICES_EXPORT NotificationCenter
{
public:
    using ObserverId = quint64;
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // sender null: any sender. owner: a tag under which removeObservers finds the registration.
    ObserverId addObserver(const QString& name, const void* sender, Handler handler, const void* owner = nullptr);
    void removeObserver(ObserverId id);
    // Removes every registration made with this owner.
    void removeObservers(const void* owner);

    void post(const Notification& notification);

private:
    struct Registration
    {
        ObserverId id;
        QString name;
        const void* sender;
        const void* owner;
        Handler handler;
    };

    QMutex m_mutex;
    std::vector<Registration> m_registrations;
    ObserverId m_nextId = 1;
};

} // namespace Platform
