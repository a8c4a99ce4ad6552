#include "Clock.h"

#include <QMutex>
#include <optional>

namespace {
QMutex pinMutex;
std::optional<QDateTime> pinnedMoment;
} // namespace

QDateTime Clock::now()
{
    {
        QMutexLocker lock(&pinMutex);
        if (pinnedMoment)
            return pinnedMoment->toLocalTime();
    }
    return QDateTime::currentDateTime();
}

void Clock::pin(const QDateTime& moment)
{
    QMutexLocker lock(&pinMutex);
    pinnedMoment = moment;
}

void Clock::unpin()
{
    QMutexLocker lock(&pinMutex);
    pinnedMoment.reset();
}
