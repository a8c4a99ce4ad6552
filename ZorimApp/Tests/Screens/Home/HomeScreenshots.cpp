#include "HomeOnScreen.h"

#include "Common/Clock.h"
#include "Common/ContentLanguage.h"
#include "Data/SomedayTodoProvider.h"
#include "Data/TodayTodoProvider.h"
#include "State/ZorimState.h"
#include "TemporaryHome.h"
#include "ZorimCoreData.h"

#include <QCoroTask>
#include <QDir>
#include "PhoneScreen.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

TodoModel todo(TodoModel::TodoType type, qint64 index, const QString& text, bool completed = false)
{
    TodoModel model;
    model.id = QUuid::createUuid();
    model.type = type;
    model.index = index;
    model.todo = text;
    model.completed = completed;
    if (type == TodoModel::TodoType::today)
        model.date = Clock::now();
    return model;
}

QCoro::Task<bool> seed()
{
    using Type = TodoModel::TodoType;
    try {
        co_await TodayTodoProvider::shared().createTodo(todo(Type::today, 0, "Morning run by the river", true));
        co_await TodayTodoProvider::shared().createTodo(todo(Type::today, 1, "Call grandma"));
        co_await TodayTodoProvider::shared().createTodo(todo(Type::today, 2, "Finish the quarterly report"));
        co_await SomedayTodoProvider::shared().createTodo(todo(Type::someday, 0, "Learn to make kimchi"));
        co_return true;
    } catch (const std::exception&) {
        co_return false;
    }
}

} // namespace

// Renders the home screen over a phone-sized window with a few stored to-dos into
// HOME_SHOTS_DIR and checks a few points of the picture.
class HomeScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral(ZORIM_QML_DIR));
        Clock::pin(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        m_state.calendarControl()->changeSelectedDate(Clock::now());
        m_coreData.load({});
        TodayTodoProvider::shared().configure(m_coreData.backgroundContext(), nullptr);
        SomedayTodoProvider::shared().configure(m_coreData.backgroundContext(), nullptr);
        QVERIFY(QCoro::waitFor(seed()));
        // The screen configures the providers itself before its page reads.
        TodayTodoProvider::shared().configure(nullptr, nullptr);
        SomedayTodoProvider::shared().configure(nullptr, nullptr);
    }

    void cleanupTestCase() { Clock::unpin(); }

    void home_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("withToast");
        QTest::newRow("home_en") << QStringLiteral("en") << false;
        QTest::newRow("home_ko_toast") << QStringLiteral("ko") << true;
    }

    void home()
    {
        QFETCH(QString, language);
        QFETCH(bool, withToast);
        PreferredLanguages::override(QStringList{language});

        HomeOnScreen home(m_engine, m_state, m_coreData);
        QVERIFY2(home.error().isEmpty(), qPrintable(home.error()));
        if (withToast)
            m_state.control()->present(ZorimControl::PresentType::messageToast(QStringLiteral("오늘로 이동했어요")));
        // Past the stored lists' load and the toast's rise.
        QTest::qWait(800);

        // The app icon's pink; in the week strip today's mark dark as the selected day, the
        // day before it grey; the grey separator under the calendar; the pink check of the
        // stored completed to-do.
        const auto shown = [](const QImage& image) {
            return PhoneScreen::isNear(image.pixelColor(28, 100), QColor(246, 97, 97), 8)
                && PhoneScreen::isNear(image.pixelColor(185, 232), QColor(34, 34, 34), 8)
                && PhoneScreen::isNear(image.pixelColor(144, 232), QColor(216, 216, 216), 8)
                && PhoneScreen::isNear(image.pixelColor(195, 280), QColor(240, 242, 244), 8)
                && PhoneScreen::isNear(image.pixelColor(26, 510), QColor(246, 97, 97), 8);
        };
        const QImage image = home.screen().shootWhen(QStringLiteral(HOME_SHOTS_DIR),
                                                     QString::fromLatin1(QTest::currentDataTag()), shown);
        QVERIFY(shown(image));
        PreferredLanguages::override(std::nullopt);
    }

private:
    TemporaryHome m_home;
    QQmlEngine m_engine;
    ZorimCoreData m_coreData;
    ZorimState m_state{nullptr};
};

QTEST_MAIN(HomeScreenshots)
#include "HomeScreenshots.moc"
