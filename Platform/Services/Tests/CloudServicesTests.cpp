#include "CloudServices.h"

#include <QTest>

using Platform::CloudServices;

class CloudServicesTests : public QObject
{
    Q_OBJECT

private slots:
    void configuringIsRecorded()
    {
        QCOMPARE(CloudServices::configureCount(), 0);
        CloudServices::configure();
        QCOMPARE(CloudServices::configureCount(), 1);
    }
};

QTEST_GUILESS_MAIN(CloudServicesTests)
#include "CloudServicesTests.moc"
