#pragma once

#include "ZorimAppExport.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <vector>

// A zone's offsets from UTC over a span of instants, read from the zone once: the local
// calendar day of many instants without asking the zone for each. Any thread.
class ZORIM_APP_EXPORT ZoneOffsets
{
public:
    // The span runs from `first` to `last`, both included.
    ZoneOffsets(const QTimeZone& zone, const QDateTime& first, const QDateTime& last);

    // The calendar day in the zone of an instant within the span, as QDateTime::toTimeZone
    // gives it.
    QDate dateOf(const QDateTime& instant) const;

private:
    struct Change
    {
        qint64 at;     // milliseconds since 1970
        qint64 offset; // milliseconds
    };

    qint64 m_offsetAtFirst;
    std::vector<Change> m_changes;
};
