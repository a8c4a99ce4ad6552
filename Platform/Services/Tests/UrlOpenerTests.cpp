#include "DesktopAssociations.h"
#include "UrlOpener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

using Platform::UrlOpener;

// Takes the addresses handed to a scheme's in-process handler.
class UrlReceiver : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> received;

public slots:
    void open(const QUrl& url) { received << url; }
};

class UrlOpenerTests : public QObject
{
    Q_OBJECT

private slots:
    void aSchemeCanBeOpenedOnlyWhenTheDesktopNamesAProgram()
    {
        DesktopAssociations desktop;
        QVERIFY(!UrlOpener::canOpen(QUrl("mailto:someone@example.com")));
        desktop.addProgram("mailto");
        QVERIFY(UrlOpener::canOpen(QUrl("mailto:someone@example.com")));
        QVERIFY(UrlOpener::canOpen(QUrl("MAILTO:someone@example.com")));
        QVERIFY(!UrlOpener::canOpen(QUrl("https://example.com")));
        QVERIFY(!UrlOpener::canOpen(QUrl()));
    }

    // The desktop's own answer: a program named for the scheme counts only when its entry
    // and its command are installed, and without xdg-utils there is nobody to ask.
    void onlyAnInstalledProgramNamedByTheDesktopCounts_data()
    {
        QTest::addColumn<bool>("writesEntry");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("hasDesktopTools");
        QTest::addColumn<bool>("expected");
        QTest::newRow("installed") << true << "true" << true << true;
        QTest::newRow("no desktop entry") << false << "true" << true << false;
        QTest::newRow("command not installed") << true << "no-such-mail-program" << true << false;
        QTest::newRow("no xdg-utils") << true << "true" << false << false;
    }
    void onlyAnInstalledProgramNamedByTheDesktopCounts()
    {
        QFETCH(bool, writesEntry);
        QFETCH(QString, command);
        QFETCH(bool, hasDesktopTools);
        QFETCH(bool, expected);
        DesktopAssociations desktop;
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QFile list(config + "/mimeapps.list");
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("[Default Applications]\nx-scheme-handler/mailto=mail.desktop;\n");
        list.close();
        if (writesEntry) {
            QFile entry(data + "/applications/mail.desktop");
            QVERIFY(entry.open(QIODevice::WriteOnly));
            entry.write("[Desktop Entry]\nType=Application\nName=Mail\nExec=" + command.toUtf8() + " %u\n");
        }
        if (!hasDesktopTools)
            desktop.removeDesktopTools();
        QCOMPARE(UrlOpener::canOpen(QUrl("mailto:someone@example.com")), expected);
    }

    void theApplicationsFoldersCountAndRemovedOrEmptyEntriesDoNot()
    {
        DesktopAssociations desktop;
        const QString applications =
            QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation).constLast() + "/applications";
        QVERIFY(QDir().mkpath(applications));
        QFile cache(applications + "/mimeinfo.cache");
        QVERIFY(cache.open(QIODevice::WriteOnly));
        cache.write("[MIME Cache]\nx-scheme-handler/https=browser.desktop;\nx-scheme-handler/ftp=\n");
        cache.close();
        QFile list(applications + "/mimeapps.list");
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("[Removed Associations]\nx-scheme-handler/sms=phone.desktop;\n");
        list.close();

        QVERIFY(UrlOpener::canOpen(QUrl("https://example.com")));
        QVERIFY(!UrlOpener::canOpen(QUrl("ftp://example.com")));
        QVERIFY(!UrlOpener::canOpen(QUrl("sms:123")));
    }

    void openingHandsTheAddressToItsHandler()
    {
        UrlReceiver receiver;
        QDesktopServices::setUrlHandler("https", &receiver, "open");
        QVERIFY(UrlOpener::open(QUrl("https://example.com/page")));
        QVERIFY(!UrlOpener::open(QUrl("https://exa mple.com", QUrl::StrictMode)));
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(receiver.received, QList<QUrl>{QUrl("https://example.com/page")});
    }
};

QTEST_MAIN(UrlOpenerTests)
#include "UrlOpenerTests.moc"
