#pragma once

#include "ZorimAppExport.h"

#include <QObject>
#include <QString>
#include <memory>

class ZorimWatchConnection;

// Lets QML ask the app's one watch connection to push something, by the command's
// message text (for example "updateShowsSomedayTodoUpside").
class ZORIM_APP_EXPORT WatchCommandSender : public QObject
{
    Q_OBJECT

public:
    WatchCommandSender(std::shared_ptr<ZorimWatchConnection> connection, QObject* parent);

    // A text that names no command is logged and ignored.
    Q_INVOKABLE void sendCommand(const QString& rawCommand);

private:
    const std::shared_ptr<ZorimWatchConnection> m_connection;
};
