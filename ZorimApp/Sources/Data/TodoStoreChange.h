#pragma once

#include "TodoModel.h"
#include "ZorimAppExport.h"

#include <QDate>
#include <QMetaType>
#include <QSet>
#include <QUuid>
#include <optional>

// What one change of the store touched: which lists, and of the today to-dos which
// local days (every day when a change does not tell its day, such as a deletion or an
// edit that left the date alone).
struct ZORIM_APP_EXPORT TodoStoreChange
{
    bool today = false;
    bool someday = false;
    bool everyDay = false;
    QSet<QDate> days;
    // The ids of the today to-dos it wrote; none when a change does not tell its to-do (a
    // restore, another process's deletion, an edit from the cloud). With the days above, the
    // old day of each known to-do tells a page every day that changed.
    std::optional<QSet<QUuid>> todayIds = QSet<QUuid>();
    // The ids of the to-dos of either list it deleted and did not store again (a move to the
    // other list deletes the to-do from one and inserts it into the other); none when a
    // deletion does not tell its to-do (a restore, another process's deletion).
    std::optional<QSet<QUuid>> deletedIds = QSet<QUuid>();
    // The ids of the to-dos it moved from one list into the other.
    QSet<QUuid> movedIds;

    // Whether a page showing that list (for today, that day) must read it again.
    bool touches(TodoModel::TodoType type, const QDate& day = {}) const;
    void add(const TodoStoreChange& other);
};

Q_DECLARE_METATYPE(TodoStoreChange)
