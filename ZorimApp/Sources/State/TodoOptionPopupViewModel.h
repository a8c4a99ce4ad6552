#pragma once

#include "Data/TodoModel.h"
#include "State/ZorimControl.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>

class TodoUseCase;

// A pending move of a to-do with a repeat rule or a D-day into the other list, which
// waits for the user's confirmation. Confirmed, the to-do lands at the top of the other
// list without its repeat rule and D-day, the rest of its series on the rule's days (from
// its start, or today, through its end day, or up to today) is deleted, and the bus is
// asked to reload the calendar. Shared by the presentation request that carries it (QML
// reads it through the router's slot and never owns it); its task keeps what it needs
// alive on its own. GUI thread only.
class ZORIM_APP_EXPORT TodoOptionPopupViewModel : public QObject,
                                                  public std::enable_shared_from_this<TodoOptionPopupViewModel>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the to-do page and the option sheet")
    Q_PROPERTY(TodoModel sourceTodo READ sourceTodo CONSTANT FINAL)
    Q_PROPERTY(TodoModel destinationTodo READ destinationTodo CONSTANT FINAL)
    Q_PROPERTY(Kind kind READ kind CONSTANT FINAL)

public:
    // What the move takes away.
    enum class Kind { none, repeat, dday };
    Q_ENUM(Kind)

    TodoOptionPopupViewModel(TodoModel sourceTodo, TodoModel destinationTodo, QDateTime selectedDate,
                             ZorimControl* control = nullptr);
    // For tests: the move over another use case.
    TodoOptionPopupViewModel(TodoModel sourceTodo, TodoModel destinationTodo, QDateTime selectedDate,
                             ZorimControl* control, std::shared_ptr<TodoUseCase> useCase);
    ~TodoOptionPopupViewModel() override;

    // The to-do as stored before the move, with its options.
    const TodoModel& sourceTodo() const { return m_sourceTodo; }
    // The to-do as it would land in the other list.
    const TodoModel& destinationTodo() const { return m_destinationTodo; }
    // The repeat rule, whatever its type, wins over the D-day.
    Kind kind() const;

    // Starts the move and returns at once; only the first call does anything.
    Q_INVOKABLE void update();

private:
    const std::shared_ptr<TodoUseCase> m_useCase;
    const TodoModel m_sourceTodo;
    const TodoModel m_destinationTodo;
    const QDateTime m_selectedDate;
    const QPointer<ZorimControl> m_control;
    bool m_hasStarted = false;
};
