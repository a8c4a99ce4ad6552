#include "DesktopIdentity.h"

#include "Bundle.h"

#include <QGuiApplication>
#include <QIcon>

namespace DesktopIdentity {

void apply()
{
    QGuiApplication::setApplicationDisplayName(displayName);
    if (const auto identifier = Platform::Bundle::main().identifier())
        QGuiApplication::setDesktopFileName(*identifier);
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/ZorimApp/icon.svg")));
}

} // namespace DesktopIdentity
