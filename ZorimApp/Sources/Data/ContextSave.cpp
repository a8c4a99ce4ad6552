/*
 * Saves a context's pending changes with logging, and discards them if the store refuses.
 */
#include "ContextSave.h"

#include "Common/Logger.h"
#include "Common/ZRLog.h"

#include "ManagedObjectContext.h"
#include "ObjectStoreError.h"

void saveContext(Platform::ManagedObjectContext& context, const QString& typeName)
{
    if (!context.hasChanges())
        return;
    try {
        context.save();
        ZRLog::d("context save success", Logger::coreData(), typeName);
    } catch (const Platform::ObjectStoreError& error) {
        ZRLog::e(QStringLiteral("context save error ") + error.message(), Logger::coreData(), typeName,
                 Logger::AnalyticsLogType::coreData);
        context.rollback();
        // The bare throw passes on the same exception object, so AppError::of can still find its
        // store code.
        throw;
    }
}
