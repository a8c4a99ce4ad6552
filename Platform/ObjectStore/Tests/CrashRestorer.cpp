// Puts the two stores given after the store's path in its place in turn, loading it again
// after each, and prints the number of each replacement that returned, until it is killed.
#include "StoreFixture.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

using namespace Platform;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString store = QString::fromLocal8Bit(argv[1]);
    const QStringList replacements{QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])};
    auto container = StoreFixture::loadedContainer(store);
    const auto coordinator = container->persistentStoreCoordinator();
    for (qint64 round = 0;; ++round) {
        coordinator->replacePersistentStore(store, replacements.at(round % 2));
        container->loadPersistentStores(
            [](const PersistentStoreDescription&, const std::optional<ObjectStoreError>& error) {
                if (error)
                    std::exit(1);
            });
        std::printf("%lld\n", static_cast<long long>(round));
        std::fflush(stdout);
    }
}
