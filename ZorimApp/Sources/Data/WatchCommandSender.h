#pragma once

#include "ZorimAppExport.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

class ZorimWatchConnection;

// The app's one watch connection as screens hold it: QML can ask it to push something,
// by the command's message text (for example "updateShowsSomedayTodoUpside").
class ZORIM_APP_EXPORT WatchCommandSender : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application's watch connection")

public:
    WatchCommandSender(std::shared_ptr<ZorimWatchConnection> connection, QObject* parent);

    const std::shared_ptr<ZorimWatchConnection>& connection() const { return m_connection; }

    // A text that names no command is logged and ignored.
    Q_INVOKABLE void sendCommand(const QString& rawCommand);

private:
    const std::shared_ptr<ZorimWatchConnection> m_connection;
};
