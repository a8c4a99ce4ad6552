#include "Screens/Setting/MailView.h"

#include "Common/DeviceInfo.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

// Takes the mails handed to the desktop's mail program.
class MailProgram : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> received;
    Q_INVOKABLE void open(const QUrl& url) { received << url; }
};

class MailViewTests : public QObject
{
    Q_OBJECT

private slots:
    void theBodyTellsTheDeviceSystemAndAppVersion()
    {
        QCOMPARE(MailView::body(), "\n\nDevice : " + DeviceInfo::currentModel() + "\niOS version : "
                                       + DeviceInfo::osInfo() + "\nApp version : " + DeviceInfo::appVersion()
                                       + "\nApp: Zorim Todo");
        QVERIFY(!MailView::body().endsWith('\n'));
    }

    void theMailReachesTheMailProgramByteForByteWithoutSubject()
    {
        MailProgram program;
        QDesktopServices::setUrlHandler("mailto", &program, "open");
        MailView mail;
        QSignalSpy finished(&mail, &MailView::resultChanged);
        mail.present();
        QDesktopServices::unsetUrlHandler("mailto");

        QCOMPARE(finished.count(), 1);
        QCOMPARE(mail.result(), MailView::Result::handedOver);
        QCOMPARE(program.received.size(), 1);
        const QUrl& url = program.received.constFirst();
        QCOMPARE(url.path(), MailView::supportAddress);
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue("body", QUrl::FullyDecoded).toUtf8(), MailView::body().toUtf8());
        QVERIFY(!query.hasQueryItem("subject"));
    }
};

QTEST_MAIN(MailViewTests)
#include "MailViewTests.moc"
