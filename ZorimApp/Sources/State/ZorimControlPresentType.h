#pragma once

#include "Data/TodoModel.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class TodoOptionPopupViewModel;

// What the home screen is asked to show (ZorimControl::PresentType). A to-do payload is a
// copy of the to-do the presentation works on; the pending move of `todoOptionPopup` is
// shared, so it outlives whichever slot held it.
class ZORIM_APP_EXPORT ZorimControlPresentType
{
    Q_GADGET
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(QString imageName READ imageName CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)

public:
    enum class Kind {
        todoSetting,
        dateSelect,
        deletePopup,
        datePickerAlarmPopup,
        datePickerRepeatPopup,
        ddayPopup,
        todoOptionPopup,
        repeatDeletePopup,
        repeatSetting,
        imageToast,
        messageToast,
        setting,
        repeatModifyPopup,
        legacy,
        appReview,
        appBadReview,
        completeTodayTodoToast,
    };
    Q_ENUM(Kind)

    static ZorimControlPresentType todoSetting(const TodoModel& todo) { return withTodo(Kind::todoSetting, todo); }
    static ZorimControlPresentType dateSelect(const TodoModel& todo) { return withTodo(Kind::dateSelect, todo); }
    static ZorimControlPresentType deletePopup(const TodoModel& todo) { return withTodo(Kind::deletePopup, todo); }
    static ZorimControlPresentType datePickerAlarmPopup(const TodoModel& todo)
    {
        return withTodo(Kind::datePickerAlarmPopup, todo);
    }
    static ZorimControlPresentType datePickerRepeatPopup(const TodoModel& todo, const QDateTime& date);
    static ZorimControlPresentType ddayPopup(const TodoModel& todo) { return withTodo(Kind::ddayPopup, todo); }
    static ZorimControlPresentType todoOptionPopup(std::shared_ptr<TodoOptionPopupViewModel> viewModel);
    static ZorimControlPresentType repeatDeletePopup(const TodoModel& todo)
    {
        return withTodo(Kind::repeatDeletePopup, todo);
    }
    static ZorimControlPresentType repeatSetting(const TodoModel& todo) { return withTodo(Kind::repeatSetting, todo); }
    static ZorimControlPresentType imageToast(const QString& imageName, const QString& message);
    static ZorimControlPresentType messageToast(const QString& message);
    static ZorimControlPresentType setting() { return ZorimControlPresentType(Kind::setting); }
    static ZorimControlPresentType repeatModifyPopup() { return ZorimControlPresentType(Kind::repeatModifyPopup); }
    static ZorimControlPresentType legacy() { return ZorimControlPresentType(Kind::legacy); }
    static ZorimControlPresentType appReview() { return ZorimControlPresentType(Kind::appReview); }
    static ZorimControlPresentType appBadReview() { return ZorimControlPresentType(Kind::appBadReview); }
    static ZorimControlPresentType completeTodayTodoToast()
    {
        return ZorimControlPresentType(Kind::completeTodayTodoToast);
    }

    Kind kind() const { return m_kind; }
    // The to-do of the cases that carry one.
    const std::optional<TodoModel>& todo() const { return m_todo; }
    // The start date of `datePickerRepeatPopup`.
    const std::optional<QDateTime>& date() const { return m_date; }
    const std::shared_ptr<TodoOptionPopupViewModel>& viewModel() const { return m_viewModel; }
    // The texts of the toasts, already localised by the sender.
    QString imageName() const { return m_imageName; }
    QString message() const { return m_message; }

private:
    explicit ZorimControlPresentType(Kind kind)
        : m_kind(kind)
    {
    }
    static ZorimControlPresentType withTodo(Kind kind, const TodoModel& todo);

    Kind m_kind;
    std::optional<TodoModel> m_todo;
    std::optional<QDateTime> m_date;
    std::shared_ptr<TodoOptionPopupViewModel> m_viewModel;
    QString m_imageName;
    QString m_message;
};
