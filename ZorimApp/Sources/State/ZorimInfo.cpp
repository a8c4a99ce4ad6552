#include "ZorimInfo.h"

#include "Bundle.h"
#include "ZorimUserDefaults.h"

ZorimInfo::ZorimInfo(QObject* parent)
    : QObject(parent)
    // The settings framework carries the application's identifier.
    , m_bundleIdentifier(Platform::Bundle::main().identifier().value_or(ZorimUserDefaults::serviceIdentifier()))
{
}
