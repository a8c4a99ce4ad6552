#pragma once

#include "ZorimCoreDataExport.h"

#include "DefaultsValue.h"

#include <QString>

// The store framework's accessor of one settings key, as the settings framework has it.
template<typename T>
using ZorimCoreDataUserDefault = Platform::DefaultsValue<T>;

// The store framework's own reading of the cloud-sync choice, from the suite of the
// running application's group.
class ZORIM_COREDATA_EXPORT ZorimCoreDataUserDefaults
{
public:
    ZorimCoreDataUserDefaults() = delete;

    // The running application's identifier, or the app's fixed one when it has none.
    static const QString& serviceIdentifier();
    static const QString& appGroupIdentifier();

    class ZORIM_COREDATA_EXPORT Setting
    {
    public:
        enum class Key { shouldUseICloudSync };
        // Read at every call: the stored Boolean, else true.
        static bool needsUseICloudSync();
    };
};

// The application's fixed bundle identifier.
ZORIM_COREDATA_EXPORT extern const QString applicationBundleIdentifier;
