/*
 * Runs the popups' QML tests against a real store in a temporary home. For each QML engine the
 * setup object pins the clock, points the shared today and someday providers at a new store
 * fixture, and only then hands QML its two helper objects. Tests seed to-dos through `popupStore`
 * and let a popup write. They then read the result back from the store, or compare the names of
 * the events that passed through the control. `pointerEvents` adds scroll input sent straight to
 * the window.
 */
#include "StoredTodos.h"
#include "TemporaryHome.h"

#include "Common/Clock.h"
#include "Data/SomedayTodoProvider.h"
#include "Data/TodayTodoProvider.h"
#include "State/TodoOptionPopupViewModel.h"
#include "State/ZRNotification.h"
#include "State/ZorimControl.h"

#include <QMetaEnum>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWheelEvent>
#include <QtQuickTest>

// The store the popups write to, seeded and read back from QML, and a record of the events
// that reached the bus, by case name.
class PopupStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ZorimControl* control READ control CONSTANT)
    Q_PROPERTY(ZRNotification* notification READ notification CONSTANT)
    Q_PROPERTY(QStringList events MEMBER m_events NOTIFY recorded)

public:
    PopupStore(const TodoStoreFixture& store, QObject* parent)
        : QObject(parent)
        , m_store(store)
        , m_stored(store)
    {
        // The control already exists here, because its member initializer runs before this body.
        // Events are kept by enum key, so QML compares plain names such as "reloadCalendar" in the
        // order they were sent.
        connect(m_control, &ZorimControl::event, this, [this](const ZorimControl::Event& event) {
            m_events << QString::fromLatin1(
                QMetaEnum::fromType<ZorimControl::Event::Kind>().valueToKey(int(event.kind())));
            emit recorded();
        });
    }

    ZorimControl* control() const { return m_control; }
    ZRNotification* notification() const { return m_notification; }

    Q_INVOKABLE QVariant seedToday(const QString& text, int index, const QDateTime& date)
    {
        return seed(TodoModel::TodoType::today, text, index, date, {});
    }
    Q_INVOKABLE QVariant seedWithAlarm(const QString& text, const QDateTime& date, const QDateTime& alarm)
    {
        return seed(TodoModel::TodoType::today, text, 0, date, {TodoOption::alarm(alarm)});
    }
    // An invalid `dday` seeds the to-do without a D-day option. Someday to-dos get no date, and
    // their index is 0 on each call.
    Q_INVOKABLE QVariant seedSomedayWithDday(const QString& text, const QDateTime& dday)
    {
        return seed(TodoModel::TodoType::someday, text, 0, std::nullopt,
                    dday.isValid() ? QList{TodoOption::dday(dday)} : QList<TodoOption>{});
    }
    // A to-do of an everyday series from `date` through `end`.
    Q_INVOKABLE QVariant seedRepeat(const QString& text, int index, const QDateTime& date, const QString& series,
                                    const QDateTime& start, const QDateTime& end)
    {
        // The caller names the series, so calls with the same text seed members of one series.
        // Text that is no UUID parses to a null id, which would join unrelated rows. `date` is the
        // row's own day, while `start` and `end` bound the rule.
        const RepeatModel rule(QUuid::fromString(series), RepeatModel::RepeatType::everyday(), start, end);
        return seed(TodoModel::TodoType::today, text, index, date, {TodoOption::repeat(rule)});
    }

    // A pending move into the other list of a to-do that carries a repeat rule, a D-day or neither.
    Q_INVOKABLE TodoOptionPopupViewModel* pendingMove(const QString& carries)
    {
        TodoModel source{.id = QUuid::createUuid(), .type = TodoModel::TodoType::today, .todo = QStringLiteral("M")};
        // Any other text leaves the options empty, which is the case of a to-do that carries
        // neither.
        if (carries == QStringLiteral("repeat"))
            source.options = {TodoOption::repeat(RepeatModel(source.id, RepeatModel::RepeatType::none()))};
        else if (carries == QStringLiteral("dday"))
            source.options = {TodoOption::dday(Clock::now())};
        else if (carries == QStringLiteral("both"))
            source.options = {TodoOption::dday(Clock::now()),
                              TodoOption::repeat(RepeatModel(source.id, RepeatModel::RepeatType::none()))};
        // Copied after the options are set, so both sides share id, text and options and differ
        // only in their list. Nothing is written to the store here.
        TodoModel destination = source;
        destination.type = TodoModel::TodoType::someday;
        m_moves.append(std::make_shared<TodoOptionPopupViewModel>(source, destination, Clock::now(), m_control));
        return m_moves.last().get();
    }

    Q_INVOKABLE QVariantList today(const QDateTime& day) const { return m_stored.today(day); }
    Q_INVOKABLE QVariantList someday() const { return m_stored.someday(); }
    // Reads today's to-dos through a new context, then adds the someday ones, and returns the
    // first match. A text found in both lists therefore yields the today to-do, and an unknown
    // text an invalid variant. The wait runs an event loop, so other queued work may proceed
    // during the call.
    Q_INVOKABLE QVariant find(const QString& text) const
    {
        TodayTodoProvider reader;
        reader.configure(m_store.newContext(), nullptr);
        for (const TodoModel& todo : QCoro::waitFor(reader.readAll()) + m_stored.somedayTodos()) {
            if (todo.todo == text)
                return QVariant::fromValue(todo);
        }
        return {};
    }
    // An invalid date means either that no to-do has this text or that it has no alarm.
    Q_INVOKABLE QDateTime alarmOf(const QString& text) const
    {
        const QVariant todo = find(text);
        return todo.isValid() ? todo.value<TodoModel>().alarmDate().value_or(QDateTime()) : QDateTime();
    }
    Q_INVOKABLE QDateTime ddayOf(const QString& text) const
    {
        const QVariant todo = find(text);
        return todo.isValid() ? todo.value<TodoModel>().ddayDate().value_or(QDateTime()) : QDateTime();
    }
    // The signal has to follow the change, or QML bindings on `events` would keep the old list.
    Q_INVOKABLE void clearEvents()
    {
        m_events.clear();
        emit recorded();
    }

signals:
    void recorded();

private:
    QVariant seed(TodoModel::TodoType type, const QString& text, int index, std::optional<QDateTime> date,
                  const QList<TodoOption>& options)
    {
        // The result is looked up again by text instead of returning the model built here, so QML
        // gets what the store holds. Tests need distinct texts, as a repeated one yields the first
        // match.
        m_stored.seed(TodoModel{.type = type, .index = index, .todo = text, .date = date, .options = options});
        return find(text);
    }

    // Only a reference, so the fixture has to outlive this object.
    const TodoStoreFixture& m_store;
    StoredTodos m_stored;
    ZorimControl* const m_control = new ZorimControl(this);
    ZRNotification* const m_notification = new ZRNotification(Platform::UserNotificationCenter::current(), this);
    QList<std::shared_ptr<TodoOptionPopupViewModel>> m_moves;
    QStringList m_events;
};

// Input a test's own event functions cannot make.
class PointerEvents : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // A touchpad's scroll over a point of `item`: pixels, not wheel notches.
    Q_INVOKABLE void touchpadScroll(QQuickItem* item, qreal x, qreal y, int pixels)
    {
        // The item must already be in a window, since the event goes to the window, which finds
        // the receiver by position.
        QQuickWindow* window = item->window();
        const QPointF position = item->mapToScene(QPointF(x, y));
        // One number serves as both pixel and angle delta. A wheel notch is an angle of 120, so 30
        // pixels count as a quarter of a notch.
        QWheelEvent event(position, window->mapToGlobal(position), QPoint(0, pixels), QPoint(0, pixels), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &event);
    }
};

// Every test file gets `popupStore` over an empty store of its own, which the shared
// providers write to, on a day pinned to 7 May 2024, 10:37:45, and `pointerEvents`.
class PopupSetup : public QObject
{
    Q_OBJECT

public slots:
    // Qt Quick Test calls this by name once an engine exists and before the test file is loaded,
    // so the file can use both context properties from its first binding.
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        // The 45 seconds make cutting visible: a time cut to the minute reads 10:37:00 and differs
        // from the clock.
        Clock::pin(QDateTime(QDate(2024, 5, 7), QTime(10, 37, 45)));
        m_store = std::make_unique<TodoStoreFixture>(m_home.path());
        TodayTodoProvider::shared().configure(m_store->newContext(), nullptr);
        SomedayTodoProvider::shared().configure(m_store->newContext(), nullptr);
        // A context property does not take ownership, so the engine is made the parent and deletes
        // both objects with itself.
        engine->rootContext()->setContextProperty(QStringLiteral("popupStore"), new PopupStore(*m_store, engine));
        engine->rootContext()->setContextProperty(QStringLiteral("pointerEvents"), new PointerEvents(engine));
    }

private:
    // Declared before the store, so it is destroyed after it.
    TemporaryHome m_home;
    std::unique_ptr<TodoStoreFixture> m_store;
};

QUICK_TEST_MAIN_WITH_SETUP(PopupQuickTests, PopupSetup)

#include "PopupQuickTests.moc"
