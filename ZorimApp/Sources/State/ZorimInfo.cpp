#include "ZorimInfo.h"

#include "Common/Logger.h"

ZorimInfo::ZorimInfo(QObject* parent)
    : QObject(parent)
    , m_bundleIdentifier(Logger::bundleIdentifier())
{
}
