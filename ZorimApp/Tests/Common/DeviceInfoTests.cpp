/*
 * Checks that versions are padded to three numbers, that the running system's version has that
 * shape, and how the app version is read from the main bundle. The app version rows install their
 * own bundle through Bundle::setMain, which is shared state, so cleanup puts an empty bundle back
 * after each test.
 */
#include "Bundle.h"
#include "Common/DeviceInfo.h"

#include <QRegularExpression>
#include <QTest>

using Platform::Bundle;

class DeviceInfoTests : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Bundle::setMain(Bundle()); }

    void threePartVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("expected");
        QTest::newRow("17.0") << "17.0"
                              << "17.0.0";
        QTest::newRow("12") << "12"
                            << "12.0.0";
        QTest::newRow("16.4.1") << "16.4.1"
                                << "16.4.1";
        // Text with no leading number parses to a version without segments, so all three places
        // are filled with zero.
        QTest::newRow("unknown") << "unknown"
                                 << "0.0.0";
    }
    void threePartVersion()
    {
        QFETCH(QString, version);
        QFETCH(QString, expected);
        QCOMPARE(DeviceInfo::threePartVersion(QVersionNumber::fromString(version)), expected);
    }

    void osInfoHasThreeNumbers()
    {
        QVERIFY(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(DeviceInfo::osInfo()).hasMatch());
        QVERIFY(!DeviceInfo::currentModel().trimmed().isEmpty());
    }

    void appVersion_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << QVariant("2.3.1") << "2.3.1";
        QTest::newRow("missing") << QVariant() << "";
        // A number stored under the key is not converted to "231"; a value that is not text counts
        // as absent.
        QTest::newRow("not a text") << QVariant(231) << "";
    }
    void appVersion()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);
        QMap<QString, QVariant> info;
        // An invalid QVariant means the key itself is left out of the map, not stored with a null
        // value.
        if (stored.isValid())
            info.insert("CFBundleShortVersionString", stored);
        Bundle::setMain(Bundle("com.example.app", info));
        QCOMPARE(DeviceInfo::appVersion(), expected);
    }
};

QTEST_GUILESS_MAIN(DeviceInfoTests)
#include "DeviceInfoTests.moc"
