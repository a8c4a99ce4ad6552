#include "ImpactFeedbackGenerator.h"

#include <QTest>

using Platform::ImpactFeedbackGenerator;
using Style = ImpactFeedbackGenerator::Style;

class HapticsTests : public QObject
{
    Q_OBJECT

private slots:
    void everyImpactIsCountedUnderItsStyle()
    {
        const int medium = ImpactFeedbackGenerator::impactCount(Style::medium);
        const int light = ImpactFeedbackGenerator::impactCount(Style::light);
        ImpactFeedbackGenerator generator(Style::medium);
        generator.impactOccurred();
        generator.impactOccurred();
        QCOMPARE(ImpactFeedbackGenerator::impactCount(Style::medium), medium + 2);
        QCOMPARE(ImpactFeedbackGenerator::impactCount(Style::light), light);
    }
};

QTEST_GUILESS_MAIN(HapticsTests)
#include "HapticsTests.moc"
