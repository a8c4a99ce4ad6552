#include "BundleModel.h"

#include "Bundle.h"

#include <QtGlobal>

const QString coreDataBundleIdentifier = QStringLiteral(ZORIM_APP_ID ".ZorimCoreData");

namespace {
const bool registered = [] {
    Platform::Bundle::registerBundle(Platform::Bundle(coreDataBundleIdentifier));
    return true;
}();
} // namespace

std::shared_ptr<const Platform::ManagedObjectModel> bundleModel(const QString& name)
{
    const auto bundle = Platform::Bundle::withIdentifier(coreDataBundleIdentifier);
    const auto path = bundle ? bundle->resourcePath(name, QStringLiteral("momd")) : std::nullopt;
    auto model = path ? Platform::ManagedObjectModel::load(*path) : nullptr;
    if (!model)
        qFatal("Error initializing mom");
    return model;
}
