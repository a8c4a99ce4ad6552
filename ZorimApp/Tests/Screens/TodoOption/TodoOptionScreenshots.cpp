/*
 * Draws a sheet as QML, saves the picture and counts pixels of known colours in it. A data row
 * names the language and, for the option sheet, the kind of to-do; the test seeds that to-do in
 * the shared fixture and shoot() builds a small scene around the sheet, opens it and returns the
 * image. The clock stays pinned for the whole run, and the language is overridden before a scene
 * is built.
 */
#include "Common/Clock.h"
#include "Common/Colors.h"
#include "Common/ContentLanguage.h"
#include "LocalTimeZone.h"
#include "SheetFixture.h"
#include "TemporaryHome.h"

#include "PhoneScreen.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

// Renders the option sheet (a today to-do, a someday to-do with its D-day, a to-do with its
// alarm on) and the date select at the bottom of a phone-sized window, in both languages,
// into OPTION_SHOTS_DIR, and checks a few points of each picture.
class TodoOptionScreenshots : public QObject
{
    Q_OBJECT

private slots:
    // The import path must be there before shoot() compiles its first component, or "import
    // ZorimApp" has nowhere to resolve.
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral(ZORIM_QML_DIR));
        // Fixed before the fixture is built, so the dates in the pictures do not change with the
        // day of the run.
        Clock::pin(Platform::LocalTimeZone::at(QDate(2026, 3, 5), QTime(10, 0), false));
        m_sheet = std::make_unique<SheetFixture>(m_home.path());
    }

    void cleanupTestCase()
    {
        // The fixture goes first, while the home directory it was given still exists and the clock
        // is still pinned.
        m_sheet.reset();
        Clock::unpin();
    }

    void optionSheet_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("kind");
        // Two languages by three kinds give six rows. The tag, such as option_someday_ko, is also
        // what shoot() passes on as the picture's name.
        for (const QString language : {"en", "ko"}) {
            for (const QString kind : {"today", "someday", "alarm"})
                QTest::addRow("option_%s_%s", qPrintable(kind), qPrintable(language)) << language << kind;
        }
    }
    void optionSheet()
    {
        QFETCH(QString, language);
        QFETCH(QString, kind);
        // Set before the scene is built, so the sheet's texts are evaluated in this language from
        // the start.
        PreferredLanguages::override(QStringList{language});
        const QDateTime day = Clock::now();
        // Stays empty for "today". The someday to-do gets a D-day three days on, 8 March; the
        // alarm one rings at 9:00, an hour before the pinned now.
        QVariantMap options;
        if (kind == "someday")
            options = {{"dday", Date::addDay(day, 3)}};
        if (kind == "alarm")
            options = {{"receiveNotification", true},
                       {"alarm", Platform::LocalTimeZone::at(QDate(2026, 3, 5), QTime(9, 0), false)},
                       {"repeat", QVariantList{1, 3, 5}}};
        // The null QDateTime stands for the missing date of a someday to-do.
        const TodoModel todo = m_sheet->seed(kind == "someday" ? "someday" : "today",
                                             kind == "someday" ? "Book flights to Jeju" : "Water the plants", 0,
                                             kind == "someday" ? QDateTime() : day, options);

        // The bindings are QML text; r is the id of the root item that shoot() wraps around the
        // sheet.
        const QImage image = shoot("TodoOptionsSettingView",
                                   "control: r.fixture.control; calendarControl: r.fixture.calendarControl; "
                                   "notification: r.fixture.notification",
                                   todo);
        QVERIFY(!image.isNull());
        // The left half of the 390 wide window. To-dos with a date must show a large patch of this
        // blue there, the someday one not a single pixel.
        const int tomorrowBlue = countNear(image, Colors::vembaBlue(), QRect(0, 0, 195, 844));
        QVERIFY(kind == "someday" ? tomorrowBlue == 0 : tomorrowBlue > 1000);
        // The bottom 244 rows, 600 to 843. The wide gap between the two limits tells a filled box
        // from a few stray gray pixels.
        const int alarmBox = countNear(image, Colors::gray100(), QRect(0, 600, 390, 244));
        QVERIFY(kind == "alarm" ? alarmBox > 2000 : alarmBox < 200);
        PreferredLanguages::override(std::nullopt);
    }

    void dateSelect_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("dateSelect_en") << QStringLiteral("en");
        QTest::newRow("dateSelect_ko") << QStringLiteral("ko");
    }
    void dateSelect()
    {
        QFETCH(QString, language);
        PreferredLanguages::override(QStringList{language});
        const TodoModel todo = m_sheet->seed("today", "Move me", 0, Clock::now());

        const QImage image =
            shoot("DateSelectView", "notification: r.fixture.notification; userDefaults: r.fixture.userDefaults", todo);
        QVERIFY(!image.isNull());
        // The pink square of the picked day, the dark confirm button.
        QVERIFY(countNear(image, Colors::zorimPink(), QRect(0, 0, 390, 844)) > 500);
        // Looks in the bottom 144 rows, where a full-width button covers far more than 5000
        // pixels.
        QVERIFY(countNear(image, Colors::gray900(), QRect(0, 700, 390, 144)) > 5000);
        PreferredLanguages::override(std::nullopt);
    }

private:
    // The sheet of that type with those bindings, opened on the to-do at the bottom of the
    // screen; a null image when it cannot be built.
    QImage shoot(const QString& type, const QString& bindings, const TodoModel& todo)
    {
        QQmlComponent component(&m_engine);
        // %1 is the sheet's type and %2 its bindings. The sheet hangs at the lower edge through y,
        // and open() runs on completion, when those bindings are in place.
        component.setData(
            QStringLiteral("import QtQuick\nimport ZorimApp\n"
                           "Item { id: r; property QtObject fixture; property var todo; width: 390; height: 844\n"
                           "  %1 { y: r.height - height; width: r.width; height: implicitHeight; %2\n"
                           "    Component.onCompleted: open(r.todo) } }")
                .arg(type, bindings)
                .toUtf8(),
            QUrl());
        QScopedPointer<QObject> object(component.createWithInitialProperties(
            {{"fixture", QVariant::fromValue<QObject*>(m_sheet.get())}, {"todo", QVariant::fromValue(todo)}}));
        // The QML errors go to the log, and the null image fails the caller's first check.
        if (!object) {
            qWarning() << component.errorString();
            return {};
        }
        // Declared after the root item, so the screen is destroyed first and does not outlive what
        // it shows.
        PhoneScreen screen(qobject_cast<QQuickItem*>(object.get()));
        if (!screen.isExposed())
            return {};
        // Past the store's answer and the switch's motion.
        QTest::qWait(500);
        return screen.shoot(QStringLiteral(OPTION_SHOTS_DIR), QString::fromLatin1(QTest::currentDataTag()));
    }

    // QRect's right() and bottom() are the last column and row inside, hence the <=: QRect(0, 600,
    // 390, 244) covers rows 600 to 843. Parts of the area outside the image are skipped.
    static int countNear(const QImage& image, const QColor& colour, const QRect& area)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y) {
            for (int x = area.left(); x <= area.right() && x < image.width(); ++x) {
                if (PhoneScreen::isNear(image.pixelColor(x, y), colour))
                    ++count;
            }
        }
        return count;
    }

    TemporaryHome m_home;
    QQmlEngine m_engine;
    std::unique_ptr<SheetFixture> m_sheet;
};

QTEST_MAIN(TodoOptionScreenshots)
#include "TodoOptionScreenshots.moc"
