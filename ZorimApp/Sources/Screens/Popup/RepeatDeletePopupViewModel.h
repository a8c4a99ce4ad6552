#pragma once

#include "DeletePopupViewModelBase.h"

#include <QtQml/qqmlregistration.h>

// The repeat delete popup's work: deletes only its to-do, closing up its day, or every
// stored to-do of its repeat series, whatever the date, closing up each day, in one
// transaction; the deleted to-dos' pending alarms go too. Each finished deletion sends
// didSuccesDelete() and then asks the bus to reload the calendar. GUI thread only.
class ZORIM_APP_EXPORT RepeatDeletePopupViewModel : public DeletePopupViewModelBase
{
    Q_OBJECT
    QML_ELEMENT

public:
    // In the order the popup lists them.
    enum class RepeatDeleteOption { deleteAll, deleteToday };
    Q_ENUM(RepeatDeleteOption)

    explicit RepeatDeletePopupViewModel(QObject* parent = nullptr);
    // For tests: the deletion over another ordering service.
    RepeatDeletePopupViewModel(std::shared_ptr<TodoUseCase> useCase, QObject* parent = nullptr);

    // Starts the chosen deletion and returns at once; every tap starts one of its own.
    Q_INVOKABLE void deleteTodo(RepeatDeletePopupViewModel::RepeatDeleteOption option);

signals:
    void didSuccesDelete();
};
