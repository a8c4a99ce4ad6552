#pragma once

#include "Data/TodoBatch.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <functional>
#include <memory>

class PersistenceController;
namespace Platform {
class ManagedObjectContext;
class PersistentStoreCoordinator;
} // namespace Platform

// One installation: its own data folder, the cloud folder of the home shared with the others.
// The zone is the process's, pinned while the installation works: the app reads no other.
// Imports wait for sync(), so that two installations write before either sees the other.
class Installation
{
public:
    Installation(const QString& folder, QByteArray zone);
    ~Installation();

    // Writes through the app's own operations, as its screens do.
    void write(const std::function<void(TodoBatch&)>& work);
    // The day's list as the app reads it: "title:index" in order.
    QStringList list(QDate day);
    // The to-dos a fetch of the day's rows finds, in the same form.
    QStringList fetched(QDate day);
    // A day's start on this installation's calendar, as the calendar hands it to the writer.
    QDateTime startOf(QDate day);
    void sync();

private:
    Platform::PersistentStoreCoordinator* coordinator() const;

    QByteArray m_zone;
    std::unique_ptr<PersistenceController> m_controller;
    std::shared_ptr<Platform::ManagedObjectContext> m_context;
};

// A new to-do of the day of date, to be created.
TodoModel todayTodo(const QString& text, const QDateTime& date);
// "title:position" for each title, as list() reads a whole list.
QStringList numbered(const QStringList& titles);
