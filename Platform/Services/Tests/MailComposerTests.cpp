#include "DesktopAssociations.h"
#include "MailComposer.h"

#include <QDesktopServices>
#include <QTest>
#include <QUrlQuery>

using Platform::MailComposer;

// Takes the addresses handed to the "mailto" handler.
class MailReceiver : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> received;

public slots:
    void open(const QUrl& url) { received << url; }
};

class MailComposerTests : public QObject
{
    Q_OBJECT

private slots:
    void mailCanBeSentOnlyWithAMailProgram()
    {
        DesktopAssociations desktop;
        desktop.addProgram("https");
        QVERIFY(!MailComposer::canSendMail());
        desktop.addProgram("mailto");
        QVERIFY(MailComposer::canSendMail());
    }

    void theBodyComesBackByteForByte_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("lines") << QStringLiteral("\n\nDevice : Desktop\nApp version : 1.0");
        QTest::newRow("reserved characters") << QStringLiteral("a+b & c=d ?x#y %20 /");
        QTest::newRow("korean") << QStringLiteral("안녕하세요\n");
        QTest::newRow("empty") << QString();
    }

    void theBodyComesBackByteForByte()
    {
        QFETCH(QString, body);
        const QUrl url = MailComposer::mailUrl("support@example.com", body);
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), "mailto");
        QCOMPARE(url.path(), "support@example.com");
        const QUrlQuery query(url);
        QCOMPARE(query.queryItems().size(), 1);
        QCOMPARE(query.queryItemValue("body", QUrl::FullyDecoded), body);
        QVERIFY(!query.hasQueryItem("subject"));
    }

    void aMailIsHandedOverNeverSent()
    {
        MailReceiver receiver;
        QDesktopServices::setUrlHandler("mailto", &receiver, "open");
        const auto result = MailComposer::compose("support@example.com", "hello");
        QDesktopServices::unsetUrlHandler("mailto");
        QCOMPARE(result, MailComposer::Result::handedOver);
        QCOMPARE(receiver.received, QList<QUrl>{MailComposer::mailUrl("support@example.com", "hello")});
    }
};

QTEST_MAIN(MailComposerTests)
#include "MailComposerTests.moc"
