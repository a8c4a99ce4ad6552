#pragma once

#include "Data/TodoModel.h"
#include "State/TodoOptionPopupViewModel.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// What the home screen's presented views read from the screen while they show: whether the
// bottom sheet is on screen, and the payload of the shown popup, which the screen keeps while
// the popup leaves after its slot was emptied. A type of its own so that the views, built
// from another file, read it typed. Lives on the GUI thread.
class ZORIM_APP_EXPORT HomePresentedState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isShowsBottomSheet READ isShowsBottomSheet WRITE setIsShowsBottomSheet NOTIFY
                   isShowsBottomSheetChanged FINAL)
    Q_PROPERTY(TodoModel popupTodo READ popupTodo WRITE setPopupTodo NOTIFY popupTodoChanged FINAL)
    Q_PROPERTY(QDateTime popupDate READ popupDate WRITE setPopupDate NOTIFY popupDateChanged FINAL)
    // Null once the router let go of the pending list move.
    Q_PROPERTY(TodoOptionPopupViewModel* popupViewModel READ popupViewModel WRITE setPopupViewModel NOTIFY
                   popupViewModelChanged FINAL)

public:
    explicit HomePresentedState(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    bool isShowsBottomSheet() const { return m_isShowsBottomSheet; }
    void setIsShowsBottomSheet(bool isShowsBottomSheet)
    {
        if (m_isShowsBottomSheet == isShowsBottomSheet)
            return;
        m_isShowsBottomSheet = isShowsBottomSheet;
        emit isShowsBottomSheetChanged();
    }

    // Each payload is announced, also one like the last.
    TodoModel popupTodo() const { return m_popupTodo; }
    void setPopupTodo(const TodoModel& todo)
    {
        m_popupTodo = todo;
        emit popupTodoChanged();
    }

    QDateTime popupDate() const { return m_popupDate; }
    void setPopupDate(const QDateTime& date)
    {
        m_popupDate = date;
        emit popupDateChanged();
    }

    TodoOptionPopupViewModel* popupViewModel() const { return m_popupViewModel; }
    void setPopupViewModel(TodoOptionPopupViewModel* viewModel)
    {
        m_popupViewModel = viewModel;
        emit popupViewModelChanged();
    }

signals:
    void isShowsBottomSheetChanged();
    void popupTodoChanged();
    void popupDateChanged();
    void popupViewModelChanged();

private:
    bool m_isShowsBottomSheet = false;
    TodoModel m_popupTodo;
    QDateTime m_popupDate;
    QPointer<TodoOptionPopupViewModel> m_popupViewModel;
};
