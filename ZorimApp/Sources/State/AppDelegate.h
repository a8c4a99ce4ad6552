#pragma once

#include "UserNotificationCenter.h"
#include "PushControl.h"
#include "ZorimAppExport.h"

#include <memory>

// Receives the notification centre's callbacks for the app: a notification due while the
// app runs shows as a banner with its sound; an opened one is kept for the follow-up.
class ZORIM_APP_EXPORT AppDelegate : public Platform::UserNotificationCenterDelegate,
                                     public std::enable_shared_from_this<AppDelegate>
{
public:
    PushControl& pushControl() { return m_pushControl; }

    // Makes this the delegate of the centre.
    bool willFinishLaunching(Platform::UserNotificationCenter& center = Platform::UserNotificationCenter::current());

    void willPresent(Platform::UserNotificationCenter& center, const Platform::DeliveredNotification& notification,
                     std::function<void(Platform::PresentationOptions)> completionHandler) override;
    void didReceive(Platform::UserNotificationCenter& center, const Platform::NotificationResponse& response,
                    std::function<void()> completionHandler) override;

private:
    PushControl m_pushControl;
};
