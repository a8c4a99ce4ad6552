/*
 * Gives QML tests the controls the sheets bind to and two notification services, and lets them
 * seed and inspect a real store. Seeding goes through the shared use case, while the read-back
 * methods open new contexts on the same store. The control's signals and the opened settings
 * addresses end in record(), which appends to one of two lists and emits recorded, so bindings on
 * either list update. Construction order matters: the providers get their store first, and the
 * allowed notification centre answers before the environment changes for the denied one.
 */
#pragma once

#include "PinnedTimeZone.h"
#include "StateTestSupport.h"
#include "StoredTodos.h"

#include "Common/Date.h"
#include "Common/ZorimUserDefaultState.h"
#include "Data/TodoOptionList.h"
#include "Data/UuidText.h"
#include "Data/TodoUseCase.h"
#include "State/CalendarControl.h"
#include "State/ZRNotification.h"
#include "State/ZorimControl.h"

#include "Bundle.h"

#include <QDesktopServices>
#include <QMetaEnum>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <atomic>
#include <memory>

// What the option sheet and the date select read of the root state, with real members over
// a store of their own that the shared providers work on: to-dos are seeded and read back
// from the disk. Records the bus by case name, and every address the app asked the desktop
// to open. `notification` is allowed to notify; `deniedNotification` was told no.
class SheetFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ZorimControl* control READ control CONSTANT)
    Q_PROPERTY(CalendarControl* calendarControl READ calendarControl CONSTANT)
    Q_PROPERTY(ZorimUserDefaultState* userDefaults READ userDefaults CONSTANT)
    Q_PROPERTY(ZRNotification* notification READ notification CONSTANT)
    Q_PROPERTY(ZRNotification* deniedNotification READ deniedNotification CONSTANT)
    Q_PROPERTY(QStringList bus MEMBER m_bus NOTIFY recorded)
    Q_PROPERTY(QStringList openedUrls MEMBER m_openedUrls NOTIFY recorded)

public:
    explicit SheetFixture(const QString& folder, QObject* parent = nullptr)
        : QObject(parent)
        , m_store(std::make_unique<TodoStoreFixture>(folder))
        , m_stored(*m_store)
    {
        TodayTodoProvider::shared().configure(m_store->newContext(), nullptr);
        SomedayTodoProvider::shared().configure(m_store->newContext(), nullptr);
        m_center = std::make_unique<Platform::UserNotificationCenter>();
        m_notification = new ZRNotification(*m_center, this);
        // Settles the first question while ZORIM_HOME still names the home the allowed centre was
        // made in.
        answered(*m_notification);
        // The denied centre keeps its answer in a home of its own.
        const QByteArray home = qgetenv("ZORIM_HOME");
        // Making this home redirects ZORIM_HOME at once. It lives on as a member, so the variable
        // has to be put back by hand once the denied centre has answered.
        m_deniedHome = std::make_unique<TemporaryHome>();
        qputenv("ZORIM_NOTIFICATIONS_DENY", "1");
        m_deniedCenter = std::make_unique<Platform::UserNotificationCenter>();
        m_deniedNotification = new ZRNotification(*m_deniedCenter, this);
        answered(*m_deniedNotification);
        qunsetenv("ZORIM_NOTIFICATIONS_DENY");
        qputenv("ZORIM_HOME", home);
        // An event of kind isWritingMode is recorded as "execute:isWritingMode"; what the event
        // carries besides its kind is left out.
        connect(m_control, &ZorimControl::event, this,
                [this](const ZorimControl::Event& event) { record("execute:" + name(event.kind())); });
        connect(m_control, &ZorimControl::present, this,
                [this](const ZorimControl::PresentType& type) { record("present:" + name(type.kind())); });
        connect(m_control, &ZorimControl::dismiss, this,
                [this](const ZorimControl::PresentType& type) { record("dismiss:" + name(type.kind())); });
        // As the program names itself: the settings page is the app's own.
        Platform::Bundle::setMain(Platform::Bundle(QStringLiteral("com.zorim.planner.test")));
        // Only addresses with the settings scheme are routed to openUrl; others still go to the
        // desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("settings"), this, "openUrl");
    }
    ~SheetFixture() override { QDesktopServices::unsetUrlHandler(QStringLiteral("settings")); }

    ZorimControl* control() const { return m_control; }
    CalendarControl* calendarControl() const { return m_calendarControl; }
    ZorimUserDefaultState* userDefaults() const { return m_userDefaults; }
    ZRNotification* notification() const { return m_notification; }
    ZRNotification* deniedNotification() const { return m_deniedNotification; }

    // A to-do stored as given: "today" or "someday", with an alarm, a D-day or an
    // everyday rule from its day on when asked.
    Q_INVOKABLE TodoModel seed(const QString& type, const QString& text, int index, const QDateTime& date,
                               const QVariantMap& options = {})
    {
        TodoModel todo;
        todo.id = QUuid::createUuid();
        // Any type other than "someday" makes a today to-do.
        todo.type = type == QLatin1String("someday") ? TodoModel::TodoType::someday : TodoModel::TodoType::today;
        todo.index = index;
        todo.todo = text;
        if (date.isValid())
            todo.date = date;
        todo.receiveNotification = options.value("receiveNotification").toBool();
        if (options.contains("alarm"))
            todo.options.append(TodoOption::alarm(options.value("alarm").toDateTime()));
        if (options.contains("dday"))
            todo.options.append(TodoOption::dday(options.value("dday").toDateTime()));
        // Takes over the rule of another to-do as it stands, instead of building one under the new
        // id. A to-do without a rule adds nothing.
        if (options.contains("seriesOf")) {
            if (const auto rule = options.value("seriesOf").value<TodoModel>().repeatModel())
                todo.options.append(TodoOption::repeat(*rule));
        }
        if (options.contains("repeat")) {
            const auto days = options.value("repeat").toList();
            QList<WeekDay> weekDays;
            for (const QVariant& day : days)
                weekDays.append(static_cast<WeekDay>(day.toInt()));
            // An empty list means every day, and so does a value that is no list, such as true.
            // [2, 4] gives a custom rule over the WeekDay values 2 and 4.
            const auto kind =
                days.isEmpty() ? RepeatModel::RepeatType::everyday() : RepeatModel::RepeatType::custom(weekDays);
            // Without "repeatEnd" the moment is invalid and the rule gets no end.
            const auto end = options.value("repeatEnd").toDateTime();
            todo.options.append(TodoOption::repeat(
                RepeatModel(todo.id, kind, todo.date, end.isValid() ? std::optional(end) : std::nullopt)));
        }
        QCoro::waitFor(TodoUseCase::shared()->create(todo));
        return todo;
    }

    // The stored to-do with that text, from either list; null when there is none.
    Q_INVOKABLE QVariant stored(const QString& text) const
    {
        TodayTodoProvider reader;
        reader.configure(m_store->newContext(), nullptr);
        // Today to-dos of all days come before the someday ones, so when a text occurs more than
        // once the first today match wins.
        for (const TodoModel& todo : QCoro::waitFor(reader.readAll()) + m_stored.somedayTodos()) {
            if (todo.todo == text)
                return QVariant::fromValue(todo);
        }
        return {};
    }
    Q_INVOKABLE QStringList day(const QDateTime& date) const { return texts(m_stored.todayTodos(date)); }
    Q_INVOKABLE QStringList someday() const { return texts(m_stored.somedayTodos()); }
    Q_INVOKABLE QDateTime alarmOf(const QString& text) const
    {
        const QVariant todo = stored(text);
        // An invalid moment means either that no such to-do is stored or that it has no alarm.
        return todo.isValid() ? todo.value<TodoModel>().alarmDate().value_or(QDateTime()) : QDateTime();
    }
    // The pending alarm's moment under the to-do's id, invalid when none is pending.
    Q_INVOKABLE QDateTime pendingAlarm(const TodoModel& todo) const
    {
        // Requests are filed under the to-do's id as text, and only the allowed centre is asked.
        const auto request = pendingWithId(*m_center, uuidText(todo.id));
        return request ? triggerMoment(*request) : QDateTime();
    }
    Q_INVOKABLE void setMondayStart(bool value)
    {
        m_userDefaults->changeUserDefaults(ZorimUserDefaultState::Type::startWithMonday(value));
    }
    Q_INVOKABLE void setTimeZone(const QString& zone) { pinTimeZone(zone.toUtf8()); }
    // The moment as the local wall clock shows it: "yyyy-MM-dd HH:mm".
    Q_INVOKABLE QString localText(const QDateTime& date) const
    {
        return Platform::LocalTimeZone::of(date).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    Q_INVOKABLE void clear()
    {
        m_bus.clear();
        m_openedUrls.clear();
        emit recorded();
    }

public slots:
    // Has to remain a slot taking one QUrl, because QDesktopServices calls it by the name given to
    // setUrlHandler.
    void openUrl(const QUrl& url) { record(url.toString(), &m_openedUrls); }

signals:
    void recorded();

private:
    // Waits until the centre has answered the service's first question.
    static void answered(ZRNotification& notification)
    {
        // The callback shares ownership of the flag, so an answer that comes after the wait has
        // given up still finds it alive. Being atomic, it may be set from another thread.
        auto isAnswered = std::make_shared<std::atomic<bool>>(false);
        notification.checkAuthorized([isAnswered](bool) { *isAnswered = true; });
        // Keeps the event loop running while it waits. A timeout only warns, and construction goes
        // on.
        if (!QTest::qWaitFor([isAnswered] { return isAnswered->load(); }))
            qWarning("the notification centre did not answer");
    }

    void record(const QString& entry, QStringList* list = nullptr)
    {
        (list ? *list : m_bus) << entry;
        emit recorded();
    }
    static QStringList texts(const QList<TodoModel>& todos)
    {
        QStringList result;
        for (const TodoModel& todo : todos)
            result << todo.todo;
        return result;
    }
    template<typename Kind>
    static QString name(Kind kind)
    {
        // Kind must be registered with Qt's meta-object system. A value without a key gives an
        // empty name.
        return QString::fromLatin1(QMetaEnum::fromType<Kind>().valueToKey(int(kind)));
    }

    // Declared before m_stored, which keeps a reference to it.
    std::unique_ptr<TodoStoreFixture> m_store;
    StoredTodos m_stored;
    std::unique_ptr<Platform::UserNotificationCenter> m_center;
    // Declared before the denied centre, so the folder is removed only after that centre is gone.
    std::unique_ptr<TemporaryHome> m_deniedHome;
    std::unique_ptr<Platform::UserNotificationCenter> m_deniedCenter;
    ZorimControl* m_control = new ZorimControl(this);
    CalendarControl* m_calendarControl = new CalendarControl(this);
    ZorimUserDefaultState* m_userDefaults = new ZorimUserDefaultState(this);
    ZRNotification* m_notification = nullptr;
    ZRNotification* m_deniedNotification = nullptr;
    QStringList m_bus;
    QStringList m_openedUrls;
};
