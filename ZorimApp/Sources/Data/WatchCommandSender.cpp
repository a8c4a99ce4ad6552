/*
 * Turns a command's raw text into a watch command and hands it to the connection; text that
 * matches no command ends in a warning.
 */
#include "WatchCommandSender.h"

#include "ZorimWatchConnection.h"

#include <QDebug>

WatchCommandSender::WatchCommandSender(std::shared_ptr<ZorimWatchConnection> connection, QObject* parent)
    : QObject(parent)
    , m_connection(std::move(connection))
{
}

void WatchCommandSender::sendCommand(const QString& rawCommand)
{
    const auto command = ZorimWatchConnection::commandFromRawValue(rawCommand);
    if (!command) {
        qWarning() << "no watch command" << rawCommand;
        return;
    }
    m_connection->sendCommand(*command);
}
