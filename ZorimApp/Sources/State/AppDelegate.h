#pragma once

#include "UserNotificationCenter.h"
#include "PushControl.h"
#include "ZorimAppExport.h"

#include <memory>

// Receives the notification centre's callbacks for the app: a notification due while the
// app runs shows as a banner with its sound; an opened one is kept for the follow-up; those
// the desktop could not show go to the unshown handler.
class ZORIM_APP_EXPORT AppDelegate : public Platform::UserNotificationCenterDelegate,
                                     public std::enable_shared_from_this<AppDelegate>
{
public:
    // Called on the centre's thread; set before willFinishLaunching.
    using UnshownHandler = std::function<void(const QList<Platform::DeliveredNotification>&)>;

    PushControl& pushControl() { return m_pushControl; }
    void setUnshownHandler(UnshownHandler handler) { m_unshownHandler = std::move(handler); }

    // Makes this the delegate of the centre.
    bool willFinishLaunching(Platform::UserNotificationCenter& center = Platform::UserNotificationCenter::current());

    void willPresent(Platform::UserNotificationCenter& center, const Platform::DeliveredNotification& notification,
                     std::function<void(Platform::PresentationOptions)> completionHandler) override;
    void didReceive(Platform::UserNotificationCenter& center, const Platform::NotificationResponse& response,
                    std::function<void()> completionHandler) override;
    void couldNotShow(Platform::UserNotificationCenter& center,
                      const QList<Platform::DeliveredNotification>& unshown) override;

private:
    PushControl m_pushControl;
    UnshownHandler m_unshownHandler;
};
