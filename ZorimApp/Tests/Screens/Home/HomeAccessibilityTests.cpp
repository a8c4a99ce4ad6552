/*
 * Checks what assistive technology finds on the home screen, on the timeline and on the popups and
 * sheets over them. One set-up pins the clock, loads a store in a temporary home and seeds three
 * to-dos; the tests then share that store, the QML engine and the root state, while each builds a
 * HomeOnScreen of its own. A test first sets the language, then builds the screen, lets
 * showRowsAndPresent() wait for the rows and open what it names, and last reads the accessibility
 * tree through AccessibleControls. Screens and popups arrive over time, so expected content is
 * polled for up to 20 seconds before one-off checks are made on it.
 */
#include "HomeOnScreen.h"

#include "AccessibleControls.h"
#include "Common/Clock.h"
#include "Common/ContentLanguage.h"
#include "Common/Localized.h"
#include "Data/RepeatModel.h"
#include "Data/SomedayTodoProvider.h"
#include "Data/TodayTodoProvider.h"
#include "State/ZorimState.h"
#include "QuickItems.h"
#include "TemporaryHome.h"
#include "ZorimCoreData.h"

#include <QCoroTask>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

namespace {

// Builds a to-do in memory only; nothing is stored until a provider gets it. The id is new on each
// call, so two to-dos with the same text still count as different ones.
TodoModel todo(TodoModel::TodoType type, qint64 index, const QString& text)
{
    TodoModel model;
    model.id = QUuid::createUuid();
    model.type = type;
    model.index = index;
    model.todo = text;
    // Only a to-do of today is given a date here. Once initTestCase() has pinned the clock, that
    // date is 5 March 2026, whatever day the tests run.
    if (type == TodoModel::TodoType::today)
        model.date = Clock::now();
    return model;
}

// Fills the store the tests read: two to-dos of today, one of them repeating, and one someday
// to-do. The expected texts depend on this set, so a change here has to be matched in the data
// rows and in the names the tests look for.
QCoro::Task<bool> seed()
{
    using Type = TodoModel::TodoType;
    TodoModel repeating = todo(Type::today, 1, QStringLiteral("Water the plants"));
    // The series starts on the pinned day itself, the same day as the to-do that carries it.
    repeating.options = {
        TodoModel::Option::repeat(RepeatModel(QUuid::createUuid(), RepeatModel::RepeatType::everyday(), Clock::now()))};
    TodoModel counted = todo(Type::someday, 0, QStringLiteral("Learn to make kimchi"));
    // Three days after the pinned 5 March is 8 March, which is where the "D-3" in
    // aRowSaysItsDday() comes from.
    counted.options = {TodoModel::Option::dday(Clock::now().addDays(3))};
    try {
        // Each write is awaited before the next one begins. The first that throws skips the rest
        // and turns the result into false, so the caller's QVERIFY reports it instead of an
        // exception leaving the coroutine.
        QCoro::Task<> first =
            TodayTodoProvider::shared().createTodo(todo(Type::today, 0, QStringLiteral("Call grandma")));
        co_await std::move(first);
        QCoro::Task<> second = TodayTodoProvider::shared().createTodo(repeating);
        co_await std::move(second);
        QCoro::Task<> third = SomedayTodoProvider::shared().createTodo(counted);
        co_await std::move(third);
        co_return true;
    } catch (const std::exception&) {
        co_return false;
    }
}

} // namespace

// What a screen reader finds on the home screen and on a popup over it, in both languages:
// every control a person can act on has a name.
class HomeAccessibilityTests : public QObject
{
    Q_OBJECT

private slots:
    // The order matters: the clock is pinned before anything takes a date from it, and the store
    // is loaded before its context is handed to the providers that seed() writes through.
    void initTestCase()
    {
        AccessibleControls::activate();
        m_engine.addImportPath(QStringLiteral(ZORIM_QML_DIR));
        // The timeline's month and day header and the D-day count are compared as fixed texts, so
        // they hold only for this date.
        Clock::pin(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        // The root state is a member and was built before the clock was pinned, so its selected
        // day is set to the pinned one here.
        m_state.calendarControl()->changeSelectedDate(Clock::now());
        m_coreData.load({});
        TodayTodoProvider::shared().configure(m_coreData.backgroundContext(), nullptr);
        SomedayTodoProvider::shared().configure(m_coreData.backgroundContext(), nullptr);
        // waitFor() runs an event loop until the coroutine ends. If seeding fails, Qt Test runs
        // none of the test functions, as set-up has failed.
        QVERIFY(QCoro::waitFor(seed()));
        // The screen configures the providers itself before its page reads.
        TodayTodoProvider::shared().configure(nullptr, nullptr);
        SomedayTodoProvider::shared().configure(nullptr, nullptr);
    }

    void cleanupTestCase()
    {
        // The language override and the pinned clock are not members of this object, so they are
        // undone by hand.
        PreferredLanguages::override(std::nullopt);
        Clock::unpin();
    }

    // An empty popup means the home screen alone. The third column is matched as a prefix, so a
    // row can leave out the part of a name that depends on a value.
    void everyControlHasAName_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("popup");
        // The start of one control's entry that must be there.
        QTest::addColumn<QString>("named");
        QTest::newRow("home en") << QStringLiteral("en") << QString() << QStringLiteral("Button 'Settings'");
        QTest::newRow("home ko") << QStringLiteral("ko") << QString() << QStringLiteral("Button '설정'");
        QTest::newRow("delete popup en") << QStringLiteral("en") << QStringLiteral("delete")
                                         << QStringLiteral("Button 'Delete'");
        // The text stops right after the opening quote, so any spin box will do; the two rows
        // below go on to the word for one column.
        QTest::newRow("alarm popup ko") << QStringLiteral("ko") << QStringLiteral("alarm")
                                        << QStringLiteral("SpinBox '");
        // A wheel column says what it sets before its value.
        QTest::newRow("alarm popup hour en")
            << QStringLiteral("en") << QStringLiteral("alarm") << QStringLiteral("SpinBox 'hour, ");
        QTest::newRow("alarm popup minute ko")
            << QStringLiteral("ko") << QStringLiteral("alarm") << QStringLiteral("SpinBox '분, ");
        QTest::newRow("notice en") << QStringLiteral("en") << QStringLiteral("notice")
                                   << QStringLiteral("Button 'Ask for my old to-dos'");
        QTest::newRow("notice ko") << QStringLiteral("ko") << QStringLiteral("notice")
                                   << QStringLiteral("Button '예전 할 일 받기'");
    }

    void everyControlHasAName()
    {
        QFETCH(QString, language);
        QFETCH(QString, popup);
        QFETCH(QString, named);
        // Set before the screen is built, since the language applies to views made afterwards.
        PreferredLanguages::override(QStringList{language});

        HomeOnScreen home(m_engine, m_state, m_coreData);
        QVERIFY2(home.error().isEmpty(), qPrintable(home.error()));
        QQuickWindow* window = home.view()->window();
        showRowsAndPresent(home, popup);
        // A failed check inside the helper returns only from the helper. Without this test the
        // function would go on with a screen that is not ready.
        if (QTest::currentTestFailed())
            return;

        // What slides in is read once it is in place.
        QStringList controls;
        // The comma expression reads the controls afresh on each poll and then searches them, so a
        // failure message lists the latest reading. The outer parentheses keep the comma from
        // splitting the macro's arguments.
        QTRY_VERIFY2_WITH_TIMEOUT(
            (controls = AccessibleControls::controls(window),
             std::any_of(controls.cbegin(), controls.cend(), [&](const QString& c) { return c.startsWith(named); })),
            qPrintable(controls.join(QLatin1String(", "))), 20000);
        // Read only after the expected control has turned up; an earlier reading could be empty
        // and pass without having checked the popup.
        const QStringList unnamed = AccessibleControls::unnamed(window);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));
    }

    // A popup or a sheet lets the screen under it show through: the reader must not find the
    // controls there, which take no input meanwhile.
    void whatAPopupCoversIsHidden_data()
    {
        QTest::addColumn<QString>("popup");
        QTest::newRow("delete") << QStringLiteral("delete");
        QTest::newRow("alarm") << QStringLiteral("alarm");
        QTest::newRow("notice sheet") << QStringLiteral("notice");
    }

    // Compares two readings of one screen: the controls with nothing over it, then those left once
    // the popup is open.
    void whatAPopupCoversIsHidden()
    {
        QFETCH(QString, popup);
        PreferredLanguages::override(QStringList{QStringLiteral("en")});

        HomeOnScreen home(m_engine, m_state, m_coreData);
        QVERIFY2(home.error().isEmpty(), qPrintable(home.error()));
        showRowsAndPresent(home, QString());
        if (QTest::currentTestFailed())
            return;
        const QStringList under = AccessibleControls::controls(home.view()->window());
        // Proves that the button can be found at all; otherwise its absence later on would say
        // nothing about the popup.
        QVERIFY(under.contains(QStringLiteral("Button 'Settings'")));

        showRowsAndPresent(home, popup);
        if (QTest::currentTestFailed())
            return;
        QStringList controls;
        // The list must also be non-empty, because a tree with no controls in it would lack the
        // settings button too.
        QTRY_VERIFY_WITH_TIMEOUT((controls = AccessibleControls::controls(home.view()->window()),
                                  !controls.isEmpty() && !controls.contains(QStringLiteral("Button 'Settings'"))),
                                 20000);
        // Checked by name because the first reading is only required to hold the settings button,
        // not this row. The loop below compares whole entries, role and name, so a popup control
        // that shares both with one on the home screen would fail it.
        QVERIFY2(!controls.contains(QStringLiteral("CheckBox 'Call grandma'")),
                 qPrintable(controls.join(QLatin1String(", "))));
        // Nor any other control of the screen under it: the header's, the calendar's.
        for (const QString& control : under)
            QVERIFY2(!controls.contains(control), qPrintable(control + QLatin1String(" in ") + controls.join(", ")));
    }

    // A popup that asks before it deletes opens with the reader, as the keyboard, on the button
    // that keeps the to-do.
    void aDeletePopupOpensOnItsSafeButton()
    {
        PreferredLanguages::override(QStringList{QStringLiteral("en")});
        HomeOnScreen home(m_engine, m_state, m_coreData);
        QVERIFY2(home.error().isEmpty(), qPrintable(home.error()));
        showRowsAndPresent(home, QStringLiteral("delete"));
        if (QTest::currentTestFailed())
            return;
        QString focused;
        // Focus is polled, as it may reach the button only after the popup has appeared.
        QTRY_COMPARE_WITH_TIMEOUT((focused = AccessibleControls::focused(home.view()->window())),
                                  QStringLiteral("Button 'Cancel'"), 20000);
    }

    // A row says the D-day its badge shows, after the to-do it counts for.
    void aRowSaysItsDday()
    {
        PreferredLanguages::override(QStringList{QStringLiteral("en")});
        HomeOnScreen home(m_engine, m_state, m_coreData);
        QVERIFY2(home.error().isEmpty(), qPrintable(home.error()));
        showRowsAndPresent(home, QString());
        if (QTest::currentTestFailed())
            return;
        const QAccessibleInterface* row = nullptr;
        // The row is found by role and exact name. Its D-day is expected in the description, apart
        // from the name, so the name stays the bare text of the to-do.
        QTRY_VERIFY_WITH_TIMEOUT((row = AccessibleControls::find(home.view()->window(),
                                                                 [](QAccessibleInterface* node) {
                                                                     return node->role() == QAccessible::CheckBox
                                                                         && node->text(QAccessible::Name)
                                                                         == "Learn to make kimchi";
                                                                 }))
                                     != nullptr,
                                 20000);
        QCOMPARE(row->text(QAccessible::Description), QStringLiteral("D-3"));
    }

    // The timeline's words a reader finds: the month in view, how much of it is done, and each
    // day's header.
    void theTimelineIsRead_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts");
        // The count of 2 stands for the two to-dos of today from seed(), neither of them done; the
        // someday one is not counted.
        QTest::newRow("en") << QStringLiteral("en")
                            << QStringList{"Timeline", "MARCH 2026", "0 of 2 to-dos done", "Thursday, March 5, 2026"};
        QTest::newRow("ko") << QStringLiteral(
            "ko") << QStringList{"타임라인", "2026년 3월", "할 일 0개 완료, 전체 2개", "2026년 3월 5일 목요일"};
    }

    void theTimelineIsRead()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        PreferredLanguages::override(QStringList{language});
        HomeOnScreen home(m_engine, m_state, m_coreData);
        QVERIFY2(home.error().isEmpty(), qPrintable(home.error()));
        showRowsAndPresent(home, QString());
        if (QTest::currentTestFailed())
            return;
        m_state.control()->push(ZorimControl::PushType::timeline);
        QWindow* window = home.view()->window();
        QStringList read;
        // All the texts have to be there in one and the same reading; their order and any further
        // texts do not matter.
        QTRY_VERIFY2_WITH_TIMEOUT(
            (read = AccessibleControls::texts(QAccessible::queryAccessibleInterface(window)),
             std::all_of(texts.cbegin(), texts.cend(), [&](const QString& text) { return read.contains(text); })),
            qPrintable(read.join(QLatin1String(" | "))), 20000);
    }

    // A popup's words are read with it: its text is in the dialog a reader announces.
    void aPopupsTextIsRead()
    {
        PreferredLanguages::override(QStringList{QStringLiteral("en")});
        HomeOnScreen home(m_engine, m_state, m_coreData);
        QVERIFY2(home.error().isEmpty(), qPrintable(home.error()));
        showRowsAndPresent(home, QStringLiteral("delete"));
        if (QTest::currentTestFailed())
            return;
        // Looked up after the language is set, so that it is in the same language as the popup.
        const QString description = localized(QStringLiteral("popup_todo_delete_description"));
        // The search is then limited to the dialog's own subtree: the same words elsewhere in the
        // window would not satisfy the test. The null check has to come before that, since the
        // dialog is dereferenced on each poll.
        QAccessibleInterface* dialog = AccessibleControls::find(
            home.view()->window(), [](QAccessibleInterface* node) { return node->role() == QAccessible::Dialog; });
        QVERIFY(dialog != nullptr);
        QTRY_VERIFY2_WITH_TIMEOUT(AccessibleControls::texts(dialog).contains(description),
                                  qPrintable(AccessibleControls::texts(dialog).join(" | ")), 20000);
    }

    // Each control of a popup or a sheet reports to the desktop its own size, not one stretched
    // up to the window's top.
    void aPresentedControlReportsItsOwnSize_data()
    {
        // Here the name is a whole entry, compared exactly, and not a prefix as in
        // everyControlHasAName().
        QTest::addColumn<QString>("popup");
        QTest::addColumn<QString>("named");
        QTest::newRow("delete popup") << QStringLiteral("delete") << QStringLiteral("Button 'Cancel'");
        QTest::newRow("alarm popup") << QStringLiteral("alarm") << QStringLiteral("Button 'Done'");
        QTest::newRow("option sheet") << QStringLiteral("option") << QStringLiteral("CheckBox 'Alarm'");
        QTest::newRow("notice sheet") << QStringLiteral("notice") << QStringLiteral("Button 'Ask for my old to-dos'");
    }

    void aPresentedControlReportsItsOwnSize()
    {
        QFETCH(QString, popup);
        QFETCH(QString, named);
        PreferredLanguages::override(QStringList{QStringLiteral("en")});
        HomeOnScreen home(m_engine, m_state, m_coreData);
        QVERIFY2(home.error().isEmpty(), qPrintable(home.error()));
        showRowsAndPresent(home, popup);
        if (QTest::currentTestFailed())
            return;
        QWindow* window = home.view()->window();
        // Waiting for a control of the popup comes first, as an empty list of stretched controls
        // proves something only when the popup's controls are in the tree.
        QTRY_VERIFY_WITH_TIMEOUT(AccessibleControls::controls(window).contains(named), 20000);
        const QStringList stretched = AccessibleControls::stretched(window);
        QVERIFY2(stretched.isEmpty(), qPrintable(stretched.join(QLatin1String(", "))));
    }

private:
    // Waits for the stored rows, then shows what is named ("delete", "alarm": a popup; "notice":
    // the legacy notice; "option": a to-do's options) over them.
    void showRowsAndPresent(const HomeOnScreen& home, const QString& popup)
    {
        // Fails through the QTRY macros, which only return from here, so callers check
        // currentTestFailed() after each call. An empty name opens nothing and just waits for the
        // screen to be ready.
        QTRY_VERIFY_WITH_TIMEOUT(findItem(home.view(), QStringLiteral("moreButton")) != nullptr, 20000);
        // The launch's notice has left.
        QTRY_VERIFY_WITH_TIMEOUT(findItem(home.view(), QStringLiteral("navigation"))->isEnabled(), 20000);
        if (popup == QLatin1String("notice")) {
            m_state.control()->present(ZorimControl::PresentType::legacy());
            QTRY_VERIFY_WITH_TIMEOUT(findItem(home.view(), QStringLiteral("legacyView")) != nullptr, 20000);
            return;
        }
        if (popup == QLatin1String("option")) {
            // The to-do is made on the spot and never stored; it only gives the sheet something to
            // show. The same goes for the two popups below.
            m_state.control()->present(
                ZorimControl::PresentType::todoSetting(todo(TodoModel::TodoType::today, 0, "A")));
            QTRY_VERIFY_WITH_TIMEOUT(findItem(home.view(), QStringLiteral("alarmSwitch")) != nullptr, 20000);
            return;
        }
        if (popup == QLatin1String("delete"))
            m_state.control()->present(
                ZorimControl::PresentType::deletePopup(todo(TodoModel::TodoType::today, 0, "A")));
        else if (popup == QLatin1String("alarm"))
            m_state.control()->present(
                ZorimControl::PresentType::datePickerAlarmPopup(todo(TodoModel::TodoType::today, 0, "A")));
        // One wait serves both popups, so either button is accepted. A name that is not handled
        // above presents nothing but still waits here.
        if (!popup.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(findItem(home.view(), QStringLiteral("confirmButton")) != nullptr
                                         || findItem(home.view(), QStringLiteral("completeButton")) != nullptr,
                                     20000);
    }

    // Declared first, so it is built before the engine, the store and the state and destroyed
    // after them: the temporary home outlasts what uses it.
    TemporaryHome m_home;
    QQmlEngine m_engine;
    ZorimCoreData m_coreData;
    ZorimState m_state{nullptr};
};

// The test class is defined in a source file and has Q_OBJECT, so the code moc generates for it
// must be included below, or the program does not link.
QTEST_MAIN(HomeAccessibilityTests)
#include "HomeAccessibilityTests.moc"
