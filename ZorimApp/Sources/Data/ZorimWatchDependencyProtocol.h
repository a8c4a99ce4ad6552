#pragma once

#include "Data/WatchTodoModel.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>
#include <memory>
#include <optional>

// What the watch connection reads and writes through: the store in the watch's
// record form, and the setting that puts the someday list on top.
class ZorimWatchDependencyRepositoryProtocol
{
public:
    virtual ~ZorimWatchDependencyRepositoryProtocol() = default;

    virtual bool showsSomedayTodoUpside() const = 0;
    // Block the calling thread while the store is read; none when it cannot be read.
    virtual std::optional<QList<WatchTodoModel>> todayTodoList() = 0;
    virtual std::optional<QList<WatchTodoModel>> somedayTodoList() = 0;
    // Stores the to-do's completion; true once it is on disk, false when there is no
    // such to-do or the write failed.
    virtual QCoro::Task<bool> updateTodo(WatchTodoModel todoModel) = 0;
};

// What the app hands to the watch connection once the store is ready.
class ZorimWatchDependencyProtocol
{
public:
    virtual ~ZorimWatchDependencyProtocol() = default;

    virtual std::shared_ptr<ZorimWatchDependencyRepositoryProtocol> repository() const = 0;
};
