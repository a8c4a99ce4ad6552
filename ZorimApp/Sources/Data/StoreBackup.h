#pragma once

#include "ZorimAppExport.h"

#include <QString>
#include <qcoro/qcorotask.h>

class ZorimCoreData;

// Makes an archive of the store and answers its path; throws AppError when none was made.
ZORIM_APP_EXPORT QCoro::Task<QString> makeStoreBackup(ZorimCoreData& coreData);
