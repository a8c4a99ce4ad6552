#pragma once

#include "TodoBatch.h"
#include "TodoModel.h"
#include "ZorimAppExport.h"
#include "ZorimWatchConnection.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <qcoro/qcorotask.h>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace Platform {
class ManagedObjectContext;
class Predicate;
} // namespace Platform

// A write that found no store context to work in.
class ZORIM_APP_EXPORT TodoProviderError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What the today and someday providers share: one store context and the watch
// connection, every fetch and change on that context's queue, and after each
// saving write a push of the provider's list to the watch.
//
// Reads without a context give empty lists. Writes without a context, a failed
// fetch and a failed save throw; a failed save is logged and its changes are
// rolled back first. A create or update with needsContextSave false stays pending
// in the context until the next save there.
class ZORIM_APP_EXPORT TodoProvider
{
public:
    virtual ~TodoProvider() = default;
    TodoProvider(const TodoProvider&) = delete;
    TodoProvider& operator=(const TodoProvider&) = delete;

    // Replaces the context and the connection. What is pending in the context it
    // replaces is saved there before the new context does any work; given no context, it
    // is saved before this returns.
    void configure(std::shared_ptr<Platform::ManagedObjectContext> context,
                   std::shared_ptr<ZorimWatchConnection> watchConnection);

    // The to-dos whose id the text spells, in either letter case.
    QCoro::Task<QList<TodoModel>> readTodo(QString id);

    // The model's list type is not read: the provider decides the list.
    QCoro::Task<> createTodo(TodoModel model, bool needsContextSave = true);
    // Overwrites text, completion, date, index, options and alarm switch of the stored
    // to-do with the model's id (the one with the lowest index); the id and the time
    // zone stay. Nothing is written when there is no such to-do.
    QCoro::Task<> updateTodo(TodoModel model, bool needsContextSave = true);
    // Always saved, whatever needsContextSave says, also when the to-do is already gone.
    QCoro::Task<> deleteTodo(TodoModel model, bool needsContextSave = true);

    // Runs work on the context's queue with the lists of both kinds, then saves what it
    // changed (and anything still pending in the context) as one transaction and pushes
    // the changed lists to the watch. When work throws or the save fails, every change is
    // rolled back and the error rethrown: the store stays as it was.
    QCoro::Task<> batch(std::function<void(TodoBatch&)> work);

protected:
    struct Kind
    {
        TodoModel::TodoType type;
        QString typeName;
        bool logsReadWithoutContext;
    };

    explicit TodoProvider(Kind kind);

    QCoro::Task<QList<TodoModel>> read(std::optional<Platform::Predicate> predicate);
    // Every to-do of the list in no particular order, handed to `take` on the context's queue.
    QCoro::Task<> readUnsorted(std::function<void(QList<TodoModel>)> take);

private:
    struct Configuration
    {
        std::shared_ptr<Platform::ManagedObjectContext> context;
        std::shared_ptr<ZorimWatchConnection> watchConnection;
    };

    Configuration configuration() const;
    // Logs when there is no context, if this kind logs reads without one.
    std::shared_ptr<Platform::ManagedObjectContext> readableContext() const;
    // Logs and throws when there is no context.
    Configuration writableConfiguration() const;
    // On the context's queue: saves when asked, or when the context was replaced
    // meanwhile and nobody else will save it.
    void finishWrite(const Configuration& used, bool needsContextSave) const;

    const Kind m_kind;
    // One configure at a time, so each new context waits on the one it replaces.
    QMutex m_configureMutex;
    mutable QMutex m_mutex;
    Configuration m_configuration;
};
