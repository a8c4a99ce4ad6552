/*
 * Runs two Syncthing processes on loopback and compares the folders they keep in step. The
 * constructor gives both instances ports and an identity, then writes their settings and starts
 * them, and at last polls until each reports the other as connected. If a step fails, m_failed
 * holds the reason and the remaining steps are left out. Afterwards waitUntilAlike asks both sides
 * for scans over the local REST interface and compares digests of the files, and the destructor
 * ends the processes.
 */
#include "SyncthingPair.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

namespace {

const QByteArray ApiKey = "zorim-soak";
const QString FolderId = QStringLiteral("zorim-soak");

// A port nothing listens on now; another program may take it before Syncthing does, which
// shows as an instance that does not start.
quint16 freePort()
{
    QTcpServer probe;
    // Port 0 lets the system choose a free port. The probe stops listening when the function
    // returns, which frees the port for Syncthing; 0 comes back when listening failed.
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// The folder's files by their path inside it, with a digest of their bytes, leaving out what
// Syncthing keeps for itself: its marker and the temporary files it writes a copy into.
QMap<QString, QByteArray> contents(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Hidden files are included, so a dot file that reached only one side shows up as a
    // difference.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir root(folder);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        const QString name = it.fileName();
        // The first two are matched against the start of the path, so only at the top of the
        // folder; the temporary names are matched in every subfolder.
        if (relative.startsWith(QLatin1String(".stfolder")) || relative.startsWith(QLatin1String(".stversions"))
            || name.startsWith(QLatin1String(".syncthing.")) || name.startsWith(QLatin1String("~syncthing~")))
            continue;
        QFile file(path);
        // A file that cannot be opened stays in the map under a text that no SHA-1 digest can
        // equal, being 10 bytes and not 20. It therefore differs from a readable copy on the other
        // side.
        files.insert(relative,
                     file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                                                    : QByteArray("unreadable"));
    }
    return files;
}

} // namespace

bool SyncthingPair::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("syncthing")).isEmpty();
}

SyncthingPair::SyncthingPair(const QString& home, const QString& folderA, const QString& folderB)
{
    const QStringList folders{folderA, folderB};
    // Both identities and all ports must be known before the first configure, since each
    // instance's settings name both devices with their addresses.
    for (int side = 0; side < 2; ++side) {
        Instance& instance = m_instances[side];
        // Side 0 gets SyncthingA and side 1 SyncthingB; configure also uses these folder names as
        // the device names.
        instance.home = QDir(home).filePath(QStringLiteral("Syncthing%1").arg(QChar(u'A' + side)));
        instance.folder = folders.at(side);
        instance.guiPort = freePort();
        instance.listenPort = freePort();
        if (!generate(instance))
            return;
    }
    for (Instance& instance : m_instances) {
        configure(instance);
        if (!start(instance))
            return;
    }
    // A started process is not yet one that answers: connected returns false until the interface
    // replies, so this loop covers the start-up as well as the connecting.
    QDeadlineTimer deadline(60'000);
    while (!connected(m_instances[0]) || !connected(m_instances[1])) {
        if (deadline.hasExpired()) {
            m_failed = QStringLiteral("the two Syncthing instances did not connect within a minute");
            return;
        }
        QTest::qWait(200);
    }
}

SyncthingPair::~SyncthingPair()
{
    for (Instance& instance : m_instances) {
        // An instance has no process when the constructor gave up before reaching it.
        if (!instance.process)
            continue;
        instance.process->terminate();
        // Ten seconds to end in good order, then the kill. The second wait collects the killed
        // process, so that QProcess is not destroyed while it still runs.
        if (!instance.process->waitForFinished(10'000))
            instance.process->kill();
        instance.process->waitForFinished(10'000);
    }
}

bool SyncthingPair::generate(Instance& instance)
{
    QProcess generate;
    generate.start(QStringLiteral("syncthing"),
                   {QStringLiteral("generate"), QStringLiteral("--home=") + instance.home,
                    QStringLiteral("--no-default-folder"), QStringLiteral("--skip-port-probing")});
    generate.waitForFinished(60'000);
    QProcess id;
    id.start(QStringLiteral("syncthing"), {QStringLiteral("--home=") + instance.home, QStringLiteral("--device-id")});
    id.waitForFinished(60'000);
    // Takes the last line, in case others are printed before the identity. Trimming comes first,
    // as the closing line break would otherwise make the last piece empty.
    instance.deviceId = QString::fromUtf8(id.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')).last();
    // A program that could not be started prints nothing, so the length check catches it whatever
    // the exit codes say. Splitting empty output still gives one empty piece, so last() has
    // something to return.
    if (generate.exitCode() != 0 || id.exitCode() != 0 || instance.deviceId.size() < 50) {
        m_failed =
            QStringLiteral("Syncthing made no identity in %1: %2")
                .arg(instance.home, QString::fromUtf8(generate.readAllStandardError() + id.readAllStandardError()));
        return false;
    }
    return true;
}

// Loopback only: no discovery, relays, reports or upgrades. The folder is watched with the
// shortest delay Syncthing takes, and scanned in full only when asked.
void SyncthingPair::configure(const Instance& instance) const
{
    QString devices;
    QString folderDevices;
    // The instance's own device is listed too, so both sides get the same device list.
    for (const Instance& each : m_instances) {
        devices += QStringLiteral("<device id=\"%1\" name=\"%2\" compression=\"metadata\">"
                                  "<address>tcp://127.0.0.1:%3</address></device>\n")
                       .arg(each.deviceId, QFileInfo(each.home).fileName())
                       .arg(each.listenPort);
        folderDevices += QStringLiteral("<device id=\"%1\"></device>").arg(each.deviceId);
    }
    // The first arg call fills %1 to %4 in one go, and each later call fills the lowest number
    // left, so guiPort, ApiKey and listenPort must stay in this order. The lone % in the unit
    // attributes has no digit after it and is left as it is. The folder path is escaped because an
    // ampersand or quote in it would break the XML.
    const QString config =
        QStringLiteral(
            "<configuration version=\"36\">\n"
            "<folder id=\"%1\" label=\"%1\" path=\"%2\" type=\"sendreceive\" rescanIntervalS=\"3600\""
            " fsWatcherEnabled=\"true\" fsWatcherDelayS=\"1\">%3<minDiskFree unit=\"%\">0</minDiskFree></folder>\n"
            "%4"
            "<gui enabled=\"true\" tls=\"false\"><address>127.0.0.1:%5</address><apikey>%6</apikey></gui>\n"
            "<options><listenAddress>tcp://127.0.0.1:%7</listenAddress>"
            "<globalAnnounceEnabled>false</globalAnnounceEnabled><localAnnounceEnabled>false</localAnnounceEnabled>"
            "<relaysEnabled>false</relaysEnabled><natEnabled>false</natEnabled><urAccepted>-1</urAccepted>"
            "<autoUpgradeIntervalH>0</autoUpgradeIntervalH><crashReportingEnabled>false</crashReportingEnabled>"
            "<startBrowser>false</startBrowser><reconnectionIntervalS>1</reconnectionIntervalS>"
            "<minHomeDiskFree unit=\"%\">0</minHomeDiskFree></options>\n"
            "</configuration>\n")
            .arg(FolderId, instance.folder.toHtmlEscaped(), folderDevices, devices)
            .arg(instance.guiPort)
            .arg(QString::fromLatin1(ApiKey))
            .arg(instance.listenPort);
    QFile file(QDir(instance.home).filePath(QStringLiteral("config.xml")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(config.toUtf8());
}

bool SyncthingPair::start(Instance& instance)
{
    instance.process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("STNOUPGRADE"), QStringLiteral("1"));
    instance.process->setProcessEnvironment(environment);
    // Written to a file, the output needs nobody to read it while the process runs; the merged
    // channels put its errors there too.
    instance.process->setStandardOutputFile(QDir(instance.home).filePath(QStringLiteral("syncthing.log")));
    instance.process->setProcessChannelMode(QProcess::MergedChannels);
    instance.process->start(QStringLiteral("syncthing"),
                            {QStringLiteral("serve"), QStringLiteral("--home=") + instance.home,
                             QStringLiteral("--no-browser"), QStringLiteral("--no-restart")});
    // This only shows that the program was launched. If it ends soon after, for instance because
    // its port was taken, the constructor's wait for the connection runs out instead.
    if (!instance.process->waitForStarted(30'000)) {
        m_failed = QStringLiteral("Syncthing did not start: %1").arg(instance.process->errorString());
        return false;
    }
    return true;
}

bool SyncthingPair::connected(const Instance& instance)
{
    // An empty or unreadable reply turns into empty objects, which read as not connected, so this
    // can be asked before the interface is up.
    const QJsonObject connections =
        QJsonDocument::fromJson(request(instance, "GET", QStringLiteral("/rest/system/connections")))
            .object()
            .value(QStringLiteral("connections"))
            .toObject();
    for (const Instance& other : m_instances) {
        // Compares addresses to leave out the instance itself, so the argument must be an element
        // of m_instances and not a copy.
        if (&other != &instance
            && !connections.value(other.deviceId).toObject().value(QStringLiteral("connected")).toBool())
            return false;
    }
    return true;
}

// Makes the asynchronous network call look synchronous by running a local event loop until the
// reply finishes. Other events of this thread are handled meanwhile. Errors are not reported: the
// caller gets whatever body arrived, possibly none.
QByteArray SyncthingPair::request(const Instance& instance, const QByteArray& verb, const QString& path)
{
    QNetworkRequest call(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(instance.guiPort).arg(path)));
    call.setRawHeader("X-API-Key", ApiKey);
    // Without a limit, an instance that accepts the call but never answers would hold the loop
    // below for good.
    call.setTransferTimeout(10'000);
    QNetworkReply* reply = m_network.sendCustomRequest(call, verb);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

void SyncthingPair::nudge(int side)
{
    // Returns when the reply has finished or timed out, and drops its body. A side other than 0 or
    // 1 makes at() throw.
    request(m_instances.at(side), "POST", QStringLiteral("/rest/db/scan?folder=") + FolderId);
}

bool SyncthingPair::waitUntilAlike(int seconds, QString* why)
{
    QDeadlineTimer deadline(seconds * 1000);
    for (;;) {
        nudge(0);
        nudge(1);
        QTest::qWait(150);
        const auto a = contents(m_instances[0].folder);
        const auto b = contents(m_instances[1].folder);
        // Compared before the deadline is looked at, so even a time of 0 seconds gets one full
        // comparison. The requests and the hashing can carry the last round past the deadline.
        if (a == b)
            return true;
        if (deadline.hasExpired()) {
            QStringList differing;
            // This pass finds files that differ or that b lacks, since a missing key gives an
            // empty value, which equals no digest. The next adds only what a lacks, so no file is
            // named twice. With x changed, y only in a and z only in b, the first gives x and y,
            // the second z.
            for (auto file = a.begin(); file != a.end(); ++file) {
                if (b.value(file.key()) != file.value())
                    differing.append(file.key());
            }
            for (auto file = b.begin(); file != b.end(); ++file) {
                if (!a.contains(file.key()))
                    differing.append(file.key());
            }
            *why = QStringLiteral("the folders were not alike after %1 s: %2").arg(seconds).arg(differing.join(", "));
            return false;
        }
    }
}
