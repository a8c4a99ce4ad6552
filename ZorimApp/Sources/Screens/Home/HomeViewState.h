#pragma once

#include "Data/TodoModel.h"
#include "State/ZorimControl.h"
#include "State/TodoOptionPopupViewModel.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

// The home screen's presentation router: turns each present, push and dismiss request of
// the bus into the value of one of five slots. Requests arrive on a later turn of the GUI
// event loop, in the order they were sent; one that arrives after the router is gone is
// dropped. Every assignment is announced, also of a value equal to the slot's current one:
// the slot holds the new value when its signal is emitted. Lives on the GUI thread.
class ZORIM_APP_EXPORT HomeViewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The bus to listen to; set once, further assignments are ignored.
    Q_PROPERTY(ZorimControl* control READ control WRITE setControl NOTIFY controlChanged FINAL)
    // For QML, each slot's case and its payload; a to-do payload is an empty to-do (null id)
    // when the case carries none.
    Q_PROPERTY(HomeViewState::FullScreenCase fullScreenCase READ fullScreenState NOTIFY fullScreenStateChanged FINAL)
    Q_PROPERTY(HomeViewState::BottomSheetCase bottomSheetCase READ bottomSheetCase NOTIFY bottomSheetStateChanged FINAL)
    Q_PROPERTY(TodoModel bottomSheetTodo READ bottomSheetTodo NOTIFY bottomSheetStateChanged FINAL)
    Q_PROPERTY(HomeViewState::PopupCase popupCase READ popupCase NOTIFY popupStateChanged FINAL)
    Q_PROPERTY(TodoModel popupTodo READ popupTodo NOTIFY popupStateChanged FINAL)
    Q_PROPERTY(QDateTime popupDate READ popupDate NOTIFY popupStateChanged FINAL)
    // The pending list move of `showsTodoOptionPopup`; the slot keeps it alive while it
    // holds that case.
    Q_PROPERTY(TodoOptionPopupViewModel* popupViewModel READ popupViewModel NOTIFY popupStateChanged FINAL)
    Q_PROPERTY(HomeViewState::PushCase pushCase READ pushState NOTIFY pushStateChanged FINAL)
    Q_PROPERTY(HomeViewState::ToastCase toastCase READ toastCase NOTIFY toastStateChanged FINAL)
    Q_PROPERTY(QString toastImageName READ toastImageName NOTIFY toastStateChanged FINAL)
    Q_PROPERTY(QString toastMessage READ toastMessage NOTIFY toastStateChanged FINAL)

public:
    enum class FullScreenCase { none, showsSetting };
    Q_ENUM(FullScreenCase)
    enum class PushCase { none, timeline, backup };
    Q_ENUM(PushCase)
    enum class BottomSheetCase { none, showsTodoOption, showsDateSelect, showsRepeatSetting, showsLegacy };
    Q_ENUM(BottomSheetCase)
    enum class PopupCase {
        none,
        showsDeletePopup,
        showsDatePickerAlarmPopup,
        showsDatePickerRepeatPopup,
        showsDdayPopup,
        showsTodoOptionPopup,
        showsRepeatDeletePopup,
        showsRepeatModifyPopup,
        showsAppReviewPopup,
        showsAppBadReviewPopup,
    };
    Q_ENUM(PopupCase)
    enum class ToastCase { none, showsImageToast, showsMessageToast, showsCompleteTodayTodoToast };
    Q_ENUM(ToastCase)

    // The bottom-sheet slot. Values are equal when their cases are.
    class BottomSheetState
    {
    public:
        BottomSheetState() = default;
        BottomSheetState(BottomSheetCase kind, std::optional<TodoModel> todo = std::nullopt);
        BottomSheetCase kind() const { return m_kind; }
        const std::optional<TodoModel>& todo() const { return m_todo; }
        bool operator==(const BottomSheetState& other) const { return m_kind == other.m_kind; }

    private:
        BottomSheetCase m_kind = BottomSheetCase::none;
        std::optional<TodoModel> m_todo;
    };

    // The popup slot. Values are equal when their cases are. The pending list move is
    // held, not copied.
    class PopupState
    {
    public:
        PopupState() = default;
        PopupState(PopupCase kind, std::optional<TodoModel> todo = std::nullopt,
                   std::optional<QDateTime> date = std::nullopt,
                   std::shared_ptr<TodoOptionPopupViewModel> viewModel = nullptr);
        PopupCase kind() const { return m_kind; }
        const std::optional<TodoModel>& todo() const { return m_todo; }
        const std::optional<QDateTime>& date() const { return m_date; }
        const std::shared_ptr<TodoOptionPopupViewModel>& viewModel() const { return m_viewModel; }
        bool operator==(const PopupState& other) const { return m_kind == other.m_kind; }

    private:
        PopupCase m_kind = PopupCase::none;
        std::optional<TodoModel> m_todo;
        std::optional<QDateTime> m_date;
        std::shared_ptr<TodoOptionPopupViewModel> m_viewModel;
    };

    // The toast slot. Values are equal when their cases are.
    class ToastState
    {
    public:
        ToastState() = default;
        ToastState(ToastCase kind, QString imageName = {}, QString message = {});
        ToastCase kind() const { return m_kind; }
        const QString& imageName() const { return m_imageName; }
        const QString& message() const { return m_message; }
        bool operator==(const ToastState& other) const { return m_kind == other.m_kind; }

    private:
        ToastCase m_kind = ToastCase::none;
        QString m_imageName;
        QString m_message;
    };

    explicit HomeViewState(QObject* parent = nullptr);
    // Listens to the bus from now on.
    explicit HomeViewState(ZorimControl* control, QObject* parent = nullptr);

    ZorimControl* control() const { return m_control; }
    void setControl(ZorimControl* control);

    FullScreenCase fullScreenState() const { return m_fullScreenState; }
    const BottomSheetState& bottomSheetState() const { return m_bottomSheetState; }
    const PopupState& popupState() const { return m_popupState; }
    PushCase pushState() const { return m_pushState; }
    const ToastState& toastState() const { return m_toastState; }

    BottomSheetCase bottomSheetCase() const { return m_bottomSheetState.kind(); }
    TodoModel bottomSheetTodo() const;
    PopupCase popupCase() const { return m_popupState.kind(); }
    TodoModel popupTodo() const;
    QDateTime popupDate() const;
    TodoOptionPopupViewModel* popupViewModel() const;
    ToastCase toastCase() const { return m_toastState.kind(); }
    QString toastImageName() const { return m_toastState.imageName(); }
    QString toastMessage() const { return m_toastState.message(); }

signals:
    void controlChanged();
    void fullScreenStateChanged();
    void bottomSheetStateChanged();
    void popupStateChanged();
    void pushStateChanged();
    void toastStateChanged();

private:
    void configure();
    void receivePresent(const ZorimControl::PresentType& type);
    void receivePush(ZorimControl::PushType type);
    void receiveDismiss(const ZorimControl::PresentType& type);

    void assign(FullScreenCase value);
    void assign(const BottomSheetState& value);
    void assign(const PopupState& value);
    void assign(PushCase value);
    void assign(const ToastState& value);

    FullScreenCase m_fullScreenState = FullScreenCase::none;
    BottomSheetState m_bottomSheetState;
    PopupState m_popupState;
    PushCase m_pushState = PushCase::none;
    ToastState m_toastState;
    QPointer<ZorimControl> m_control;
};
