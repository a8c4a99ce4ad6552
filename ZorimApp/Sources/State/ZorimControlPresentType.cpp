#include "ZorimControlPresentType.h"

ZorimControlPresentType ZorimControlPresentType::withTodo(Kind kind, const TodoModel& todo)
{
    ZorimControlPresentType type(kind);
    type.m_todo = todo;
    return type;
}

ZorimControlPresentType ZorimControlPresentType::datePickerRepeatPopup(const TodoModel& todo, const QDateTime& date)
{
    ZorimControlPresentType type = withTodo(Kind::datePickerRepeatPopup, todo);
    type.m_date = date;
    return type;
}

ZorimControlPresentType ZorimControlPresentType::todoOptionPopup(std::shared_ptr<TodoOptionPopupViewModel> viewModel)
{
    ZorimControlPresentType type(Kind::todoOptionPopup);
    type.m_viewModel = std::move(viewModel);
    return type;
}

ZorimControlPresentType ZorimControlPresentType::imageToast(const QString& imageName, const QString& message)
{
    ZorimControlPresentType type(Kind::imageToast);
    type.m_imageName = imageName;
    type.m_message = message;
    return type;
}

ZorimControlPresentType ZorimControlPresentType::messageToast(const QString& message)
{
    ZorimControlPresentType type(Kind::messageToast);
    type.m_message = message;
    return type;
}
