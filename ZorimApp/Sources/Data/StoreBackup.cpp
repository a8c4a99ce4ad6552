#include "StoreBackup.h"

#include "Data/AppError.h"

#include "ZorimCoreData.h"

QCoro::Task<QString> makeStoreBackup(ZorimCoreData& coreData)
{
    auto task = AppError::passedOn(coreData.backupCoreData());
    co_return co_await std::move(task);
}
