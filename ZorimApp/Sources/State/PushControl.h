#pragma once

#include "ZorimAppExport.h"

#include <QMutex>
#include <QString>
#include <memory>
#include <optional>

class CalendarControl;

// Follows up the notification the user opened: when the scene becomes active, the
// calendar selects the day of the to-do whose alarm it was. Briefs are left alone.
class ZORIM_APP_EXPORT PushControl
{
public:
    // The identifier of the notification opened last, until the follow-up takes it.
    // Written on the notification centre's thread, read by the follow-up.
    std::optional<QString> receiveTodoId() const;
    void setReceiveTodoId(const std::optional<QString>& identifier);

    // Starts the follow-up and returns; the selection reaches the calendar control on
    // its own thread.
    void updateDateIfNeeded(CalendarControl* calendarControl);

private:
    struct Received
    {
        mutable QMutex mutex;
        std::optional<QString> todoId;
    };

    std::shared_ptr<Received> m_received = std::make_shared<Received>();
};
