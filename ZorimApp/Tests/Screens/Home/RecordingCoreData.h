#pragma once

#include "ManagedObjectContext.h"
#include "ZorimCoreData.h"

#include <QList>
#include <memory>

// A store object that remembers every context it hands out.
class RecordingCoreData : public ZorimCoreData
{
public:
    std::shared_ptr<Platform::ManagedObjectContext> backgroundContext() const override
    {
        auto context = ZorimCoreData::backgroundContext();
        handedOut << context;
        return context;
    }

    mutable QList<std::shared_ptr<Platform::ManagedObjectContext>> handedOut;
};
