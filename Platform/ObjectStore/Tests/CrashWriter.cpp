// Saves one Item after another into the store given as argument and prints the rank of
// each one whose save returned, until it is killed.
#include "StoreFixture.h"

#include <QCoreApplication>
#include <cstdio>

using namespace Platform;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    auto container = StoreFixture::loadedContainer(QString::fromLocal8Bit(argv[1]));
    auto context = StoreFixture::configuredContext(*container, QStringLiteral("CrashWriter"));
    for (qint64 rank = 0;; ++rank) {
        StoreFixture::saveItem(*context, QStringLiteral("item %1").arg(rank), rank);
        std::printf("%lld\n", static_cast<long long>(rank));
        std::fflush(stdout);
    }
}
