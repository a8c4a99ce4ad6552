#include "MailView.h"

#include "Common/DeviceInfo.h"
#include "MailComposer.h"

MailView::MailView(QObject* parent)
    : QObject(parent)
{
}

QString MailView::body()
{
    return QStringLiteral("\n\nDevice : ") + DeviceInfo::currentModel() + QStringLiteral("\nSystem : ")
        + DeviceInfo::osName() + QStringLiteral(", version ") + DeviceInfo::osInfo()
        + QStringLiteral("\nApp version : ") + DeviceInfo::appVersion() + QStringLiteral("\nApp: Zorim Todo");
}

void MailView::present()
{
    using Platform::MailComposer;
    m_result = MailComposer::compose(supportAddress, body()) == MailComposer::Result::handedOver ? Result::handedOver
                                                                                                 : Result::failed;
    emit resultChanged();
}
