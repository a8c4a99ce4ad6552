/*
 * Runs the QML tests of the calendar's views with real view models and controls, where only the
 * reading of to-dos is replaced. Setup makes one CalendarTestSupport when an engine is ready and
 * hands it to QML as testSupport, through which the tests change settings, send events and publish
 * to-dos. Published to-dos go into m_todos, and the view models get them through the function
 * given to their use case.
 */
#include "Common/Clock.h"
#include "Common/ContentLanguage.h"
#include "Common/Date.h"
#include "Common/ZorimUserDefaultState.h"
#include "Screens/Calendar/CalendarUseCase.h"
#include "Screens/Calendar/CalendarViewModel.h"
#include "State/CalendarControl.h"
#include "State/ZorimControl.h"
#include "TemporaryHome.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>
#include <memory>

namespace {

// Takes the list by value, so the coroutine holds its own copy and a later publish does not change
// an answer already given.
QCoro::Task<QList<TodoModel>> answer(QList<TodoModel> todos)
{
    co_return todos;
}

} // namespace

// What the calendar's view tests see besides the views: a settings mirror in a temporary
// home, a calendar control, an event bus, and view models opened on Wednesday 15 May 2024
// whose reads answer at once with the to-dos the test publishes, counted.
class CalendarTestSupport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ZorimUserDefaultState* userDefaults READ userDefaults CONSTANT)
    Q_PROPERTY(CalendarControl* calendarControl READ calendarControl CONSTANT)
    Q_PROPERTY(CalendarViewModel* viewModel READ viewModel CONSTANT)
    Q_PROPERTY(ZorimControl* control READ control CONSTANT)
    Q_PROPERTY(int readCount READ readCount)

public:
    CalendarTestSupport()
    {
        // The pin must come before the view model is made, as that opens on the clock's day; made
        // in the initializer list, it would come too early.
        Clock::pin(Date::startOfDay(QDate(2024, 5, 15)).addSecs(10 * 3600));
        m_viewModel = std::make_unique<CalendarViewModel>(useCase());
    }

    ZorimUserDefaultState* userDefaults() { return &m_userDefaults; }
    CalendarControl* calendarControl() { return &m_calendarControl; }
    CalendarViewModel* viewModel() { return m_viewModel.get(); }
    ZorimControl* control() { return &m_control; }
    int readCount() const { return m_readCount; }

    // A view model of its own for one view, kept until the tests end.
    Q_INVOKABLE CalendarViewModel* makeViewModel() { return new CalendarViewModel(useCase(), this); }
    Q_INVOKABLE void executeTodoComplete() { m_control.execute(ZorimControl::Event::todoComplete()); }
    Q_INVOKABLE void executeReloadCalendar() { m_control.execute(ZorimControl::Event::reloadCalendar()); }
    Q_INVOKABLE void executeUpdateTodo() { m_control.execute(ZorimControl::Event::updateTodo(TodoModel::dummy())); }

    // Each to-do as {date, completed}.
    Q_INVOKABLE void publish(const QVariantList& todos)
    {
        // The list is replaced, not added to. Only m_viewModel loads again at the end; one from
        // makeViewModel gets the new list at its next read.
        m_todos.clear();
        for (const QVariant& entry : todos) {
            const QVariantMap fields = entry.toMap();
            TodoModel todo = TodoModel::dummy();
            todo.id = QUuid::createUuid();
            todo.type = TodoModel::TodoType::today;
            // An entry without a date gives an invalid QDateTime, and one without "completed"
            // counts as open.
            todo.date = fields.value(QStringLiteral("date")).toDateTime();
            todo.completed = fields.value(QStringLiteral("completed")).toBool();
            m_todos.append(todo);
        }
        m_viewModel->loadCalendar();
    }
    // The app's texts in `language` ("en", "ko") for the views made next.
    Q_INVOKABLE void preferLanguage(const QString& language) { PreferredLanguages::override(QStringList{language}); }
    Q_INVOKABLE void showWeek() { m_viewModel->update(CalendarViewModel::DateGenerateType::weekly); }
    Q_INVOKABLE void showMonth() { m_viewModel->update(CalendarViewModel::DateGenerateType::monthly); }

    Q_INVOKABLE void setStartWithMonday(bool value)
    {
        m_userDefaults.changeUserDefaults(ZorimUserDefaultState::Type::startWithMonday(value));
    }
    Q_INVOKABLE void setFillRedLastTodo(bool value)
    {
        m_userDefaults.changeUserDefaults(ZorimUserDefaultState::Type::fillRedLastTodo(value));
    }

private:
    std::shared_ptr<CalendarUseCase> useCase()
    {
        // The dates asked for are ignored: each read gets the whole list as it is at that moment,
        // and all view models add to the same count.
        return std::make_shared<CalendarUseCase>([this](const QDateTime&, const QDateTime&) {
            ++m_readCount;
            return answer(m_todos);
        });
    }

    // Declared before the settings, so that the temporary home is in place when they are
    // constructed.
    TemporaryHome m_home;
    ZorimUserDefaultState m_userDefaults;
    CalendarControl m_calendarControl;
    ZorimControl m_control;
    int m_readCount = 0;
    QList<TodoModel> m_todos;
    // Declared last and so destroyed first, while the list and the count its reads use still
    // exist.
    std::unique_ptr<CalendarViewModel> m_viewModel;
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        // A context property does not take ownership, so m_support keeps the object alive. A
        // further call replaces it, which gives that engine empty to-dos and a count started
        // afresh.
        m_support = std::make_unique<CalendarTestSupport>();
        engine->rootContext()->setContextProperty(QStringLiteral("testSupport"), m_support.get());
    }

private:
    std::unique_ptr<CalendarTestSupport> m_support;
};

QUICK_TEST_MAIN_WITH_SETUP(CalendarQuickTests, Setup)
#include "CalendarQuickTests.moc"
