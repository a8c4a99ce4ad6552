#pragma once

#include "Bundle.h"

#include <QLockFile>
#include <QObject>
#include <QStringList>
#include <memory>

class QLocalServer;

namespace Platform {

// One running copy of the program per home folder, as the phone platform runs an app once.
// The first start holds a lock file in the app-group folder and listens on a local socket
// beside it; a later start hands its arguments to that copy and ends.
class PLATFORM_BUNDLE_EXPORT RunningCopy : public QObject
{
    Q_OBJECT

public:
    explicit RunningCopy(const QString& folder = defaultFolder(), QObject* parent = nullptr);
    ~RunningCopy() override;

    // The app-group folder of the main bundle.
    static QString defaultFolder();
    static QString socketPath(const QString& folder);

    // True when this process now is the running copy; false when another copy holds the folder.
    bool claim();
    // Hands the arguments to the copy that holds the folder; false when none takes them.
    bool sendToRunningCopy(const QStringList& arguments) const;

signals:
    // A later start handed over its arguments (possibly none).
    void argumentsReceived(const QStringList& arguments);

private:
    void acceptStarts();

    const QString m_folder;
    QLockFile m_lock;
    QLocalServer* m_server = nullptr;
};

} // namespace Platform
