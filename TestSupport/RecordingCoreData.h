#pragma once

#include "ManagedObjectContext.h"
#include "ZorimCoreData.h"
#include "ZorimUserDefaults.h"

#include <QList>
#include <memory>

// A store object that remembers every context it hands out and what the cloud-sync
// setting held at each reload.
class RecordingCoreData : public ZorimCoreData
{
public:
    std::shared_ptr<Platform::ManagedObjectContext> backgroundContext() const override
    {
        auto context = ZorimCoreData::backgroundContext();
        handedOut << context;
        return context;
    }

    void reload() override
    {
        cloudSyncAtReload << ZorimUserDefaults::Setting::needsUseICloudSync().wrappedValue();
        ZorimCoreData::reload();
    }

    mutable QList<std::shared_ptr<Platform::ManagedObjectContext>> handedOut;
    QList<bool> cloudSyncAtReload;
};
