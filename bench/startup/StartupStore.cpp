// Writes the benchmark to-dos into the store under ZORIM_HOME, so that the app's start can be
// measured on a large store: ZorimStartupStore TODAY_COUNT. Those of today are left out: the
// start then shows the rows it shows on a small store, and only the store's size differs.
#include "BenchmarkStore.h"

#include "Common/Clock.h"
#include "ZorimCoreData.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    bool isNumber = false;
    const int todayCount = argc == 2 ? QString::fromLocal8Bit(argv[1]).toInt(&isNumber) : 0;
    if (!isNumber || todayCount < 0) {
        std::fputs("usage: ZorimStartupStore TODAY_COUNT (the store under ZORIM_HOME)\n", stderr);
        return EXIT_FAILURE;
    }
    ZorimCoreData coreData;
    bool loaded = false;
    coreData.setLogHandler([&loaded](const ZorimCoreData::LoadReport& report) {
        if (const auto* location = std::get_if<QString>(&report))
            loaded = !location->isEmpty();
    });
    coreData.load({});
    if (!loaded) {
        std::fputs("the store did not load\n", stderr);
        return EXIT_FAILURE;
    }
    BenchmarkStore::fill(coreData, todayCount, Clock::now().date());
    return EXIT_SUCCESS;
}
