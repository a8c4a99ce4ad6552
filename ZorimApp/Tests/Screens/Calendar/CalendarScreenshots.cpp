/*
 * Draws CalendarView in a phone-sized window once for each pair of language and layout, saves the
 * picture and compares single pixels with the app's colours. initTestCase fixes the clock, the
 * settings and the to-dos that all rows share. Each row then makes its own view model and view,
 * steers them through m_calendarControl and takes the picture once the animations are over. The
 * helpers above the class find a day's cell in the item tree and read its mark's colour from the
 * picture.
 */
#include "Common/Clock.h"
#include "Common/Colors.h"
#include "Common/ContentLanguage.h"
#include "Common/Date.h"
#include "Common/ZorimUserDefaultState.h"
#include "Screens/Calendar/CalendarUseCase.h"
#include "Screens/Calendar/CalendarViewModel.h"
#include "State/CalendarControl.h"
#include "State/ZorimControl.h"
#include "PhoneScreen.h"
#include "TemporaryHome.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

namespace {

QDateTime march(int day, int hour = 9)
{
    return Date::startOfDay(QDate(2026, 3, day)).addSecs(hour * 3600);
}

TodoModel todoOn(const QDateTime& date, bool completed)
{
    TodoModel todo;
    todo.id = QUuid::createUuid();
    todo.type = TodoModel::TodoType::today;
    todo.todo = QStringLiteral("To-do");
    todo.date = date;
    todo.completed = completed;
    return todo;
}

QCoro::Task<QList<TodoModel>> answer(QList<TodoModel> todos)
{
    co_return todos;
}

// The items under an item with that object name, in the visual tree (delegates have no
// object parent).
void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found)
{
    // Depth first, with a match listed before those inside it; the search goes on below a match
    // too.
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name)
            found.append(child);
        collect(child, name, found);
    }
}

QQuickItem* named(QQuickItem* item, const QString& name)
{
    QList<QQuickItem*> found;
    collect(item, name, found);
    // The first match in that order, or null when there is none, since value() gives a default for
    // an index out of range.
    return found.value(0);
}

// The day cell of that day of March on the screen.
QQuickItem* cellOf(QQuickItem* calendar, int day)
{
    // The same day number can occur more than once, as in the days a month grid borrows from its
    // neighbours, so the cell must belong to the current month. Its middle must also lie within
    // the view's width of 390, which leaves out cells placed beside the visible part.
    QList<QQuickItem*> cells;
    collect(calendar, QStringLiteral("dayCell"), cells);
    for (QQuickItem* cell : cells) {
        const auto model = cell->property("model").value<CalendarDayModel>();
        const qreal x = cell->mapToScene(QPointF(cell->width() / 2, 0)).x();
        if (model.day() == day && model.isCurrentMonth() && x > 0 && x < 390)
            return cell;
    }
    return nullptr;
}

// The colour in the middle of a cell's mark, near its top where no count or check lies.
QColor markColour(const QImage& image, QQuickItem* calendar, int day)
{
    QQuickItem* cell = cellOf(calendar, day);
    if (!cell)
        return {};
    QQuickItem* shape = named(cell, QStringLiteral("shape"));
    // The scene position serves directly as a pixel position, which holds as long as the picture
    // has one pixel for each scene unit.
    const QPointF point = shape->mapToScene(QPointF(shape->width() / 2, 5));
    return image.pixelColor(point.toPoint());
}

} // namespace

// Renders the calendar of Thursday 5 March 2026 in the week strip and the month grid, in
// English and Korean, into CALENDAR_SHOTS_DIR: a past day with open to-dos (red), a day
// with all done (green, with the check), today with its count and label, and Friday 6
// selected. Checks the marks' tints.
class CalendarScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Needed before any component is made: the view's source text has no address of its own,
        // so its import of ZorimApp is looked up through the engine's paths.
        m_engine.addImportPath(QStringLiteral(ZORIM_QML_DIR));
        Clock::pin(march(5, 10));
        m_userDefaults.changeUserDefaults(ZorimUserDefaultState::Type::fillRedLastTodo(true));
        m_userDefaults.changeUserDefaults(ZorimUserDefaultState::Type::startWithMonday(false));
        // The 2nd has two open, the 3rd two done, the 5th two open and one done, the 6th and the
        // 18th one open each. The 4th gets none, as the plain past day to compare with.
        m_todos = {todoOn(march(2), false), todoOn(march(2), false), todoOn(march(3), true),
                   todoOn(march(3), true),  todoOn(march(5), false), todoOn(march(5), false),
                   todoOn(march(5), true),  todoOn(march(6), false), todoOn(march(18), false)};
    }

    void cleanupTestCase() { Clock::unpin(); }

    void calendar_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("month");
        // The row names also name the pictures, through currentDataTag, so each must be unique.
        QTest::newRow("calendar_week_en") << QStringLiteral("en") << false;
        QTest::newRow("calendar_month_en") << QStringLiteral("en") << true;
        QTest::newRow("calendar_week_ko") << QStringLiteral("ko") << false;
        QTest::newRow("calendar_month_ko") << QStringLiteral("ko") << true;
    }

    void calendar()
    {
        QFETCH(QString, language);
        QFETCH(bool, month);
        PreferredLanguages::override(QStringList{language});

        // Every read gets a copy of the whole list, whatever range is asked for.
        auto* viewModel = new CalendarViewModel(
            std::make_shared<CalendarUseCase>([this](const QDateTime&, const QDateTime&) { return answer(m_todos); }));
        QQmlComponent component(&m_engine);
        component.setData("import ZorimApp\nCalendarView { width: 390 }", QUrl());
        // Initial properties are set before the component is completed, so its bindings find the
        // objects at their first evaluation.
        QScopedPointer<QObject> object(component.createWithInitialProperties(
            {{"control", QVariant::fromValue<QObject*>(&m_control)},
             {"calendarControl", QVariant::fromValue<QObject*>(&m_calendarControl)},
             {"userDefaults", QVariant::fromValue<QObject*>(&m_userDefaults)},
             {"viewModel", QVariant::fromValue<QObject*>(viewModel)}}));
        QVERIFY2(object, qPrintable(component.errorString()));
        // From here the view owns the view model, which therefore lives until object is deleted at
        // the end of the row.
        viewModel->setParent(object.get());
        auto* calendar = qobject_cast<QQuickItem*>(object.get());

        PhoneScreen screen(calendar);
        QVERIFY(screen.isExposed());
        // The control is shared by all rows and keeps the state of the row before, so each row
        // sets both the layout and the date.
        m_calendarControl.changeCalendarExpand(month);
        m_calendarControl.changeSelectedDate(Date::startOfDay(march(6)));
        // Retried while the event loop runs, so the view model may take up the new date later than
        // the call. march(6) is 9:00, so both sides are brought to the start of the day.
        QTRY_COMPARE(viewModel->selectedDate(), Date::startOfDay(march(6)));
        QCOMPARE(viewModel->isMonthView(), month);
        // Past the selection's colour change and the hints' fade-out.
        QTest::qWait(2600);

        const QImage image =
            screen.shoot(QStringLiteral(CALENDAR_SHOTS_DIR), QString::fromLatin1(QTest::currentDataTag()));
        // Open to-dos turn a mark red only on a past day: the 2nd is red, while today, the 5th,
        // stays gray with two open. The 6th has an open one too, but shows the dark tint of the
        // selection.
        QVERIFY(PhoneScreen::isNear(markColour(image, calendar, 2), Colors::vembaRed(), 8));
        QVERIFY(PhoneScreen::isNear(markColour(image, calendar, 3), Colors::zorimGreen(), 8));
        QVERIFY(PhoneScreen::isNear(markColour(image, calendar, 4), Colors::gray400(), 8));
        QVERIFY(PhoneScreen::isNear(markColour(image, calendar, 5), Colors::gray400(), 8));
        QVERIFY(PhoneScreen::isNear(markColour(image, calendar, 6), Colors::gray900(), 8));
        // With weeks starting on Sunday, the strip runs from the 1st to the 7th, so the 18th is on
        // screen only in the month grid.
        if (month)
            QVERIFY(PhoneScreen::isNear(markColour(image, calendar, 18), Colors::gray400(), 8));
        PreferredLanguages::override(std::nullopt);
    }

private:
    // Comes before the settings, so that they are constructed with the temporary home already in
    // place.
    TemporaryHome m_home;
    QQmlEngine m_engine;
    ZorimUserDefaultState m_userDefaults;
    CalendarControl m_calendarControl;
    ZorimControl m_control;
    QList<TodoModel> m_todos;
};

// The test opens a window and reads its pixels, so it needs the GUI application that QTEST_MAIN
// sets up.
QTEST_MAIN(CalendarScreenshots)
#include "CalendarScreenshots.moc"
