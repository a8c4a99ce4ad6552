#pragma once

#include "CoreDataCloudHistory.h"

#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <memory>

// A history run held in flight: its first report waits until nothing owns the tracker any
// more, or until ownerLetGo is set (for when the run itself keeps the tracker), so that the
// owner's release meets a run under way. The handler goes with the tracker, and so tells on
// which thread, and whether, the tracker ended.
struct HeldHistoryRun
{
    std::weak_ptr<CoreDataCloudHistory> tracker;
    std::atomic_bool ownerLetGo = false;
    QSemaphore entered;
    QSemaphore ended;
    std::atomic<QThread*> endedOn = nullptr;
    std::atomic_int reports = 0;

    UpdatedRemote handler()
    {
        struct EndWitness
        {
            HeldHistoryRun* run;
            ~EndWitness()
            {
                run->endedOn = QThread::currentThread();
                run->ended.release();
            }
        };
        return [witness = std::shared_ptr<EndWitness>(new EndWitness{this})](const RemoteHistoryResult&) {
            HeldHistoryRun& run = *witness->run;
            if (run.reports++ > 0)
                return;
            run.entered.release();
            while (!run.tracker.expired() && !run.ownerLetGo)
                QThread::yieldCurrentThread();
        };
    }
};
