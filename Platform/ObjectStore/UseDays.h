#pragma once

#include <QDateTime>
#include <QtGlobal>
#include <optional>

namespace Platform {

class SqliteDatabase;

// The days a store was used on, counted as its clock shows them: a day counts once, when it
// differs from the last one counted. How long deletes are kept, and how long a peer's log
// must stay unchanged before it counts as given up, go by these days as well as by the
// clock: a clock set ahead by a month or a year then counts one day, not thirty, and can
// neither drop a delete a peer has yet to read nor fold away the log of an installation
// that still writes. Kept in the store's metadata.
namespace UseDays {

// Under the lock: counts the day `now` shows, unless it was the last one counted, and
// returns how many days have been counted.
qint64 note(SqliteDatabase& db, const QDateTime& now);
// Under the lock: how many days have been counted.
qint64 count(SqliteDatabase& db);
// Under the lock: the moment `now` showed on the day counted `days` counted days ago, or
// none when fewer have been counted.
std::optional<QDateTime> dayAgo(SqliteDatabase& db, int days);

} // namespace UseDays

} // namespace Platform
