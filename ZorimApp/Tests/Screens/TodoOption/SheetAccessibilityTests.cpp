/*
 * Builds one screen per data row from a QML snippet, shows it in a phone-sized window and walks
 * its accessibility tree and its item tree. A row names the language, the snippet, the page or
 * kind of to-do to prepare, and the key of a control that must turn up. The test waits for that
 * control first and then looks for nameless ones, so an unfinished screen cannot pass for having
 * nothing on it. The sheet fixture, the state and the pinned clock are shared by the rows, while
 * the to-do and the screen are made anew. Names are looked up through the localization keys after
 * the language is set, so one table serves both languages.
 */
#include "AccessibleControls.h"
#include "Common/Clock.h"
#include "Common/ContentLanguage.h"
#include "Common/Localized.h"
#include "LocalTimeZone.h"
#include "PhoneScreen.h"
#include "SheetFixture.h"
#include "State/ZorimState.h"
#include "TemporaryHome.h"
#include "ZorimCoreData.h"

#include <QAccessibleActionInterface>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

namespace {

// The visible Tab stops that a screen reader cannot find, or finds without a name.
QStringList unreadTabStops(QQuickItem* item)
{
    // Collects class names down the item tree, parents before children. A hidden or disabled item
    // ends its branch, which loses nothing because its children are then hidden or disabled too. A
    // name made of spaces counts as missing.
    QStringList found;
    if (!item->isVisible() || !item->isEnabled())
        return found;
    if (item->activeFocusOnTab()) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(item);
        if (node == nullptr || node->text(QAccessible::Name).trimmed().isEmpty())
            found << QString::fromLatin1(item->metaObject()->className());
    }
    for (QQuickItem* child : item->childItems())
        found << unreadTabStops(child);
    return found;
}

// The screen's own name, which the dialog presenting it takes: the screen as a screen reader
// announces it.
QString screenName(QQuickItem* screen)
{
    // A missing node and a missing name both give an empty string, so the caller's single check
    // covers both.
    const QAccessibleInterface* node = QAccessible::queryAccessibleInterface(screen);
    return node != nullptr ? node->text(QAccessible::Name) : QString();
}

// Presses the control of that name as a screen reader does; false when there is none.
bool press(QWindow* window, const QString& name)
{
    // Depth first, and the first match wins. The lambda calls itself, so it needs a named
    // std::function type. The casts on nullptr give its return statements one common type, without
    // which the lambda would not compile.
    std::function<QAccessibleInterface*(QAccessibleInterface*)> search = [&](QAccessibleInterface* node) {
        // An invisible node hides its whole branch, so a control on a covered page marked that way
        // is not pressed.
        if (node->state().invisible)
            return static_cast<QAccessibleInterface*>(nullptr);
        // The name alone is not enough: a plain label may carry the same text as the button, so
        // the role must be interactive and the node must offer actions.
        if (node->text(QAccessible::Name) == name && AccessibleControls::isInteractive(node->role())
            && node->actionInterface())
            return node;
        for (int i = 0; i < node->childCount(); ++i) {
            if (QAccessibleInterface* found = search(node->child(i)))
                return found;
        }
        return static_cast<QAccessibleInterface*>(nullptr);
    };
    QAccessibleInterface* control = search(QAccessible::queryAccessibleInterface(window));
    if (control == nullptr)
        return false;
    // True means that the press was requested, not that it had an effect. Callers wait for what
    // should appear afterwards.
    control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

} // namespace

// What a screen reader finds on the option sheet, the date select, the repeat screen and
// the settings with their pages, in both languages: every control it can act on has a name,
// and every Tab stop is one of them.
class SheetAccessibilityTests : public QObject
{
    Q_OBJECT

private slots:
    // The clock is pinned before the fixture and the state are built, so whatever they read from
    // it already lies on the test day.
    void initTestCase()
    {
        AccessibleControls::activate();
        m_engine.addImportPath(QStringLiteral(ZORIM_QML_DIR));
        Clock::pin(Platform::LocalTimeZone::at(QDate(2026, 3, 5), QTime(10, 0), false));
        m_sheet = std::make_unique<SheetFixture>(m_home.path());
        m_state = std::make_unique<ZorimState>(nullptr);
    }

    // Releases both objects while the engine and the temporary home still exist; left to the
    // destructor, they would go after the clock is unpinned.
    void cleanupTestCase()
    {
        m_state.reset();
        m_sheet.reset();
        Clock::unpin();
    }

    // Resetting here rather than at the end of the test also covers failing rows, because a failed
    // QVERIFY returns from the test function at once.
    void cleanup() { PreferredLanguages::override(std::nullopt); }

    // Ten rows for each of the two languages, twenty in all. The page column is read in several
    // ways: as the kind of to-do to seed, as the settings page to open, or as the pencil step for
    // rename.
    void everyControlHasAName_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("nameKey");
        // The snippets refer to r, the id of the wrapper item that the test puts around them, and
        // take their objects from its properties. They make no sense outside it.
        const QString option =
            QStringLiteral("TodoOptionsSettingView { anchors.fill: parent; control: r.fixture.control; "
                           "calendarControl: r.fixture.calendarControl; "
                           "notification: r.fixture.notification; Component.onCompleted: open(r.todo) }");
        const QString dateSelect =
            QStringLiteral("DateSelectView { anchors.fill: parent; notification: r.fixture.notification; "
                           "userDefaults: r.fixture.userDefaults; Component.onCompleted: open(r.todo) }");
        const QString repeat =
            QStringLiteral("RepeatSettingView { anchors.fill: parent; control: r.fixture.control; todoModel: r.todo }");
        const QString setting =
            QStringLiteral("SettingView { anchors.fill: parent; zorimState: r.state; coreData: r.coreData }");
        // Each with a control it must name, by the key of its name.
        for (const char* language : {"en", "ko"}) {
            // The language goes into the row name through the %s and also into the first column.
            // Plain literals are stored as QString, which matches the declared columns.
            QTest::addRow("option_today_%s", language) << language << option << "today"
                                                       << "bottom_sheet_tomorrow_button";
            QTest::addRow("option_someday_%s", language) << language << option << "someday"
                                                         << "bottom_sheet_dday_setting";
            QTest::addRow("option_alarm_%s", language) << language << option << "alarm"
                                                       << "bottom_sheet_alarm_setting";
            QTest::addRow("option_rename_%s", language) << language << option << "rename"
                                                        << "accessibility_todo_option_name";
            QTest::addRow("dateSelect_%s", language) << language << dateSelect << "today"
                                                     << "accessibility_date_select_next";
            QTest::addRow("repeat_%s", language) << language << repeat << "today"
                                                 << "set_repeat_confirm";
            // Uses the alarm to-do for its repeat list, so this row can look for a weekday, where
            // the row above has a to-do without options and looks for the confirm button.
            QTest::addRow("repeat_weekdays_%s", language) << language << repeat << "alarm"
                                                          << "calendar_monday";
            QTest::addRow("setting_%s", language) << language << setting << ""
                                                  << "setting_row_sync";
            QTest::addRow("setting_backup_%s", language) << language << setting << "backup"
                                                         << "backup_button_title";
            QTest::addRow("setting_faq_%s", language) << language << setting << "faq"
                                                      << "accessibility_setting_back";
        }
    }
    void everyControlHasAName()
    {
        QFETCH(QString, language);
        QFETCH(QString, screen);
        QFETCH(QString, page);
        QFETCH(QString, nameKey);
        // Must come before the screen is created and before the calls to localized below, so that
        // both use the same language.
        PreferredLanguages::override(QStringList{language});
        // Stays empty except for alarm. That page adds an alarm at 9:00, an hour before the pinned
        // time, and a repeat list.
        QVariantMap options;
        if (page == "alarm")
            options = {{"receiveNotification", true},
                       {"alarm", Platform::LocalTimeZone::at(QDate(2026, 3, 5), QTime(9, 0), false)},
                       {"repeat", QVariantList{1, 3}}};
        // A someday to-do gets an invalid date; the others get the pinned day. The settings rows
        // seed a plain today to-do as well, though their snippet does not use it.
        const TodoModel todo = m_sheet->seed(page == "someday" ? "someday" : "today", "Read aloud", 0,
                                             page == "someday" ? QDateTime() : Clock::now(), options);

        QQmlComponent component(&m_engine);
        // The snippet replaces %1 as the single child of the wrapper. The property names declared
        // here must match the keys of the initial properties below. The ZorimApp import is found
        // through the path added in initTestCase.
        component.setData(QStringLiteral("import QtQuick\nimport ZorimApp\n"
                                         "Item { id: r; property QtObject fixture; property QtObject state; "
                                         "property QtObject coreData; property var todo; width: 390; height: 844\n"
                                         "  %1 }")
                              .arg(screen)
                              .toUtf8(),
                          QUrl());
        QVERIFY2(!component.isError(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> object(
            component.createWithInitialProperties({{"fixture", QVariant::fromValue<QObject*>(m_sheet.get())},
                                                   {"state", QVariant::fromValue<QObject*>(m_state.get())},
                                                   {"coreData", QVariant::fromValue<QObject*>(&m_coreData)},
                                                   {"todo", QVariant::fromValue(todo)}}));
        QVERIFY2(object, qPrintable(component.errorString()));
        auto* root = qobject_cast<QQuickItem*>(object.get());
        PhoneScreen phone(root);
        QVERIFY(phone.isExposed());
        QWindow* window = root->window();
        if (page == "backup" || page == "faq") {
            const QString button = page == "faq" ? localized(QStringLiteral("setting_header_faq"))
                                                 : localized(QStringLiteral("setting_back_up_title"));
            // The settings rows for these pages are pressed by name, so a row without a usable
            // name already fails here.
            QVERIFY(press(window, button));
            const QString back = localized(QStringLiteral("accessibility_setting_back"));
            // The list shows names in single quotes. Searching with the quotes keeps a name such
            // as 'Back' from matching a longer one such as 'Back up'. The wait gives the page time
            // to open.
            QTRY_VERIFY(AccessibleControls::controls(window).join(',').contains("'" + back + "'"));
        }

        // The name field shows once the pencil is pressed.
        if (page == "rename")
            QVERIFY(press(window, localized(QStringLiteral("accessibility_todo_option_edit"))));

        const QString named = "'" + localized(nameKey) + "'";
        // Retries until the control appears, as it may need some frames. On failure the message
        // lists the controls that were found instead.
        QTRY_VERIFY2(AccessibleControls::controls(window).join(',').contains(named),
                     qPrintable(named + " in " + AccessibleControls::controls(window).join(", ")));
        // The wrapper holds one screen, so its first child is the screen itself.
        QVERIFY(!screenName(root->childItems().constFirst()).isEmpty());
        const QStringList unnamed = AccessibleControls::unnamed(window);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
        // The check above starts from the accessibility tree and cannot see an item that is absent
        // from it. This one starts from the items, so it also finds a Tab stop without a node.
        const QStringList unread = unreadTabStops(root);
        QVERIFY2(unread.isEmpty(), qPrintable(unread.join(", ")));
    }

private:
    // Declared first and thus destroyed last, after the objects that were given its path.
    TemporaryHome m_home;
    QQmlEngine m_engine;
    std::unique_ptr<SheetFixture> m_sheet;
    std::unique_ptr<ZorimState> m_state;
    ZorimCoreData m_coreData;
};

// The application object is created before the test object, which the QML engine member needs.
QTEST_MAIN(SheetAccessibilityTests)
#include "SheetAccessibilityTests.moc"
