/*
 * Takes a picture of each popup in English and Korean and checks a few pixels of it. For the home
 * popups, a row's name is turned into a presentation, the control presents it over a real home
 * screen, and the screen is shot once the dimming and the card are visible. The brief-time popup
 * is built from inline QML instead. Engine, store and state are shared by the rows, so a row
 * dismisses its popup at its end and the language override is cleared after each one.
 */
#include "HomeOnScreen.h"

#include "Common/Clock.h"
#include "Common/ContentLanguage.h"
#include "Common/Date.h"
#include "LocalTimeZone.h"
#include "State/TodoOptionPopupViewModel.h"
#include "State/ZorimState.h"
#include "TemporaryHome.h"
#include "ZorimCoreData.h"

#include "PhoneScreen.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

namespace {

// A local time on 5 March 2026, the day to which the clock is pinned.
QDateTime at(int hour, int minute)
{
    return Platform::LocalTimeZone::at(QDate(2026, 3, 5), QTime(hour, minute), false);
}

// Only a today to-do gets a date. It is taken from the clock, so the clock must be pinned first
// for the pictures to stay the same from run to run.
TodoModel todo(TodoModel::TodoType type, QList<TodoOption> options = {})
{
    return TodoModel{.id = QUuid::createUuid(),
                     .type = type,
                     .index = 0,
                     .todo = QStringLiteral("Water the plants"),
                     .date = type == TodoModel::TodoType::today ? std::optional(Clock::now()) : std::nullopt,
                     .options = std::move(options)};
}

TodoModel repeated()
{
    // The rule carries the to-do's own id, so the to-do has to exist before its options. The date
    // is set because the type is today, which makes the dereference valid. The series runs from 5
    // to 11 March.
    TodoModel model = todo(TodoModel::TodoType::today);
    model.options = {TodoOption::repeat(
        RepeatModel(model.id, RepeatModel::RepeatType::everyday(), model.date, Date::addDay(*model.date, 6)))};
    return model;
}

} // namespace

// Renders each popup as the home screen shows it, over the dimmed screen, in a phone-sized
// window into POPUP_SHOTS_DIR, and the brief-time popup in the kit's popup as the settings
// screen shows it; checks the dimming and the card.
class PopupScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral(ZORIM_QML_DIR));
        // Pinned before the calendar selects its day, which is read from the clock.
        Clock::pin(at(10, 0));
        m_state.calendarControl()->changeSelectedDate(Clock::now());
        m_coreData.load({});
    }

    void cleanupTestCase() { Clock::unpin(); }

    // Runs after failed rows too, so one row's language cannot leak into the next.
    void cleanup() { PreferredLanguages::override(std::nullopt); }

    void homePopup_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("popup");
        // Two languages by nine popups give 18 rows. The tag, for example "repeat_end_ko", also
        // names the picture.
        for (const char* language : {"en", "ko"}) {
            for (const char* popup : {"delete", "repeat_delete", "list_change_repeat", "list_change_dday",
                                      "repeat_change", "alarm", "repeat_end", "dday_new", "dday_set"})
                QTest::addRow("%s_%s", popup, language) << language << popup;
        }
    }

    void homePopup()
    {
        QFETCH(QString, language);
        QFETCH(QString, popup);
        // Set before the home screen is built, so its texts are created in the row's language.
        PreferredLanguages::override(QStringList{language});

        HomeOnScreen home(m_engine, m_state, m_coreData);
        QVERIFY2(home.error().isEmpty(), qPrintable(home.error()));
        // Kept in a variable because the same presentation is needed again to dismiss it, and the
        // state lives on after this row.
        const ZorimControl::PresentType presentation = presented(popup);
        m_state.control()->present(presentation);

        // The white top of the home screen under the dimming; the white card 5 points in from
        // its left edge, in the middle (321 points wide, centred: from x = 34.5).
        const auto shown = [](const QImage& image) {
            // Both pixels must match, since the dimming alone could be there before the card. The
            // dimmed grey has a wide tolerance of 12, the card's white only 3.
            return PhoneScreen::isNear(image.pixelColor(380, 10), QColor(122, 122, 122), 12)
                && PhoneScreen::isNear(image.pixelColor(40, 422), QColor(255, 255, 255), 3);
        };
        const QImage image = home.screen().shootWhen(QStringLiteral(POPUP_SHOTS_DIR),
                                                     QString::fromLatin1(QTest::currentDataTag()), shown);
        // Asked again of the returned image, so the row fails if the popup did not show.
        QVERIFY(shown(image));
        m_state.control()->dismiss(presentation);
    }

    void briefPopup_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("brief_en") << QStringLiteral("en");
        QTest::newRow("brief_ko") << QStringLiteral("ko");
    }

    void briefPopup()
    {
        QFETCH(QString, language);
        PreferredLanguages::override(QStringList{language});
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport ZorimApp\n"
                          "Rectangle { id: r; property date start; width: 390; height: 844\n"
                          "  PopupView { anchors.fill: parent; isShowing: true\n"
                          "    contentView: Component { BriefPopupView { startDate: r.start } } } }",
                          QUrl());
        // The start time is an initial property, so it is set before the popup's bindings are
        // first evaluated. A QML error gives a null object, and the next check prints the reason.
        QScopedPointer<QObject> object(
            component.createWithInitialProperties({{"start", QVariant::fromValue(at(8, 30))}}));
        QVERIFY2(object, qPrintable(component.errorString()));
        PhoneScreen screen(qobject_cast<QQuickItem*>(object.get()));
        QVERIFY(screen.isExposed());
        // Looks at the dimming only, not at the card.
        const auto dimmed = [](const QImage& image) {
            return PhoneScreen::isNear(image.pixelColor(380, 10), QColor(122, 122, 122), 12);
        };
        const QImage image =
            screen.shootWhen(QStringLiteral(POPUP_SHOTS_DIR), QString::fromLatin1(QTest::currentDataTag()), dimmed);
        QVERIFY(dimmed(image));
    }

private:
    ZorimControl::PresentType presented(const QString& popup)
    {
        using Present = ZorimControl::PresentType;
        using Type = TodoModel::TodoType;
        // Source and destination are built separately, so the destination takes over the source's
        // id to stand for the same to-do. Moving from today, the source is dated 5 March 10:00 and
        // the destination has neither date nor options.
        const auto move = [this](Type from, QList<TodoOption> options) {
            TodoModel source = todo(from, std::move(options));
            TodoModel destination = todo(from == Type::today ? Type::someday : Type::today);
            destination.id = source.id;
            return Present::todoOptionPopup(
                std::make_shared<TodoOptionPopupViewModel>(source, destination, Clock::now(), m_state.control()));
        };
        // Nine days after 5 March, at midnight: 14 March.
        const TodoOption dday = TodoOption::dday(at(0, 0).addDays(9));
        if (popup == "delete")
            return Present::deletePopup(todo(Type::today));
        if (popup == "repeat_delete")
            return Present::repeatDeletePopup(repeated());
        if (popup == "list_change_repeat")
            return move(Type::today, repeated().options);
        if (popup == "list_change_dday")
            return move(Type::someday, {dday});
        if (popup == "repeat_change")
            return Present::repeatModifyPopup();
        if (popup == "alarm")
            return Present::datePickerAlarmPopup(todo(Type::today, {TodoOption::alarm(at(18, 30))}));
        // Opens on 11 March, the day on which the series of `repeated()` ends.
        if (popup == "repeat_end")
            return Present::datePickerRepeatPopup(repeated(), at(10, 0).addDays(6));
        if (popup == "dday_new")
            return Present::ddayPopup(todo(Type::someday));
        // "dday_set" ends here, and so would any unknown name: a new row needs a branch of its own
        // above.
        return Present::ddayPopup(todo(Type::someday, {dday}));
    }

    // Declared first, so the temporary home is in place before the store and the state are
    // constructed, and goes after them.
    TemporaryHome m_home;
    QQmlEngine m_engine;
    ZorimCoreData m_coreData;
    ZorimState m_state{nullptr};
};

QTEST_MAIN(PopupScreenshots)
#include "PopupScreenshots.moc"
