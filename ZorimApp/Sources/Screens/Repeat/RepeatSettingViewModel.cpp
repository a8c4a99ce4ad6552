/*
 * Edits a to-do's repeat rule and stores it. setTodoModel() loads the stored rule or the defaults
 * and belongs before the other setters, which change members only; a new end date can also arrive
 * as a bus event. didTapConfirm() writes at once for a to-do without a rule, presents a popup for
 * a changed rule, and otherwise just closes the screen. For a changed rule the write starts when
 * the bus sends updateRepeat. The write is a coroutine that can finish after the screen is gone.
 */
#include "RepeatSettingViewModel.h"
#include "Data/RepeatSettingUseCase.h"

#include "Common/Clock.h"
#include "Common/Localized.h"
#include "Common/Logger.h"
#include "Common/ZRLog.h"
#include "Data/AppError.h"
#include "Data/TodoDay.h"
#include "Data/TodoUseCase.h"

#include <algorithm>

namespace {

const QString typeName = QStringLiteral("RepeatSettingViewModel");

using Kind = RepeatSettingViewModel::RepeatKind;

Kind kindOf(const RepeatModel::RepeatType& type)
{
    switch (type.kind()) {
    case RepeatModel::RepeatType::Kind::everyday:
        return Kind::everyday;
    case RepeatModel::RepeatType::Kind::custom:
        return Kind::custom;
    case RepeatModel::RepeatType::Kind::none:
        break;
    }
    return Kind::none;
}

} // namespace

RepeatSettingViewModel::RepeatSettingViewModel(QObject* parent)
    : RepeatSettingViewModel(std::make_shared<RepeatSettingUseCase>(TodoUseCase::shared()), parent)
{
}

RepeatSettingViewModel::RepeatSettingViewModel(std::shared_ptr<RepeatSettingUseCase> useCase, QObject* parent)
    : QObject(parent)
    , m_useCase(std::move(useCase))
    , m_todoModel(TodoModel::dummy())
{
}

RepeatSettingViewModel::~RepeatSettingViewModel() = default;

void RepeatSettingViewModel::setTodoModel(const TodoModel& todo)
{
    // The screen's to-do is given once; what the router shows later is another screen's.
    if (m_hasTodoModel)
        return;
    m_hasTodoModel = true;
    m_todoModel = todo;
    // Kept as it was loaded: isChanged() compares the edits with it, and makeRepeatModel() takes
    // the rule's id and start from it.
    m_storedRule = todo.repeatModel();
    m_weekdays = m_storedRule ? m_storedRule->asWeekdays() : QList<WeekDay>();
    m_repeatType = m_storedRule ? kindOf(m_storedRule->type) : Kind::none;
    // Reads m_todoModel, so it has to come after the assignment above. The stored end goes before
    // this default, and a to-do without a rule has kind none and starts with no end.
    const std::optional<QDate> defaultDay = defaultEndDay(m_repeatType);
    m_endDate = m_storedRule && m_storedRule->endDate ? m_storedRule->endDate
        : defaultDay                                  ? std::optional(startOfEndDay(*defaultDay))
                                                      : std::nullopt;
    // The signals wait until every member is set, so that no handler sees a half-loaded rule.
    emit todoModelChanged();
    emit weekdaysChanged();
    emit repeatTypeChanged();
    emit endDateChanged();
    emit canConfirmChanged();
}

void RepeatSettingViewModel::setControl(ZorimControl* control)
{
    // Ends the hold of the previous bus, whose events would otherwise still edit this screen. On
    // the first call there is no connection and nothing happens. Once update() has run, a new bus
    // is kept but not followed.
    disconnect(m_controlConnection);
    m_control = control;
    if (control && !m_isFinished)
        follow(control);
    emit controlChanged();
}

void RepeatSettingViewModel::follow(ZorimControl* control)
{
    // With `this` as context the connection ends with the view model. A repeatEndDate event
    // without a date changes nothing.
    m_controlConnection = connect(control, &ZorimControl::event, this, [this](const ZorimControl::Event& event) {
        if (event.kind() == ZorimControl::Event::Kind::repeatEndDate && event.date())
            setEndDate(*event.date());
        else if (event.kind() == ZorimControl::Event::Kind::updateRepeat)
            update();
    });
}

void RepeatSettingViewModel::setRepeatType(RepeatKind kind)
{
    const bool changed = kind != m_repeatType;
    m_repeatType = kind;
    if (changed) {
        emit repeatTypeChanged();
        emit canConfirmChanged();
    }
    // Runs for an unchanged kind too, so choosing the same kind again puts the default end back,
    // unless the stored rule has an end of its own.
    setDefaultEndDate(kind);
}

QVariantList RepeatSettingViewModel::weekdayValues() const
{
    QVariantList values;
    for (const WeekDay weekday : m_weekdays)
        values.append(WeekDayValues::rawValue(weekday));
    return values;
}

void RepeatSettingViewModel::setEndDate(const QDateTime& date)
{
    // Reduces the picked moment to its day; setEndDay() then keeps the start of that day in the
    // to-do's time zone.
    setEndDay(TodoDay::chosen(date));
}

void RepeatSettingViewModel::setEndDay(QDate day)
{
    // An end on the origin's day or before it leaves the rule no day to repeat on.
    m_endDate = startOfEndDay(day);
    emit endDateChanged();
}

QDate RepeatSettingViewModel::endDay() const
{
    // Today stands in while there is no end, so the label and the picker have a day to show.
    return m_endDate ? TodoDay::of(m_endDate, m_todoModel.timeZone) : TodoDay::chosen(Clock::now());
}

QDateTime RepeatSettingViewModel::startOfEndDay(QDate day) const
{
    return TodoDay::startOf(day, m_todoModel.timeZone);
}

QString RepeatSettingViewModel::endDateText() const
{
    return localizedFormat(localized(QStringLiteral("set_repeat_until")),
                           {endDay().toString(localized(QStringLiteral("set_repeat_deadline")))});
}

void RepeatSettingViewModel::handleWeekday(int rawValue)
{
    const auto weekday = weekDayFromRawValue(rawValue);
    if (!weekday)
        return;
    // A toggle: a selected weekday is removed, any other goes to the end of the list, which
    // therefore follows the order of the taps and not that of the week.
    if (!m_weekdays.removeOne(*weekday))
        m_weekdays.append(*weekday);
    emit weekdaysChanged();
    emit canConfirmChanged();
}

// Holds back just one case, a new custom rule with no weekday selected.
bool RepeatSettingViewModel::canConfirm() const
{
    // A stored rule left without a weekday stops repeating when written (see update()).
    return m_storedRule || m_repeatType != Kind::custom || !m_weekdays.isEmpty();
}

void RepeatSettingViewModel::presentEndDatePicker()
{
    if (!m_control)
        return;
    // The wheel shows this machine's calendar: the end's day in the to-do's zone, on it.
    emit m_control->present(
        ZorimControl::PresentType::datePickerRepeatPopup(m_todoModel, TodoDay::startOf(endDay(), std::nullopt)));
}

void RepeatSettingViewModel::didTapConfirm()
{
    if (!canConfirm())
        return;
    // A changed rule is not written here. The popup is presented, this screen stays open, and the
    // write waits for the updateRepeat event. An unchanged rule falls through to the dismissal
    // without a write.
    if (m_storedRule && isChanged()) {
        if (m_control)
            emit m_control->present(ZorimControl::PresentType::repeatModifyPopup());
        return;
    }
    // A to-do without a rule gets one, of kind none too.
    if (!m_storedRule)
        update();
    // Sent without waiting for a write that update() may have started, so the screen can be gone
    // before the store answers.
    if (m_control)
        emit m_control->dismiss(ZorimControl::PresentType::repeatSetting(m_todoModel));
}

void RepeatSettingViewModel::update()
{
    if (m_isFinished)
        return;
    // Set before the write starts and not cleared if it fails, so a second tap or a repeated event
    // starts no other write from this view model.
    m_isFinished = true;
    disconnect(m_controlConnection);
    // Weekdays all deselected switch the rule off.
    if (m_storedRule && m_repeatType == Kind::custom && m_weekdays.isEmpty())
        setRepeatType(Kind::none);
    // The rule is built after the kind may have been switched to none above. The returned task is
    // dropped on purpose: a QCoro task runs on without its handle.
    write(m_useCase, makeRepeatModel(), m_control, this);
}

// Works on its parameters alone, because the view model may be destroyed during an await. The use
// case is shared to keep it alive, and the bus and the view model are tested before use.
QCoro::Task<> RepeatSettingViewModel::write(std::shared_ptr<RepeatSettingUseCase> useCase, RepeatModel rule,
                                            QPointer<ZorimControl> control, QPointer<RepeatSettingViewModel> self)
{
    // Stays false when the use case reports that nothing was written and also when it throws; the
    // two cases differ in the message shown.
    bool written = false;
    // What the user reads when nothing was stored; the screen is usually gone by then.
    QString failure = localized(QStringLiteral("set_repeat_todo_gone"));
    try {
        switch (rule.type.kind()) {
        case RepeatModel::RepeatType::Kind::everyday:
            written = co_await useCase->createEverydayTodo(rule);
            break;
        case RepeatModel::RepeatType::Kind::custom:
            written = co_await useCase->createCustomRepeatTodo(rule);
            break;
        case RepeatModel::RepeatType::Kind::none:
            written = co_await useCase->createNoneRepeatTodo(rule);
            break;
        }
    } catch (const AppError& error) {
        ZRLog::e(error, Logger::todo(), typeName);
        failure = localizedFormat(localized(QStringLiteral("set_repeat_save_failed")), {error.reason()});
    }
    // The bus still tells the pages to show the store, or the user that nothing changed.
    if (written && control)
        control->execute(ZorimControl::Event::reloadCalendar());
    else if (control)
        emit control->present(ZorimControl::PresentType::messageToast(failure));
    if (self)
        emit self->writeFinished(written);
}

void RepeatSettingViewModel::setDefaultEndDate(RepeatKind kind)
{
    // An end that came with the stored rule survives a change of kind.
    if (m_storedRule && m_storedRule->endDate)
        return;
    if (kind == Kind::none)
        return;
    // Kind none has returned above, and the other two kinds give a day, so the optional holds a
    // value here.
    setEndDay(*defaultEndDay(kind));
}

std::optional<QDate> RepeatSettingViewModel::defaultEndDay(RepeatKind kind) const
{
    // Counts from the to-do's day in its own time zone, or from today when it has no date.
    const QDate day = TodoDay::of(m_todoModel.date.value_or(Clock::now()), m_todoModel.timeZone);
    switch (kind) {
    case Kind::everyday:
        // A to-do on 3 May gets 9 May, seven days with both ends counted.
        return day.addDays(6);
    case Kind::custom:
        // The month's last day when it lacks the day.
        return day.addMonths(1);
    case Kind::none:
        break;
    }
    return std::nullopt;
}

// Needs a stored rule, which didTapConfirm() checks before the call. Ends are compared as days in
// the to-do's zone, so two moments on the same day count as equal.
bool RepeatSettingViewModel::isChanged() const
{
    const std::optional<QString>& zone = m_todoModel.timeZone;
    return kindOf(m_storedRule->type) != m_repeatType
        || TodoDay::of(m_storedRule->endDate, zone) != TodoDay::of(m_endDate, zone)
        || m_storedRule->asWeekdays() != m_weekdays;
}

RepeatModel RepeatSettingViewModel::makeRepeatModel() const
{
    RepeatModel::RepeatType type = RepeatModel::RepeatType::none();
    if (m_repeatType == Kind::everyday)
        type = RepeatModel::RepeatType::everyday();
    else if (m_repeatType == Kind::custom)
        type = RepeatModel::RepeatType::custom(m_weekdays);
    // A rule of kind none carries no end, though m_endDate keeps its value.
    const std::optional<QDateTime> endDate = m_repeatType == Kind::none ? std::nullopt : m_endDate;
    // An edited rule keeps its id and start date. A new one takes the to-do's own id and its date,
    // or the present moment when it has none.
    if (m_storedRule)
        return RepeatModel(m_storedRule->id, type, m_storedRule->startDate, endDate);
    return RepeatModel(m_todoModel.id, type, m_todoModel.date.value_or(Clock::now()), endDate);
}
