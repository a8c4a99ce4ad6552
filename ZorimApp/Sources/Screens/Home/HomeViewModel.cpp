/*
 * Each callback of a sheet or popup becomes a short run of present, dismiss and execute calls on
 * the bus, which control() looks up through the home state at every call. The router takes those
 * requests in on a later turn of the event loop, so a slot read right after sending still shows
 * its earlier value. Steps that need a pause run in free coroutines that hold only a guarded
 * pointer to the bus, not this object. The stores and links given through the setters take effect
 * in appear(), so they have to be set before it is called.
 */
#include "HomeViewModel.h"

#include "Common/Date.h"
#include "Common/Localized.h"
#include "Common/Logger.h"
#include "Common/ZRLog.h"
#include "Data/AppError.h"
#include "Data/SomedayTodoProvider.h"
#include "Data/TodayTodoProvider.h"
#include "Data/TodoDay.h"
#include "Data/UuidText.h"
#include "Data/ZorimWatchConnection.h"
#include "State/LinkOpening.h"
#include "ZorimUserDefaults.h"

#include <QUrl>
#include <qcoro/qcorotimer.h>
#include <utility>

using PresentType = ZorimControl::PresentType;
using Event = ZorimControl::Event;

namespace {

const QString typeName = QStringLiteral("HomeViewModel");

// Where users of the earlier version ask for their to-dos.
const QString legacyFormLink = QStringLiteral("https://forms.zorim.app/legacy");

// Localised once, on first use, for the rest of the run.
const QString& deleteToastMessage()
{
    static const QString message = localized(QStringLiteral("toast_delete"));
    return message;
}

const QString& changeDateToastMessage()
{
    static const QString message = localized(QStringLiteral("toast_change_date"));
    return message;
}

const QString changeDateImageName = QStringLiteral("imgZorimChange");

TodoProvider& providerOf(const TodoModel& todo)
{
    // Only the someday type goes to the someday provider; whatever else the type holds is looked
    // up among the today to-dos.
    if (todo.type == TodoModel::TodoType::someday)
        return SomedayTodoProvider::shared();
    return TodayTodoProvider::shared();
}

// All parameters are taken by value because the coroutine runs on after its caller has returned;
// references would dangle at the first suspension. The bus may be destroyed during the wait, in
// which case the guarded pointer reads null and nothing is sent.
QCoro::Task<> presentAfter(QCoro::Task<> delay, QPointer<ZorimControl> control, PresentType type)
{
    co_await std::move(delay);
    if (control)
        control->present(type);
}

// The date select must save the to-do as it is stored now: the option sheet may have
// renamed it or switched its alarm since it was opened. A to-do no longer stored is
// handed on as it was; a failed read ends the sequence, leaving both sheets closed.
QCoro::Task<> presentDateSelectAfter(QCoro::Task<> delay, QPointer<ZorimControl> control, TodoModel todo)
{
    try {
        auto reading = AppError::passedOn(providerOf(todo).readTodo(uuidText(todo.id)));
        const QList<TodoModel> stored = co_await std::move(reading);
        if (!stored.isEmpty())
            todo = stored.first();
    } catch (const AppError& error) {
        ZRLog::e(error, Logger::home(), typeName);
        co_return;
    }
    // QCoro tasks start when they are called, so the default delay has been running since before
    // the read. The two waits overlap: a read of 100 ms leaves about 200 ms of the 300 to wait
    // here, and one of 400 ms leaves none.
    co_await std::move(delay);
    if (control)
        control->present(PresentType::dateSelect(todo));
}

// A to-do may carry a repeat model whose kind is none; that counts as no series, just like having
// no model.
bool hasRepeatSeries(const TodoModel& todo)
{
    const auto repeat = todo.repeatModel();
    return repeat && repeat->type.kind() != RepeatModel::RepeatType::Kind::none;
}

// QML hands back a bare pointer, while the request carries shared ownership. This recovers the
// ownership from the object itself and gives null for a null pointer or an object that no shared
// pointer owns. The object must still exist when this is called.
std::shared_ptr<TodoOptionPopupViewModel> pendingMove(TodoOptionPopupViewModel* viewModel)
{
    return viewModel ? viewModel->weak_from_this().lock() : nullptr;
}

} // namespace

HomeViewModel::HomeViewModel(QObject* parent)
    : QObject(parent)
    , m_delay([](std::chrono::milliseconds duration) { return QCoro::sleepFor(duration); })
{
}

HomeViewModel::~HomeViewModel()
{
    // The flag is set only once appear() has configured the dependency, so a screen without a
    // watch link releases nothing. The root state is held by a guarded pointer and may already be
    // gone.
    if (m_zorimState && m_watchDependencyConfigured)
        m_zorimState->watchDependency()->release();
}

void HomeViewModel::setHomeState(HomeViewState* homeState)
{
    if (m_homeState == homeState)
        return;
    if (m_homeState)
        disconnect(m_homeState, &HomeViewState::controlChanged, this, nullptr);
    m_homeState = homeState;
    if (m_homeState)
        connect(m_homeState, &HomeViewState::controlChanged, this, &HomeViewModel::followWritingMode);
    // Called directly as well as through the signal: a router that already has its bus will not
    // announce it again.
    followWritingMode();
    emit homeStateChanged();
}

void HomeViewModel::followWritingMode()
{
    // Disconnecting a connection that was never made does no harm, so the first call needs no
    // check. Writing starts out as false for the new bus, but a held review request stays held
    // until that bus next reports the end of writing.
    disconnect(m_writingModeConnection);
    m_isWriting = false;
    ZorimControl* bus = control();
    if (!bus)
        return;
    m_writingModeConnection = connect(bus, &ZorimControl::isWritingMode, this, [this](const QVariant&, bool isWrite) {
        m_isWriting = isWrite;
        if (isWrite || !m_holdsAppReview)
            return;
        // Once the writer has let go of the keys that ended writing.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Checked again on the later turn. If writing has resumed, the exchange is not
                // reached and the request stays held for the next end of writing. If two ends of
                // writing queued two calls, the first clears the flag and the second presents
                // nothing.
                if (!m_isWriting && std::exchange(m_holdsAppReview, false))
                    present(PresentType::appReview());
            },
            Qt::QueuedConnection);
    });
}

// The hold is a single flag, so several requests during one stretch of writing lead to one popup.
void HomeViewModel::requestAppReview()
{
    if (m_isWriting)
        m_holdsAppReview = true;
    else
        present(PresentType::appReview());
}

void HomeViewModel::setZorimState(ZorimState* zorimState)
{
    if (m_zorimState == zorimState)
        return;
    if (m_zorimState)
        disconnect(m_zorimState->userDefaults(), nullptr, this, nullptr);
    m_zorimState = zorimState;
    // Whatever the value, the mirror only signals when the popup is due.
    if (m_zorimState)
        connect(m_zorimState->userDefaults(), &ZorimUserDefaultState::needsShowAppReviewPopup, this,
                [this] { requestAppReview(); });
    emit zorimStateChanged();
}

// Only stores the pointer. The providers and the watch link go on with the contexts they have
// until the next appear().
void HomeViewModel::setCoreData(ZorimCoreData* coreData)
{
    if (m_coreData == coreData)
        return;
    m_coreData = coreData;
    emit coreDataChanged();
}

void HomeViewModel::setWatchConnection(WatchCommandSender* watchConnection)
{
    if (m_watchConnection == watchConnection)
        return;
    m_watchConnection = watchConnection;
    emit watchConnectionChanged();
}

// Applies to sequences started from now on; one already waiting keeps its own task. The function
// must not be empty, as calling it would throw.
void HomeViewModel::setDelay(Delay delay)
{
    m_delay = std::move(delay);
}

void HomeViewModel::appear()
{
    // A read of backgroundContext each: the providers and the watch link never share a context.
    if (m_coreData) {
        const auto connection = m_watchConnection ? m_watchConnection->connection() : nullptr;
        TodayTodoProvider::shared().configure(m_coreData->backgroundContext(), connection);
        SomedayTodoProvider::shared().configure(m_coreData->backgroundContext(), connection);
        // The watch link needs both the connection and the root state. The dependency is
        // configured before the connection receives it, and the flag tells the destructor that
        // there is a context to take back.
        if (connection && m_zorimState) {
            const auto& dependency = m_zorimState->watchDependency();
            dependency->configure(m_coreData->backgroundContext(), *m_zorimState->userDefaults());
            m_watchDependencyConfigured = true;
            connection->setWatchDependency(dependency);
        }
    }
    // The flag belongs to this object and is not stored anywhere, so a new view model asks for the
    // notice again.
    if (m_canShowLegacyBottomSheet) {
        present(PresentType::legacy());
        m_canShowLegacyBottomSheet = false;
        emit canShowLegacyBottomSheetChanged();
    }
}

void HomeViewModel::todoOptionChangeDate(const TodoModel& todo)
{
    dismiss(PresentType::todoSetting(todo));
    // The returned task is dropped on purpose: a QCoro coroutine runs on to its end without it.
    presentDateSelectAfter(m_delay(sequenceDelay), control(), todo);
}

void HomeViewModel::todoOptionAlarmDate(const TodoModel& current)
{
    present(PresentType::datePickerAlarmPopup(current));
}

void HomeViewModel::todoOptionDelete(const TodoModel& todo)
{
    present(hasRepeatSeries(todo) ? PresentType::repeatDeletePopup(todo) : PresentType::deletePopup(todo));
}

void HomeViewModel::todoOptionRepeat(const TodoModel& current)
{
    // The dismissal has to go first. Both sheets share the bottom-sheet slot, so one sent after
    // the new sheet would close that sheet instead.
    dismiss(PresentType::todoSetting(current));
    presentAfterDelay(PresentType::repeatSetting(current));
}

void HomeViewModel::todoOptionDday(const TodoModel& current)
{
    present(PresentType::ddayPopup(current));
}

void HomeViewModel::dateSelectConfirm(const TodoModel& saved)
{
    // A to-do saved without a date gives 0 here, so no day is asked of it.
    const qint64 day = saved.date ? TodoDay::of(saved).day() : 0;
    const QString message = localizedFormat(changeDateToastMessage(), {QString::number(day)});
    execute(Event::reloadCalendar());
    present(PresentType::imageToast(changeDateImageName, message));
    dismiss(PresentType::dateSelect(saved));
}

void HomeViewModel::deletePopupCancel(const TodoModel& todo)
{
    dismiss(PresentType::deletePopup(todo));
}

void HomeViewModel::deletePopupDelete(const TodoModel& todo)
{
    // Read before anything is sent: the option sheet the popup came from, if any.
    const std::optional<HomeViewState::BottomSheetState> bottomSheet =
        m_homeState ? std::optional(m_homeState->bottomSheetState()) : std::nullopt;
    execute(Event::reloadCalendar());
    present(PresentType::messageToast(deleteToastMessage()));
    dismiss(PresentType::deletePopup(todo));
    // Dismissing the option sheet empties the whole bottom-sheet slot, whatever is in it. The
    // check keeps another sheet open when the popup was not raised from the option sheet.
    if (bottomSheet && bottomSheet->kind() == HomeViewState::BottomSheetCase::showsTodoOption)
        dismiss(PresentType::todoSetting(bottomSheet->todo().value_or(todo)));
}

void HomeViewModel::alarmPopupCancel(const TodoModel& todo)
{
    dismiss(PresentType::datePickerAlarmPopup(todo));
}

void HomeViewModel::alarmPopupComplete(const TodoModel& todo)
{
    // The update is sent even if the popup has gone, since the alarm is already saved; only the
    // closing below depends on what is shown.
    execute(Event::updateTodo(todo));
    // The popup may have been closed, and another opened, while the alarm was saved.
    if (m_homeState && m_homeState->popupState().kind() == HomeViewState::PopupCase::showsDatePickerAlarmPopup)
        dismiss(PresentType::datePickerAlarmPopup(todo));
}

void HomeViewModel::repeatEndDatePopupCancel(const TodoModel& todo, const QDateTime& date)
{
    dismiss(PresentType::datePickerRepeatPopup(todo, date));
}

void HomeViewModel::repeatEndDatePopupComplete(const TodoModel& todo, const QDateTime& date, const QDateTime& picked)
{
    // `date` is what the popup was opened with and serves only to name it; the new end date
    // travels in the event.
    dismiss(PresentType::datePickerRepeatPopup(todo, date));
    execute(Event::repeatEndDate(picked));
}

void HomeViewModel::ddayPopupCancel(const TodoModel& todo)
{
    dismiss(PresentType::ddayPopup(todo));
}

void HomeViewModel::ddayPopupDone(const TodoModel& todo)
{
    execute(Event::reloadCalendar());
    execute(Event::updateTodo(todo));
    dismiss(PresentType::ddayPopup(todo));
}

void HomeViewModel::todoOptionPopupCancel(TodoOptionPopupViewModel* viewModel)
{
    execute(Event::resetTodos());
    dismiss(PresentType::todoOptionPopup(pendingMove(viewModel)));
}

void HomeViewModel::todoOptionPopupConfirm(TodoOptionPopupViewModel* viewModel)
{
    dismiss(PresentType::todoOptionPopup(pendingMove(viewModel)));
    // The router goes by the kind of a dismissal and ignores its payload, so a placeholder to-do
    // is enough.
    dismiss(PresentType::todoSetting(TodoModel::dummy()));
}

void HomeViewModel::repeatDeletePopupCancel(const TodoModel& todo)
{
    dismiss(PresentType::repeatDeletePopup(todo));
}

void HomeViewModel::repeatDeletePopupConfirm(const TodoModel& todo)
{
    // The repeat-delete popup can also be opened from the option sheet. That sheet shares its slot
    // with the repeat setting, so this one dismissal closes whichever of the two is open.
    dismiss(PresentType::repeatSetting(todo));
    dismiss(PresentType::repeatDeletePopup(todo));
}

void HomeViewModel::repeatModifyPopupCancel()
{
    dismiss(PresentType::repeatModifyPopup());
}

void HomeViewModel::repeatModifyPopupConfirm()
{
    execute(Event::updateRepeat());
    dismiss(PresentType::repeatModifyPopup());
    dismiss(PresentType::repeatSetting(TodoModel::dummy()));
}

void HomeViewModel::appReviewConfirm()
{
    dismiss(PresentType::appReview());
    didTapGotoReview();
}

void HomeViewModel::appReviewCancel()
{
    // Both review popups use the one popup slot, so the first is cleared before the follow-up is
    // scheduled.
    dismiss(PresentType::appReview());
    presentAfterDelay(PresentType::appBadReview());
}

void HomeViewModel::appBadReviewConfirm()
{
    dismiss(PresentType::appBadReview());
}

void HomeViewModel::legacyEmailTapped() const
{
    openLinkOrTell(control(), QUrl(legacyFormLink, QUrl::StrictMode),
                   localized(QStringLiteral("legacy_sheet_form_unavailable")));
}

// Null while there is no router or the router has no bus; present(), dismiss() and execute() then
// drop what they were given without a word.
ZorimControl* HomeViewModel::control() const
{
    return m_homeState ? m_homeState->control() : nullptr;
}

void HomeViewModel::present(const PresentType& type) const
{
    if (ZorimControl* bus = control())
        bus->present(type);
}

void HomeViewModel::dismiss(const PresentType& type) const
{
    if (ZorimControl* bus = control())
        bus->dismiss(type);
}

void HomeViewModel::execute(const Event& event) const
{
    if (ZorimControl* bus = control())
        bus->execute(event);
}

// The bus is looked up now, not after the wait, so the request goes to the bus of this moment even
// if the router is replaced meanwhile. The coroutine does not touch this object and may outlive
// it.
void HomeViewModel::presentAfterDelay(const PresentType& type) const
{
    presentAfter(m_delay(sequenceDelay), control(), type);
}

QUrl HomeViewModel::storePageUrl()
{
    return QUrl(QStringLiteral("appstream://") + ZorimUserDefaults::serviceIdentifier(), QUrl::StrictMode);
}

void HomeViewModel::didTapGotoReview() const
{
    openLinkOrTell(control(), storePageUrl(), localized(QStringLiteral("popup_review_store_unavailable")));
}
