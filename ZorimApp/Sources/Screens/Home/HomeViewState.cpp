/*
 * One conversion serves both opening and closing. presentedValue() turns the kind of a request
 * into a slot value, and the type of that value selects the assign() overload that stores it and
 * emits the slot's signal. A dismissal goes the same way but assigns an empty value of that type.
 * Push requests have their own short path, and no dismissal reaches their slot.
 */
#include "HomeViewState.h"

#include <variant>

namespace {

using PresentKind = ZorimControl::PresentType::Kind;
using SlotValue = std::variant<HomeViewState::FullScreenCase, HomeViewState::BottomSheetState,
                               HomeViewState::PopupState, HomeViewState::ToastState>;

// What a present request puts into its slot; the alternative names the slot, which a
// dismiss request of the same kind empties.
SlotValue presentedValue(const ZorimControl::PresentType& type)
{
    using BottomSheet = HomeViewState::BottomSheetState;
    using BottomSheetCase = HomeViewState::BottomSheetCase;
    using Popup = HomeViewState::PopupState;
    using PopupCase = HomeViewState::PopupCase;
    using Toast = HomeViewState::ToastState;
    using ToastCase = HomeViewState::ToastCase;

    // There is no default branch, so a compiler can warn when a kind has no case.
    switch (type.kind()) {
    case PresentKind::setting:
        return HomeViewState::FullScreenCase::showsSetting;
    case PresentKind::todoSetting:
        return BottomSheet(BottomSheetCase::showsTodoOption, type.todo());
    case PresentKind::dateSelect:
        return BottomSheet(BottomSheetCase::showsDateSelect, type.todo());
    case PresentKind::repeatSetting:
        return BottomSheet(BottomSheetCase::showsRepeatSetting, type.todo());
    case PresentKind::legacy:
        return BottomSheet(BottomSheetCase::showsLegacy);
    case PresentKind::deletePopup:
        return Popup(PopupCase::showsDeletePopup, type.todo());
    case PresentKind::datePickerAlarmPopup:
        return Popup(PopupCase::showsDatePickerAlarmPopup, type.todo());
    case PresentKind::datePickerRepeatPopup:
        return Popup(PopupCase::showsDatePickerRepeatPopup, type.todo(), type.date());
    case PresentKind::ddayPopup:
        return Popup(PopupCase::showsDdayPopup, type.todo());
    case PresentKind::todoOptionPopup:
        // This popup carries no to-do and no date, only shared ownership of the pending move,
        // which the slot then holds.
        return Popup(PopupCase::showsTodoOptionPopup, std::nullopt, std::nullopt, type.viewModel());
    case PresentKind::repeatDeletePopup:
        return Popup(PopupCase::showsRepeatDeletePopup, type.todo());
    case PresentKind::repeatModifyPopup:
        return Popup(PopupCase::showsRepeatModifyPopup);
    case PresentKind::appReview:
        return Popup(PopupCase::showsAppReviewPopup);
    case PresentKind::appBadReview:
        return Popup(PopupCase::showsAppBadReviewPopup);
    case PresentKind::imageToast:
        return Toast(ToastCase::showsImageToast, type.imageName(), type.message());
    case PresentKind::messageToast:
        return Toast(ToastCase::showsMessageToast, {}, type.message());
    case PresentKind::completeTodayTodoToast:
        return Toast(ToastCase::showsCompleteTodayTodoToast);
    }
    // Reaching this point is undefined behaviour, so a new kind needs its case above before anyone
    // sends it.
    Q_UNREACHABLE();
}

} // namespace

HomeViewState::BottomSheetState::BottomSheetState(BottomSheetCase kind, std::optional<TodoModel> todo)
    : m_kind(kind)
    , m_todo(std::move(todo))
{
}

HomeViewState::PopupState::PopupState(PopupCase kind, std::optional<TodoModel> todo, std::optional<QDateTime> date,
                                      std::shared_ptr<TodoOptionPopupViewModel> viewModel)
    : m_kind(kind)
    , m_todo(std::move(todo))
    , m_date(std::move(date))
    , m_viewModel(std::move(viewModel))
{
}

HomeViewState::ToastState::ToastState(ToastCase kind, QString imageName, QString message)
    : m_kind(kind)
    , m_imageName(std::move(imageName))
    , m_message(std::move(message))
{
}

HomeViewState::HomeViewState(QObject* parent)
    : QObject(parent)
{
}

HomeViewState::HomeViewState(ZorimControl* control, QObject* parent)
    : QObject(parent)
{
    // A null bus is ignored here and can still be supplied later through the property.
    setControl(control);
}

void HomeViewState::setControl(ZorimControl* control)
{
    // The bus is held by a guarded pointer, so once it has been destroyed this reads null and
    // another bus is accepted.
    if (m_control || !control)
        return;
    m_control = control;
    // Connected before the change is announced, so a request sent by a listener of the signal is
    // already heard.
    configure();
    emit controlChanged();
}

void HomeViewState::configure()
{
    // Queued, so a slot changes only after the sender's call has returned; the connections
    // end with the router, and deliveries still queued for it are dropped.
    connect(m_control, &ZorimControl::present, this, &HomeViewState::receivePresent, Qt::QueuedConnection);
    connect(m_control, &ZorimControl::push, this, &HomeViewState::receivePush, Qt::QueuedConnection);
    connect(m_control, &ZorimControl::dismiss, this, &HomeViewState::receiveDismiss, Qt::QueuedConnection);
}

void HomeViewState::receivePresent(const ZorimControl::PresentType& type)
{
    // The visitor is instantiated for each alternative, and overload resolution on its type picks
    // the slot.
    std::visit([this](const auto& value) { assign(value); }, presentedValue(type));
}

void HomeViewState::receivePush(ZorimControl::PushType type)
{
    switch (type) {
    case ZorimControl::PushType::timeline:
        assign(PushCase::timeline);
        return;
    case ZorimControl::PushType::backup:
        assign(PushCase::backup);
        return;
    // Leaves the push slot as it is and emits nothing.
    case ZorimControl::PushType::settingDetail:
        return;
    }
}

// Only the type of the converted value matters; its content is thrown away. A dismissal therefore
// empties the slot even when another case occupies it: dismissing the option sheet while the date
// select is shown closes the date select.
void HomeViewState::receiveDismiss(const ZorimControl::PresentType& type)
{
    std::visit([this](const auto& value) { assign(std::decay_t<decltype(value)>{}); }, presentedValue(type));
}

void HomeViewState::assign(FullScreenCase value)
{
    m_fullScreenState = value;
    emit fullScreenStateChanged();
}

// Stored without comparing first. Equality looks at the case alone, so skipping equal values would
// lose a change of to-do under the same sheet.
void HomeViewState::assign(const BottomSheetState& value)
{
    m_bottomSheetState = value;
    emit bottomSheetStateChanged();
}

void HomeViewState::assign(const PopupState& value)
{
    m_popupState = value;
    emit popupStateChanged();
}

void HomeViewState::assign(PushCase value)
{
    m_pushState = value;
    emit pushStateChanged();
}

// The same holds here: two message toasts in a row compare equal though their texts differ, and
// the second must still be stored and announced.
void HomeViewState::assign(const ToastState& value)
{
    m_toastState = value;
    emit toastStateChanged();
}

TodoModel HomeViewState::bottomSheetTodo() const
{
    return m_bottomSheetState.todo().value_or(TodoModel());
}

TodoModel HomeViewState::popupTodo() const
{
    return m_popupState.todo().value_or(TodoModel());
}

QDateTime HomeViewState::popupDate() const
{
    return m_popupState.date().value_or(QDateTime());
}

// The pointer is borrowed from the slot and may dangle once the popup slot is assigned again, so
// callers should not keep it. HomeViewModel recovers shared ownership from it when the popup is
// answered.
TodoOptionPopupViewModel* HomeViewState::popupViewModel() const
{
    if (m_popupState.kind() != PopupCase::showsTodoOptionPopup)
        return nullptr;
    return m_popupState.viewModel().get();
}
