#include "ZorimCoreDataUserDefaults.h"

#include "Bundle.h"

// The settings framework's service identifier is the same text, so the user's cloud-sync
// choice, written there, is what the store reads here.
const QString applicationBundleIdentifier = QStringLiteral(ZORIM_APP_ID);

const QString& ZorimCoreDataUserDefaults::serviceIdentifier()
{
    static const QString identifier = Platform::Bundle::main().identifier().value_or(applicationBundleIdentifier);
    return identifier;
}

const QString& ZorimCoreDataUserDefaults::appGroupIdentifier()
{
    static const QString identifier = QStringLiteral("group.") + serviceIdentifier();
    return identifier;
}

bool ZorimCoreDataUserDefaults::Setting::needsUseICloudSync()
{
    static const ZorimCoreDataUserDefault<bool> storage(appGroupIdentifier(), QStringLiteral("shouldUseICloudSync"),
                                                        true);
    return storage.wrappedValue();
}
