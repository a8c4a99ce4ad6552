#include "Common/Colors.h"
#include "Common/TextContrast.h"

#include <QTest>

class TextContrastTests : public QObject
{
    Q_OBJECT

private slots:
    void ratio_data()
    {
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        QTest::addColumn<double>("expected");
        QTest::newRow("black on white") << Colors::black() << Colors::white() << 21.0;
        QTest::newRow("white on black, either order") << Colors::white() << Colors::black() << 21.0;
        QTest::newRow("the same colour") << Colors::gray400() << Colors::gray400() << 1.0;
        QTest::newRow("white on light grey") << Colors::white() << Colors::gray400() << 1.43;
        QTest::newRow("near black on light grey") << Colors::gray900() << Colors::gray400() << 11.16;
        QTest::newRow("white on red") << Colors::white() << Colors::vembaRed() << 3.73;
    }
    void ratio()
    {
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        QFETCH(double, expected);
        QVERIFY2(qAbs(TextContrast::ratio(first, second) - expected) < 0.01,
                 qPrintable(QString::number(TextContrast::ratio(first, second))));
    }

    void readableOn_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("near black") << Colors::gray900() << Colors::white();
        QTest::newRow("light grey") << Colors::gray400() << Colors::gray900();
        QTest::newRow("green") << Colors::zorimGreen() << Colors::gray900();
        QTest::newRow("red: neither white nor near black reads") << Colors::vembaRed() << Colors::black();
        QTest::newRow("white") << Colors::white() << Colors::gray900();
    }
    void readableOn()
    {
        QFETCH(QColor, background);
        QFETCH(QColor, expected);
        const QColor text = TextContrast::readableOn(background);
        QCOMPARE(text, expected);
        QVERIFY(TextContrast::ratio(text, background) >= TextContrast::smallTextRatio);
    }
};

QTEST_GUILESS_MAIN(TextContrastTests)
#include "TextContrastTests.moc"
