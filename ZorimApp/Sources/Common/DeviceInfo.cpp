#include "DeviceInfo.h"

#include "Bundle.h"

#include <QSysInfo>

QString DeviceInfo::osInfo()
{
    return threePartVersion(QVersionNumber::fromString(QSysInfo::productVersion()));
}

QString DeviceInfo::osName()
{
    return QSysInfo::prettyProductName();
}

QString DeviceInfo::currentModel()
{
    return QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::currentCpuArchitecture();
}

QString DeviceInfo::appVersion()
{
    const QVariant version = Platform::Bundle::main().object(QStringLiteral("CFBundleShortVersionString"));
    return version.metaType() == QMetaType::fromType<QString>() ? version.toString() : QString();
}

QString DeviceInfo::threePartVersion(const QVersionNumber& version)
{
    return QStringLiteral("%1.%2.%3")
        .arg(version.majorVersion())
        .arg(version.minorVersion())
        .arg(version.microVersion());
}
