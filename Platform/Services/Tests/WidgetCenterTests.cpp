#include "WidgetCenter.h"

#include <QTest>

using Platform::WidgetCenter;

class WidgetCenterTests : public QObject
{
    Q_OBJECT

private slots:
    void everyReloadIsCounted()
    {
        const int before = WidgetCenter::shared().reloadCount();
        WidgetCenter::shared().reloadAllTimelines();
        WidgetCenter::shared().reloadAllTimelines();
        QCOMPARE(WidgetCenter::shared().reloadCount(), before + 2);
    }
};

QTEST_GUILESS_MAIN(WidgetCenterTests)
#include "WidgetCenterTests.moc"
