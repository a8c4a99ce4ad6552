#pragma once

#include "Data/TodoModel.h"

#include <QList>
#include <QString>

// The change log another installation leaves in the cloud folder, as it appends it, one
// checked line a save, never written anew (as a log of an earlier version, or one that has
// grown since it was last written anew): the benchmark store's to-dos (BenchmarkTodos), its
// today and someday ones, created one a save, then editRounds rounds in which each today
// to-do is renamed and its completion switched, one edit a save. The last round gives every
// to-do back the values it was created with, so the log leads to the rows the raw store
// holds; editRounds is even for that.
namespace PeerChangeLog {

// The identifier of the installation whose log it is; the log's name is "<origin>.jsonl".
QString origin();

// Writes the log at path. Throws std::runtime_error when it cannot.
void write(const QString& path, int todayCount, int editRounds);

// The to-dos a log leads to, read plainly: each line's checksum checked and its JSON parsed,
// each change's values laid over its to-do's in the order of the log. Throws
// std::runtime_error when the log cannot be read.
struct Todos
{
    QList<TodoModel> today;
    QList<TodoModel> someday;
};
Todos read(const QString& path);

} // namespace PeerChangeLog
