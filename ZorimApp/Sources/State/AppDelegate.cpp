/*
 * Registers itself with the notification centre at launch and answers its callbacks: the
 * identifier of a notification the user responded to goes to the push control, and notifications
 * that could not be shown go to an optional handler.
 */
#include "AppDelegate.h"

using Platform::PresentationOption;

bool AppDelegate::willFinishLaunching(Platform::UserNotificationCenter& center)
{
    // Needs this object to be owned by a shared_ptr already; otherwise the centre receives an
    // empty weak pointer.
    center.setDelegate(weak_from_this());
    return true;
}

void AppDelegate::willPresent(Platform::UserNotificationCenter&, const Platform::DeliveredNotification&,
                              std::function<void(Platform::PresentationOptions)> completionHandler)
{
    completionHandler(PresentationOption::banner | PresentationOption::sound);
}

void AppDelegate::didReceive(Platform::UserNotificationCenter&, const Platform::NotificationResponse& response,
                             std::function<void()> completionHandler)
{
    m_pushControl.setReceiveTodoId(response.notification.request.identifier);
    completionHandler();
}

void AppDelegate::couldNotShow(Platform::UserNotificationCenter&, const QList<Platform::DeliveredNotification>& unshown)
{
    // Calling an empty std::function would throw.
    if (m_unshownHandler)
        m_unshownHandler(unshown);
}
