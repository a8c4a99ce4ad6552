// The program ends while a history run is under way: the owner lets go of the tracker during
// the run's report, and main returns. The tracker, its run and its thread must all be over by
// then; whatever is still running after main returned meets the statics exit destroys, which
// a sanitizer build reports.
#include "BundleModel.h"
#include "HeldHistoryRun.h"
#include "NotificationCenter.h"
#include "PersistenceController.h"
#include "PersistentStoreCoordinator.h"
#include "TemporaryHome.h"

#include <QCoreApplication>
#include <cstdio>

using namespace Platform;

namespace {

// Made before main, so ended after every static that main's work makes.
HeldHistoryRun run;

// A run main left behind goes on only now, and is waited for, so that what it reaches after
// the statics went is seen.
struct RunLetGoAtExit
{
    ~RunLetGoAtExit()
    {
        run.ownerLetGo = true;
        run.ended.acquire();
    }
} runLetGoAtExit;

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    TemporaryHome home;
    PersistenceController controller("Zorim", home.path(), false, true, bundleModel("Zorim"));
    controller.configure();
    controller.container()->loadPersistentStores([](const PersistentStoreDescription&, const auto&) {});

    auto tracker = CoreDataCloudHistory::create(QStringLiteral("ZorimCoreData"), home.path(), run.handler());
    run.tracker = tracker;
    tracker->startStoreRemoteChangeNotification(controller.container());
    NotificationCenter::defaultCenter().post(
        {PersistentStoreRemoteChangeNotification, controller.container()->persistentStoreCoordinator().get(), {}});
    run.entered.acquire();
    tracker.reset();

    if (run.endedOn != QThread::currentThread()) {
        std::fputs("the tracker outlived its owner's release\n", stderr);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
