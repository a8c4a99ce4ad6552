#pragma once

#include "HybridClock.h"
#include "ManagedObjectModel.h"
#include "SavedChanges.h"

#include <QByteArray>
#include <QHash>

namespace Platform {

// The changes of a log line, written as the JSON array that its "changes" field holds, one
// record at a time: a save's changes go into its outbox row as this text, with no JSON
// object built for each. Written as Qt's compact JSON writes the same records (keys in
// order), so that a record reads the same whichever wrote it.
class ChangeRecordWriter
{
public:
    explicit ChangeRecordWriter(const ManagedObjectModel& model);

    // carried: the attributes stamped apart from the change; origin: written only when given
    // (a record of a state that another installation stamped).
    void add(const ObjectChange& change, qint64 stamp, const QHash<QString, Stamp>& carried,
             const QString& origin = {});
    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // The array's text ("[]" when nothing was added); the writer starts again empty.
    QByteArray take();

private:
    const ManagedObjectModel& m_model;
    QByteArray m_records;
    qsizetype m_count = 0;
};

} // namespace Platform
