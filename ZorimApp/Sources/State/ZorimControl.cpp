#include "ZorimControl.h"

#include "WidgetCenter.h"

ZorimControl::ZorimControl(QObject* parent)
    : QObject(parent)
{
}

void ZorimControl::execute(const Event& event)
{
    Platform::WidgetCenter::shared().reloadAllTimelines();
    emit this->event(event);
    if (event.kind() == Event::Kind::isWritingMode)
        emit isWritingMode(event.todo() ? QVariant::fromValue(*event.todo()) : QVariant::fromValue(nullptr),
                           event.isWrite());
}

void ZorimControl::executeIsWritingMode(const QVariant& todo, bool isWrite)
{
    const std::optional<TodoModel> row =
        todo.metaType() == QMetaType::fromType<TodoModel>() ? std::optional(todo.value<TodoModel>()) : std::nullopt;
    execute(Event::isWritingMode(row, isWrite));
}
