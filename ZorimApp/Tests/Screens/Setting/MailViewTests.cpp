#include "Screens/Setting/MailView.h"

#include "Common/DeviceInfo.h"

#include <QDesktopServices>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

// Takes the mails handed to the desktop's mail program.
class MailProgram : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> received;
    // Invokable because QDesktopServices calls the handler's method by its name.
    Q_INVOKABLE void open(const QUrl& url) { received << url; }
};

namespace {

// PRETTY_NAME of the system's os-release file.
QString prettyNameOfTheSystem()
{
    // The first file that has the entry wins; the second path is tried when the first cannot be
    // read or lacks it.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.startsWith("PRETTY_NAME="))
                return line.mid(int(strlen("PRETTY_NAME="))).remove('"');
        }
    }
    return {};
}

} // namespace

class MailViewTests : public QObject
{
    Q_OBJECT

private slots:
    // The system line names the running system as its os-release file does, and its version.
    void theBodyTellsTheDeviceSystemAndAppVersion()
    {
        const QStringList lines = MailView::body().split('\n');
        // Two empty lines come first, leaving room to write above the device data.
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0], QString());
        QCOMPARE(lines[1], QString());
        QCOMPARE(lines[2], "Device : " + DeviceInfo::currentModel());
        const QString system = prettyNameOfTheSystem();
        QVERIFY(!system.isEmpty());
        QCOMPARE(lines[3], "System : " + system + ", version " + DeviceInfo::osInfo());
        QCOMPARE(lines[4], "App version : " + DeviceInfo::appVersion());
        QCOMPARE(lines[5], "App: Zorim Todo");
    }

    void theMailReachesTheMailProgramByteForByteWithoutSubject()
    {
        MailProgram program;
        QDesktopServices::setUrlHandler("mailto", &program, "open");
        MailView mail;
        QSignalSpy finished(&mail, &MailView::resultChanged);
        mail.present();
        // The handler is a local object, so it is unregistered before it goes. The checks need no
        // wait, as the mail is handed over within present().
        QDesktopServices::unsetUrlHandler("mailto");

        QCOMPARE(finished.count(), 1);
        QCOMPARE(mail.result(), MailView::Result::handedOver);
        QCOMPARE(program.received.size(), 1);
        const QUrl& url = program.received.constFirst();
        QCOMPARE(url.path(), MailView::supportAddress);
        const QUrlQuery query(url);
        // Decoded fully before comparing, since line breaks and spaces are percent-encoded in the
        // URL.
        QCOMPARE(query.queryItemValue("body", QUrl::FullyDecoded).toUtf8(), MailView::body().toUtf8());
        QVERIFY(!query.hasQueryItem("subject"));
    }
};

QTEST_MAIN(MailViewTests)
#include "MailViewTests.moc"
