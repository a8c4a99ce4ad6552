// Moves objects between the Item and the Note entity of a store mirrored through a cloud
// folder, as a to-do moves between its lists, until it is killed. Arguments: the store, the
// cloud folder, and "each" (one object a save, in turn, printing "<n> <entity>" once each
// save returned) or "all" (every Item to a Note in one save, printing "moved" once it
// returned, then waiting).
#include "StoreFixture.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

using namespace Platform;

namespace {

constexpr int objects = 10;

// The same identities in every run, so that the runs after a kill move the same objects.
QUuid identity(int n)
{
    return QUuid::createUuidV5(QUuid(), QStringLiteral("moved %1").arg(n));
}

std::shared_ptr<ManagedObject> holder(ManagedObjectContext& context, int n)
{
    for (const QString& entity : {QStringLiteral("Item"), QStringLiteral("Note")}) {
        FetchRequest request(entity);
        request.setPredicate(Predicate::equal(QStringLiteral("id"), identity(n)));
        if (const auto found = context.fetch(request); !found.isEmpty())
            return found.first();
    }
    return nullptr;
}

// Deletes the object and inserts one of the same identity in the other entity.
void move(ManagedObjectContext& context, const std::shared_ptr<ManagedObject>& object, int n)
{
    const bool toNote = object->objectID().entityName == QLatin1String("Item");
    auto moved = context.insertNewObject(toNote ? QStringLiteral("Note") : QStringLiteral("Item"));
    moved->setValue(QStringLiteral("id"), identity(n));
    moved->setValue(toNote ? QStringLiteral("text") : QStringLiteral("title"), QStringLiteral("object %1").arg(n));
    context.deleteObject(object);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    StoreFixture::Options options;
    options.remoteChanges = true;
    options.mirrored = true;
    options.cloudDirectory = QString::fromLocal8Bit(argv[2]);
    auto container = StoreFixture::loadedContainer(QString::fromLocal8Bit(argv[1]), options);
    auto context = StoreFixture::configuredContext(*container, QStringLiteral("CrashMover"));
    context->performAndWait([&] {
        for (int n = 0; n < objects; ++n) {
            if (!holder(*context, n)) {
                auto item = context->insertNewObject(QStringLiteral("Item"));
                item->setValue(QStringLiteral("id"), identity(n));
                item->setValue(QStringLiteral("title"), QStringLiteral("object %1").arg(n));
            }
        }
        context->save();
    });
    if (QByteArrayView(argv[3]) == "all") {
        context->performAndWait([&] {
            for (int n = 0; n < objects; ++n) {
                if (const auto object = holder(*context, n); object->objectID().entityName == QLatin1String("Item"))
                    move(*context, object, n);
            }
            context->save();
        });
        std::printf("moved\n");
        std::fflush(stdout);
        QThread::sleep(3600);
        return 0;
    }
    for (int step = 0;; ++step) {
        const int n = step % objects;
        QString entity;
        context->performAndWait([&] {
            move(*context, holder(*context, n), n);
            context->save();
            entity = holder(*context, n)->objectID().entityName;
        });
        std::printf("%d %s\n", n, qPrintable(entity));
        std::fflush(stdout);
    }
}
