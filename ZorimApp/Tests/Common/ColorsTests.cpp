#include "Common/Colors.h"

#include <QTest>

class ColorsTests : public QObject
{
    Q_OBJECT

private slots:
    void components_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::newRow("zorimPink") << Colors::zorimPink() << 246 << 97 << 97;
        QTest::newRow("zorimGreen") << Colors::zorimGreen() << 39 << 174 << 108;
        QTest::newRow("vembaRed") << Colors::vembaRed() << 233 << 77 << 77;
        QTest::newRow("vembaBlue") << Colors::vembaBlue() << 41 << 85 << 230;
        QTest::newRow("white") << Colors::white() << 255 << 255 << 255;
        QTest::newRow("gray100") << Colors::gray100() << 246 << 248 << 250;
        QTest::newRow("gray200") << Colors::gray200() << 240 << 242 << 244;
        QTest::newRow("gray300") << Colors::gray300() << 232 << 234 << 238;
        QTest::newRow("gray400") << Colors::gray400() << 216 << 216 << 216;
        QTest::newRow("gray700") << Colors::gray700() << 153 << 153 << 153;
        QTest::newRow("gray800") << Colors::gray800() << 102 << 102 << 102;
        QTest::newRow("gray900") << Colors::gray900() << 34 << 34 << 34;
        QTest::newRow("black") << Colors::black() << 0 << 0 << 0;
    }
    void components()
    {
        QFETCH(QColor, color);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        QCOMPARE(color.spec(), QColor::Rgb);
        // Components are single precision.
        QCOMPARE(color.redF(), red / 255.0f);
        QCOMPARE(color.greenF(), green / 255.0f);
        QCOMPARE(color.blueF(), blue / 255.0f);
        QCOMPARE(color.alphaF(), 1.0f);

        // QML reads the same colour.
        Colors palette;
        const QByteArray name = QTest::currentDataTag();
        QCOMPARE(palette.property(name).value<QColor>(), color);
    }

    void neutralGreys()
    {
        QCOMPARE(Colors::gray700().redF(), 0.6f);
        QCOMPARE(Colors::gray800().blueF(), 0.4f);
    }
};

QTEST_GUILESS_MAIN(ColorsTests)
#include "ColorsTests.moc"
