#include "HomeBusLog.h"
#include "RecordingCoreData.h"

#include "Common/Clock.h"
#include "Common/ContentLanguage.h"
#include "DesktopAssociations.h"
#include "Containers.h"
#include "Defaults.h"
#include "Data/SomedayTodoProvider.h"
#include "Data/TodayTodoProvider.h"
#include "ManagedObjectContext.h"
#include "Data/SharedProviders.h"
#include "State/ZorimState.h"
#include "StateTestSupport.h"
#include "Data/UuidText.h"
#include "TemporaryHome.h"
#include "ZorimCoreData.h"
#include "ZorimUserDefaults.h"

#include <QDesktopServices>
#include <QDirIterator>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSet>
#include <QCoroTask>
#include <QtQuickTest>
#include <QUuid>
#include <QXmlStreamReader>
#include <algorithm>
#include <memory>

namespace {

QCoro::Task<bool> storeToday(QString text, QDateTime date, QList<TodoModel::Option> options = {},
                             bool receiveNotification = false)
{
    TodoModel todo = TodoModel::dummy();
    todo.id = QUuid::createUuid();
    todo.type = TodoModel::TodoType::today;
    todo.todo = std::move(text);
    todo.date = std::move(date);
    todo.options = std::move(options);
    todo.receiveNotification = receiveNotification;
    try {
        QCoro::Task<> create = TodayTodoProvider::shared().createTodo(todo);
        co_await std::move(create);
        co_return true;
    } catch (const std::exception&) {
        co_return false;
    }
}

QCoro::Task<bool> storeSomeday(QString text)
{
    TodoModel todo = TodoModel::dummy();
    todo.id = QUuid::createUuid();
    todo.type = TodoModel::TodoType::someday;
    todo.todo = std::move(text);
    todo.date = std::nullopt;
    try {
        QCoro::Task<> create = SomedayTodoProvider::shared().createTodo(todo);
        co_await std::move(create);
        co_return true;
    } catch (const std::exception&) {
        co_return false;
    }
}

// Every dated to-do; none when the store cannot be read.
QCoro::Task<QList<TodoModel>> storedTodos()
{
    try {
        QCoro::Task<QList<TodoModel>> reading = TodayTodoProvider::shared().readAll();
        co_return co_await std::move(reading);
    } catch (const std::exception&) {
        co_return {};
    }
}

QCoro::Task<std::optional<TodoModel>> storedToday(QString text)
{
    QCoro::Task<QList<TodoModel>> reading = storedTodos();
    const QList<TodoModel> todos = co_await std::move(reading);
    for (const TodoModel& todo : todos) {
        if (todo.todo == text)
            co_return todo;
    }
    co_return std::nullopt;
}

QCoro::Task<bool> removeSomeday()
{
    try {
        QCoro::Task<QList<TodoModel>> reading = SomedayTodoProvider::shared().readTodo();
        const QList<TodoModel> todos = co_await std::move(reading);
        for (const TodoModel& todo : todos) {
            QCoro::Task<> removal = SomedayTodoProvider::shared().deleteTodo(todo);
            co_await std::move(removal);
        }
        co_return true;
    } catch (const std::exception&) {
        co_return false;
    }
}

// Every dated to-do goes, so the next test starts without them.
QCoro::Task<bool> removeToday()
{
    try {
        QCoro::Task<QList<TodoModel>> reading = TodayTodoProvider::shared().readAll();
        const QList<TodoModel> todos = co_await std::move(reading);
        for (const TodoModel& todo : todos) {
            QCoro::Task<> removal = TodayTodoProvider::shared().deleteTodo(todo);
            co_await std::move(removal);
        }
        co_return true;
    } catch (const std::exception&) {
        co_return false;
    }
}

} // namespace

// What the home screen tests see besides the screen: a root state of their own, a store
// object in a temporary home, what was sent on the bus, and the web addresses opened.
class HomeTestSupport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* zorimState READ zorimState CONSTANT)
    Q_PROPERTY(QObject* coreData READ coreData CONSTANT)
    Q_PROPERTY(QStringList busLog READ busLog)
    Q_PROPERTY(int contextCount READ contextCount)
    Q_PROPERTY(int distinctContextCount READ distinctContextCount)

public:
    HomeTestSupport()
    {
        m_coreData.load({});
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
        QDesktopServices::setUrlHandler(QStringLiteral("appstream"), this, "openUrl");
    }
    ~HomeTestSupport() override
    {
        // The screens handed the providers this store.
        releaseSharedProviders();
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("appstream"));
    }

    QObject* zorimState() { return &m_state; }
    QObject* coreData() { return &m_coreData; }
    QStringList busLog() const { return m_log.entries; }
    int contextCount() const { return m_coreData.handedOut.size(); }
    int distinctContextCount() const { return QSet(m_coreData.handedOut.cbegin(), m_coreData.handedOut.cend()).size(); }

    Q_INVOKABLE void clearBusLog() { m_log.entries.clear(); }
    // A to-do of today, stored through the provider the screen configured.
    Q_INVOKABLE bool storeTodayTodo(const QString& text) { return QCoro::waitFor(storeToday(text, Clock::now())); }
    // One to-do of an everyday series that starts today.
    Q_INVOKABLE bool storeRepeatingTodayTodo(const QString& text)
    {
        const QDateTime now = Clock::now();
        const RepeatModel rule(QUuid::createUuid(), RepeatModel::RepeatType::everyday(), now);
        return QCoro::waitFor(storeToday(text, now, {TodoModel::Option::repeat(rule)}));
    }
    Q_INVOKABLE bool storeSomedayTodo(const QString& text) { return QCoro::waitFor(storeSomeday(text)); }
    // The someday list above the day's list, or below it, as the settings' switch puts it.
    Q_INVOKABLE void setSomedayOnTop(bool somedayFirst)
    {
        m_state.userDefaults()->changeUserDefaults(ZorimUserDefaultState::Type::pinSomeday(somedayFirst));
    }
    // A to-do of today with its alarm switched on, at `alarm`.
    Q_INVOKABLE bool storeTodayTodoWithAlarm(const QString& text, const QDateTime& alarm)
    {
        return QCoro::waitFor(storeToday(text, Clock::now(), {TodoModel::Option::alarm(alarm)}, true));
    }
    // A to-do of the day `days` days before today.
    Q_INVOKABLE bool storePastTodo(const QString& text, int days)
    {
        return QCoro::waitFor(storeToday(text, Clock::now().addDays(-days)));
    }
    // Noon of the day `days` days before the pinned today, which the wall clock leaves after midnight.
    Q_INVOKABLE QDateTime pastDay(int days) const
    {
        return QDateTime(Clock::now().date().addDays(-days), QTime(12, 0));
    }
    Q_INVOKABLE bool removeTodayTodos() { return QCoro::waitFor(removeToday()); }
    Q_INVOKABLE bool removeSomedayTodos() { return QCoro::waitFor(removeSomeday()); }
    // The texts of every stored dated to-do, sorted.
    Q_INVOKABLE QStringList storedTodayTexts()
    {
        QStringList texts;
        for (const TodoModel& todo : QCoro::waitFor(storedTodos()))
            texts << todo.todo;
        texts.sort();
        return texts;
    }
    // The texts of the stored to-dos of today, in their list's order.
    Q_INVOKABLE QStringList storedTodayTextsInOrder()
    {
        QList<TodoModel> todos = QCoro::waitFor(storedTodos());
        std::stable_sort(todos.begin(), todos.end(),
                         [](const TodoModel& one, const TodoModel& other) { return one.index < other.index; });
        QStringList texts;
        for (const TodoModel& todo : std::as_const(todos))
            texts << todo.todo;
        return texts;
    }
    // The texts of the stored someday to-dos, in their list's order.
    Q_INVOKABLE QStringList storedSomedayTextsInOrder()
    {
        QStringList texts;
        try {
            for (const TodoModel& todo : QCoro::waitFor(SomedayTodoProvider::shared().readTodo()))
                texts << todo.todo;
        } catch (const std::exception&) {
        }
        return texts;
    }
    // The stored alarm of the to-do of today with the text; invalid without one.
    Q_INVOKABLE QDateTime storedAlarm(const QString& text)
    {
        const std::optional<TodoModel> todo = QCoro::waitFor(storedToday(text));
        return todo ? todo->alarmDate().value_or(QDateTime()) : QDateTime();
    }
    // The moment of the alarm pending for the stored to-do of today, invalid when none is.
    Q_INVOKABLE QDateTime pendingAlarm(const QString& text)
    {
        const std::optional<TodoModel> todo = QCoro::waitFor(storedToday(text));
        const auto request =
            todo ? pendingWithId(Platform::UserNotificationCenter::current(), uuidText(todo->id)) : std::nullopt;
        return request ? triggerMoment(*request) : QDateTime();
    }
    // How many days after today the stored to-do lies; nothing when it is not stored.
    Q_INVOKABLE QVariant storedDaysFromToday(const QString& text)
    {
        const std::optional<TodoModel> todo = QCoro::waitFor(storedToday(text));
        if (!todo || !todo->date)
            return {};
        return Clock::now().date().daysTo(todo->date->date());
    }
    Q_INVOKABLE void setStoredSettingGuide(bool shows)
    {
        ZorimUserDefaults::Guide::isShowSettingGuide().setWrappedValue(shows);
    }
    // The review popup counts every to-do written; once asked for, it never comes on its own.
    Q_INVOKABLE void setReviewAlreadyAsked()
    {
        ZorimUserDefaults::AppReview::needsShowReviewPopup().setWrappedValue(true);
    }
    Q_INVOKABLE bool storedSettingGuide() const
    {
        return ZorimUserDefaults::Guide::isShowSettingGuide().wrappedValue();
    }
    Q_INVOKABLE void presentMessageToast(const QString& message)
    {
        m_state.control()->present(ZorimControl::PresentType::messageToast(message));
    }
    Q_INVOKABLE void presentCompleteTodayTodoToast()
    {
        m_state.control()->present(ZorimControl::PresentType::completeTodayTodoToast());
    }
    // The app's texts in `language` ("en", "ko") for the views made next; none for the desktop's.
    Q_INVOKABLE void preferLanguage(const QString& language)
    {
        PreferredLanguages::override(language.isEmpty() ? std::nullopt : std::optional(QStringList{language}));
    }
    Q_INVOKABLE void presentSetting() { m_state.control()->present(ZorimControl::PresentType::setting()); }
    Q_INVOKABLE void dismissSetting() { m_state.control()->dismiss(ZorimControl::PresentType::setting()); }
    // The option sheet of a to-do that is not stored.
    Q_INVOKABLE void presentTodoSetting()
    {
        m_state.control()->present(ZorimControl::PresentType::todoSetting(m_todo));
    }
    Q_INVOKABLE void dismissTodoSetting()
    {
        m_state.control()->dismiss(ZorimControl::PresentType::todoSetting(m_todo));
    }
    // The option sheet of a stored to-do of today, as its row's more button opens it.
    Q_INVOKABLE bool presentTodoSettingOfStored(const QString& text)
    {
        const std::optional<TodoModel> todo = QCoro::waitFor(storedToday(text));
        if (todo)
            m_state.control()->present(ZorimControl::PresentType::todoSetting(*todo));
        return todo.has_value();
    }
    // The alarm wheel of a stored to-do of today, as the option sheet's alarm time row opens it.
    Q_INVOKABLE bool presentAlarmPopupOfStored(const QString& text)
    {
        const std::optional<TodoModel> todo = QCoro::waitFor(storedToday(text));
        if (todo)
            m_state.control()->present(ZorimControl::PresentType::datePickerAlarmPopup(*todo));
        return todo.has_value();
    }
    Q_INVOKABLE void presentLegacy() { m_state.control()->present(ZorimControl::PresentType::legacy()); }
    Q_INVOKABLE void pushBackup() { emit m_state.control()->push(ZorimControl::PushType::backup); }
    // As if `count` to-dos had been written before and the review never asked for.
    Q_INVOKABLE void setCreatedTodoCount(int count)
    {
        ZorimUserDefaults::AppReview::createdTodoCount().setWrappedValue(count);
        ZorimUserDefaults::AppReview::needsShowReviewPopup().setWrappedValue(false);
    }
    Q_INVOKABLE void presentAppReview() { m_state.control()->present(ZorimControl::PresentType::appReview()); }
    Q_INVOKABLE void openUrl(const QUrl& url) { m_openedUrls << url.toString(); }
    // A desktop of its own, with or without a software centre for "appstream:" addresses.
    Q_INVOKABLE void useDesktop(bool hasSoftwareCentre, bool hasBrowser = false)
    {
        m_desktop.reset();
        m_desktop = std::make_unique<DesktopAssociations>();
        if (hasSoftwareCentre)
            m_desktop->addProgram(QStringLiteral("appstream"));
        if (hasBrowser)
            m_desktop->addProgram(QStringLiteral("https"));
    }
    // The component id of the AppStream metadata that the build installs.
    Q_INVOKABLE QString installedComponentId() const
    {
        QFile file(QStringLiteral(ZORIM_METAINFO_FILE));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QXmlStreamReader xml(&file);
        if (!xml.readNextStartElement() || xml.name() != QLatin1String("component"))
            return {};
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("id"))
                return xml.readElementText();
            xml.skipCurrentElement();
        }
        return {};
    }
    Q_INVOKABLE QStringList takeOpenedUrls() { return std::exchange(m_openedUrls, {}); }
    Q_INVOKABLE int reloadCount() const { return m_coreData.cloudSyncAtReload.size(); }
    Q_INVOKABLE void storeSetting(const QString& key, bool value)
    {
        Platform::Defaults::suite(ZorimUserDefaults::appGroupIdentifier())->setObject(key, value);
    }
    // What the cloud folder holds, in bytes.
    Q_INVOKABLE qint64 cloudBytes() const
    {
        qint64 bytes = 0;
        QDirIterator files(Platform::Containers::home() + QStringLiteral("/CloudDrive"), QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext())
            bytes += files.nextFileInfo().size();
        return bytes;
    }
    Q_INVOKABLE void presentDeletePopup()
    {
        m_state.control()->present(ZorimControl::PresentType::deletePopup(TodoModel::dummy()));
    }
    Q_INVOKABLE void presentAlarmPopup()
    {
        m_state.control()->present(ZorimControl::PresentType::datePickerAlarmPopup(m_todo));
    }
    Q_INVOKABLE void dismissDeletePopup()
    {
        m_state.control()->dismiss(ZorimControl::PresentType::deletePopup(TodoModel::dummy()));
    }

private:
    TemporaryHome m_home;
    RecordingCoreData m_coreData;
    ZorimState m_state{nullptr};
    HomeBusLog m_log{*m_state.control()};
    QStringList m_openedUrls;
    std::unique_ptr<DesktopAssociations> m_desktop;
    const TodoModel m_todo{.id = QUuid::createUuid(), .todo = QStringLiteral("Slides out")};
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        // One day for the whole run: a run across midnight stored its to-dos on a day after
        // the one the screens it had made were showing.
        Clock::pin(QDateTime(QDate::currentDate(), QTime(12, 0)));
        m_support = std::make_unique<HomeTestSupport>();
        engine->rootContext()->setContextProperty(QStringLiteral("testSupport"), m_support.get());
    }
    // The store closes while the application still runs.
    void cleanupTestCase() { m_support.reset(); }

private:
    std::unique_ptr<HomeTestSupport> m_support;
};

QUICK_TEST_MAIN_WITH_SETUP(HomeQuickTests, Setup)
#include "HomeQuickTests.moc"
