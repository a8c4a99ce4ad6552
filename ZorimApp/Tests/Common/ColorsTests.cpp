#include "Common/Colors.h"

#include <QMetaProperty>
#include <QTest>

class ColorsTests : public QObject
{
    Q_OBJECT

private slots:
    // QML reads every colour of the palette by name: each is there, opaque and in RGB, so a
    // name that lost its value shows up here rather than as a black or missing fill.
    void everyNameQmlReadsIsAnOpaqueColour()
    {
        Colors palette;
        const QMetaObject& meta = Colors::staticMetaObject;
        QVERIFY(meta.propertyCount() > meta.propertyOffset());
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            const QColor color = property.read(&palette).value<QColor>();
            QVERIFY2(color.isValid(), property.name());
            QCOMPARE(color.spec(), QColor::Rgb);
            QCOMPARE(color.alphaF(), 1.0f);
        }
    }
};

QTEST_GUILESS_MAIN(ColorsTests)
#include "ColorsTests.moc"
