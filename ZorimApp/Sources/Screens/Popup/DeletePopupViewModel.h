#pragma once

#include "DeletePopupViewModelBase.h"

#include <QtQml/qqmlregistration.h>

// The delete popup's work: deletes its to-do, closing up the list it leaves, and removes the
// to-do's pending alarm. Each finished deletion sends didSuccessDelete(). GUI thread only.
class ZORIM_APP_EXPORT DeletePopupViewModel : public DeletePopupViewModelBase
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit DeletePopupViewModel(QObject* parent = nullptr);
    // For tests: the deletion over another ordering service.
    DeletePopupViewModel(std::shared_ptr<TodoUseCase> useCase, QObject* parent = nullptr);

    // Starts a deletion and returns at once; every tap starts one of its own.
    Q_INVOKABLE void deleteTodo();

signals:
    void didSuccessDelete();
};
