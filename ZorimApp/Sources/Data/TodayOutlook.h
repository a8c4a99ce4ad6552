#pragma once

#include "TodoModel.h"
#include "ZorimAppExport.h"

#include <QDate>
#include <QList>

// Today's to-dos and whether an open one lies on a later day, read from the store file by a
// process that has not opened the app's store: what the badge of a closed app shows.
struct ZORIM_APP_EXPORT TodayOutlook
{
    QList<TodoModel> today;
    bool anyOpenLater = false;

    // Reads the day `today` and the days after it; throws AppError.
    static TodayOutlook read(QDate today);
};
