/*
 * Each data row builds a to-do, hands it to RepeatSettingView through a small inline QML item,
 * shows that item in a PhoneScreen and samples one pixel of the saved picture. The pinned clock
 * holds for the whole run, while the language is overridden row by row before the view is created.
 * The QML engine and the control are shared by all rows.
 */
#include "Common/Clock.h"
#include "Common/ContentLanguage.h"
#include "LocalTimeZone.h"
#include "State/ZorimControl.h"
#include "TemporaryHome.h"

#include "PhoneScreen.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

// Renders the repeat screen at the bottom of a phone-sized window for each kind, in both
// languages, into REPEAT_SHOTS_DIR and checks where the end-date box is.
class RepeatScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Has to come before the first component is created, since its QML imports ZorimApp.
        m_engine.addImportPath(QStringLiteral(ZORIM_QML_DIR));
        Clock::pin(Platform::LocalTimeZone::at(QDate(2026, 3, 5), QTime(10, 0), false));
    }

    void cleanupTestCase() { Clock::unpin(); }

    void screen_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("kind");
        // Two languages by three kinds give six rows. The tag also names the picture, for example
        // repeat_custom_ko.
        for (const QString language : {"en", "ko"}) {
            for (const QString kind : {"none", "everyday", "custom"})
                QTest::addRow("repeat_%s_%s", qPrintable(kind), qPrintable(language)) << language << kind;
        }
    }
    void screen()
    {
        QFETCH(QString, language);
        QFETCH(QString, kind);
        PreferredLanguages::override(QStringList{language});
        TodoModel todo{.id = QUuid::createUuid(),
                       .type = TodoModel::TodoType::today,
                       .index = 0,
                       .todo = "Run",
                       .date = Clock::now()};
        // For "none" the to-do carries no repeat option at all, rather than a rule of type none.
        if (kind != "none") {
            const auto type = kind == "everyday" ? RepeatModel::RepeatType::everyday()
                                                 : RepeatModel::RepeatType::custom({WeekDay::monday, WeekDay::friday});
            todo.options = {TodoOption::repeat(RepeatModel(todo.id, type, todo.date))};
        }

        QQmlComponent component(&m_engine);
        // Setting y to r.height - height keeps the view on the bottom edge, whatever its implicit
        // height is for the kind.
        component.setData("import QtQuick\nimport ZorimApp\n"
                          "Item { id: r; property var todo; property ZorimControl control; width: 390; height: 844\n"
                          "  RepeatSettingView { y: r.height - height; width: r.width; height: implicitHeight;"
                          " todoModel: r.todo; control: r.control } }",
                          QUrl());
        // Passed as initial properties so that the view's bindings find the to-do and the control
        // from the start. The result is null if the QML fails to load. The item outlives the
        // PhoneScreen declared after it.
        QScopedPointer<QObject> object(component.createWithInitialProperties(
            {{"todo", QVariant::fromValue(todo)}, {"control", QVariant::fromValue<QObject*>(&m_control)}}));
        QVERIFY2(object, qPrintable(component.errorString()));

        PhoneScreen screen(qobject_cast<QQuickItem*>(object.get()));
        QVERIFY(screen.isExposed());
        // Past the end-date row's spring.
        QTest::qWait(1200);

        const QImage image =
            screen.shoot(QStringLiteral(REPEAT_SHOTS_DIR), QString::fromLatin1(QTest::currentDataTag()));
        // Inside the end-date box, 20 points above the bottom inset of 34, while the kind repeats.
        const QColor endDateBox = image.pixelColor(195, 844 - 34 - 20 - 5);
        // White and the box's grey differ by 9, 7 and 5 in red, green and blue, each more than the
        // tolerance of 4.
        QVERIFY(PhoneScreen::isNear(endDateBox, kind == "none" ? QColor(255, 255, 255) : QColor(246, 248, 250), 4));
        PreferredLanguages::override(std::nullopt);
    }

private:
    // Declared first, so it exists before the engine and the control and is destroyed after them.
    TemporaryHome m_home;
    QQmlEngine m_engine;
    ZorimControl m_control;
};

QTEST_MAIN(RepeatScreenshots)
#include "RepeatScreenshots.moc"
