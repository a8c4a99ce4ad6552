#pragma once

#include "TemporaryHome.h"
#include "TodoStoreFixture.h"
#include "WatchLinkFixture.h"

#include "Data/SomedayTodoProvider.h"
#include "Data/TodayTodoProvider.h"

// A today and a someday provider, each on a store context of its own, over a store in a
// temporary home, pushing to a reachable watch.
class ProviderLinkFixture
{
public:
    ProviderLinkFixture()
        : store(home.path())
        , link(home.path(), store)
    {
        today.configure(store.newContext(), link.connection);
        someday.configure(store.newContext(), link.connection);
    }

    TemporaryHome home;
    TodoStoreFixture store;
    WatchLinkFixture link;
    TodayTodoProvider today;
    SomedayTodoProvider someday;
};
