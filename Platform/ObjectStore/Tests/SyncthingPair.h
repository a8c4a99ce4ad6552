#pragma once

#include <QNetworkAccessManager>
#include <QProcess>
#include <QString>

#include <array>
#include <memory>

// Two Syncthing instances on loopback that keep two folders as one, as two computers' file-sync
// tool does: each scans and sends on its own, with its own delays, conflict copies and handling
// of a folder that goes away. For soaks run by hand; Syncthing is found on the path.
class SyncthingPair
{
public:
    // Whether a Syncthing program can be started here.
    static bool available();

    // Starts both instances, with their settings under home, and waits until they are connected;
    // failed() then says why they are not.
    SyncthingPair(const QString& home, const QString& folderA, const QString& folderB);
    ~SyncthingPair();

    SyncthingPair(const SyncthingPair&) = delete;
    SyncthingPair& operator=(const SyncthingPair&) = delete;

    QString failed() const { return m_failed; }

    // Asks the side's instance to look at its folder now, without waiting for it.
    void nudge(int side);

    // Waits until both folders hold the same files with the same bytes, nudging both instances
    // meanwhile; false, with the difference in why, if they do not within the time given.
    bool waitUntilAlike(int seconds, QString* why);

private:
    struct Instance
    {
        QString home;
        QString folder;
        QString deviceId;
        quint16 guiPort = 0;
        quint16 listenPort = 0;
        std::unique_ptr<QProcess> process;
    };

    bool generate(Instance& instance);
    void configure(const Instance& instance) const;
    bool start(Instance& instance);
    bool connected(const Instance& instance);
    QByteArray request(const Instance& instance, const QByteArray& verb, const QString& path);

    std::array<Instance, 2> m_instances;
    QNetworkAccessManager m_network;
    QString m_failed;
};
