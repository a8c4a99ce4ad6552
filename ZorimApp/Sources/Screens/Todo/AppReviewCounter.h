#pragma once

#include "Common/ZorimUserDefaultState.h"
#include "ZorimAppExport.h"

#include <QPointer>

// The counters behind the app-review request: new to-dos and completions the user made on
// the to-do page. Each step goes through the settings mirror, which raises the request the
// first time a counter reaches its threshold. Without a mirror it counts nothing.
class ZORIM_APP_EXPORT AppReviewCounter
{
public:
    ZorimUserDefaultState* userDefaults() const { return m_userDefaults; }
    void setUserDefaults(ZorimUserDefaultState* userDefaults) { m_userDefaults = userDefaults; }

    // One more to-do written. The count climbs one step past the threshold and stays there.
    void countCreatedTodo();
    // A to-do completed (true) or reopened (false). From the threshold on nothing changes.
    void countCompletion(bool isCompleted);

private:
    QPointer<ZorimUserDefaultState> m_userDefaults;
};
