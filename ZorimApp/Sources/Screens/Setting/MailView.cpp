/*
 * Joins the device details into the feedback mail's text and hands it over with the support
 * address; present signals its result after each try, also when it is unchanged.
 */
#include "MailView.h"

#include "Common/DeviceInfo.h"
#include "State/MailSending.h"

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
    m_result = handMailOver(supportAddress, body()) ? Result::handedOver : Result::failed;
    emit resultChanged();
}
