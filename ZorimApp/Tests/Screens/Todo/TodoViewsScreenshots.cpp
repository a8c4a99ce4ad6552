/*
 * Draws the to-do page once per data row, saves the picture and counts pixels of two known colours
 * in fixed strips. The clock, the selected day and the two shared providers are set up a single
 * time, before the first row, on a store that lives in a temporary home. A row then chooses a
 * language, brings the store to a known content, builds the QML scene around the shared page
 * object and waits until it is loaded. Since rows share the store, what a row needs must be
 * written anew at its start.
 */
#include "Common/Clock.h"
#include "Common/ContentLanguage.h"
#include "Common/Date.h"
#include "Data/SomedayTodoProvider.h"
#include "Data/TodayTodoProvider.h"
#include "StoredTodos.h"
#include "TemporaryHome.h"
#include "TodoPageFixture.h"

#include <QDir>
#include "PhoneScreen.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Renders the to-do page with a few to-dos over a phone-sized screen into TODO_SHOTS_DIR and
// checks a few points of the picture.
class TodoViewsScreenshots : public QObject
{
    Q_OBJECT

private slots:
    // The clock is pinned before the selected date is taken from it, so the page opens on 5 March
    // 2026 whatever the real day is. Both providers get a context of their own, yet on the one
    // store that seeding writes to.
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral(ZORIM_QML_DIR));
        Clock::pin(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        m_page.calendarControl()->changeSelectedDate(Clock::now());
        m_store = std::make_unique<TodoStoreFixture>(m_home.path());
        TodayTodoProvider::shared().configure(m_store->newContext(), nullptr);
        SomedayTodoProvider::shared().configure(m_store->newContext(), nullptr);
    }

    // A completed to-do, a repeating one and two more on the day; a someday one with a D-day
    // three days ahead and one more.
    void seed() const
    {
        using Type = TodoModel::TodoType;
        const StoredTodos stored(*m_store);
        // Starts from empty lists, so the second seeded row does not stack its to-dos on those of
        // the first. The empty-state row relies on this same call alone.
        stored.replace({}, {}, Clock::now());
        const QDateTime day = Date::startOfDay(Clock::now());
        const RepeatModel everyday(QUuid::createUuid(), RepeatModel::RepeatType::everyday(), day, day);
        const QList<TodoModel> todos{
            {.type = Type::today, .index = 0, .todo = "Morning run by the river", .date = day, .completed = true},
            {.type = Type::today,
             .index = 1,
             .todo = "Water the plants",
             .date = day,
             .options = {TodoOption::repeat(everyday)}},
            {.type = Type::today, .index = 2, .todo = "Call grandma", .date = day},
            {.type = Type::today,
             .index = 3,
             .todo = "Finish the quarterly report before the team meeting on Friday",
             .date = day},
            {.type = Type::someday,
             .index = 0,
             .todo = "Book flights to Jeju",
             .options = {TodoOption::dday(day.addDays(3))}},
            {.type = Type::someday, .index = 1, .todo = "Learn to make kimchi"},
        };
        for (const TodoModel& todo : todos)
            stored.seed(todo);
    }

    // The row name doubles as the name handed over for the picture, so renaming a row changes the
    // output too.
    void page_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("withTodos");
        QTest::newRow("todoPage_en") << QStringLiteral("en") << true;
        QTest::newRow("todoPage_ko") << QStringLiteral("ko") << true;
        QTest::newRow("emptyState_ko") << QStringLiteral("ko") << false;
    }

    void page()
    {
        QFETCH(QString, language);
        QFETCH(bool, withTodos);
        // The language is set before the scene is created, so its texts are built in that language
        // from the start.
        PreferredLanguages::override(QStringList{language});
        if (withTodos)
            seed();
        else
            StoredTodos(*m_store).replace({}, {}, Clock::now());

        QQmlComponent component(&m_engine);
        component.loadUrl(QUrl::fromLocalFile(QStringLiteral(TODO_SHOTS_SCENE)));
        // The page state goes in as an initial property, so it is present before the scene's
        // completion handlers run. The object has no parent, and the scoped pointer deletes it
        // when the row ends.
        QScopedPointer<QObject> object(component.createWithInitialProperties(
            {{QStringLiteral("zorimState"), QVariant::fromValue<QObject*>(&m_page)}}));
        QVERIFY2(object, qPrintable(component.errorString()));

        PhoneScreen screen(qobject_cast<QQuickItem*>(object.get()));
        QVERIFY(screen.isExposed());
        QTRY_VERIFY(object->property("isLoaded").toBool());
        // Keeps events running for another 300 ms after loading, so later frames can still reach
        // the picture.
        QTest::qWait(300);

        const QImage image = screen.shoot(QStringLiteral(TODO_SHOTS_DIR), QString::fromLatin1(QTest::currentDataTag()));
        if (withTodos) {
            // The dark add buttons of both headers and the pink check of the completed to-do.
            QVERIFY(countNear(image, QColor(34, 34, 34), QRect(300, 0, 90, 844)) > 400);
            QVERIFY(countNear(image, QColor(246, 97, 97), QRect(0, 0, 60, 844)) > 100);
        } else {
            // The dark add button in the middle, nothing at the sides.
            QVERIFY(countNear(image, QColor(34, 34, 34), QRect(120, 180, 150, 80)) > 400);
            // The same right-hand strip, x 300 to 389, must hold over 400 such pixels when there
            // are to-dos, so a zero here tells the two layouts apart.
            QCOMPARE(countNear(image, QColor(34, 34, 34), QRect(300, 0, 90, 844)), 0);
        }
        PreferredLanguages::override(std::nullopt);
    }

private:
    // Compares channel by channel with a tolerance of 3, so 34 accepts 31 to 37. An area reaching
    // past the right or bottom edge of the image is cut there.
    static int countNear(const QImage& image, const QColor& colour, const QRect& area)
    {
        int count = 0;
        // QRect's bottom and right are the last row and column inside it, hence the inclusive
        // comparison: top 180 with height 80 covers 180 to 259.
        for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y) {
            for (int x = area.left(); x <= area.right() && x < image.width(); ++x) {
                const QColor found = image.pixelColor(x, y);
                if (qAbs(found.red() - colour.red()) <= 3 && qAbs(found.green() - colour.green()) <= 3
                    && qAbs(found.blue() - colour.blue()) <= 3)
                    ++count;
            }
        }
        return count;
    }

    TemporaryHome m_home;
    std::unique_ptr<TodoStoreFixture> m_store;
    QQmlEngine m_engine;
    TodoPageFixture m_page;
};

QTEST_MAIN(TodoViewsScreenshots)
#include "TodoViewsScreenshots.moc"
