#pragma once

#include "TodoListModel.h"
#include "ZorimAppExport.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The rows of a to-do list that the page shows: from row `first` up to row `end`, as a list
// of their own. A view builds items for these alone and keeps the places of the others as
// space (`before` and `after` rows), so a long list costs what its shown part does. The window's rows follow every
// change of the list by the to-do's id, so a row moved or edited within it stays the same item. The row of the
// to-do `keptId` names stays in the window wherever it is, with the rows between it and the shown part: the
// keyboard belongs to that to-do, and its row must not go while it has it. GUI thread only.
class ZORIM_APP_EXPORT TodoListWindow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TodoListModel* source READ source WRITE setSource NOTIFY sourceChanged FINAL)
    Q_PROPERTY(int first READ first WRITE setFirst NOTIFY firstChanged FINAL)
    Q_PROPERTY(int end READ end WRITE setEnd NOTIFY endChanged FINAL)
    // The to-do's id as text (the rows' `todoId`); empty for none.
    Q_PROPERTY(QString keptId READ keptId WRITE setKeptId NOTIFY keptIdChanged FINAL)
    Q_PROPERTY(TodoListModel* rows READ rows CONSTANT FINAL)
    Q_PROPERTY(int before READ before NOTIFY placesChanged FINAL)
    Q_PROPERTY(int after READ after NOTIFY placesChanged FINAL)

public:
    explicit TodoListWindow(QObject* parent = nullptr);

    TodoListModel* source() const { return m_source; }
    void setSource(TodoListModel* source);
    int first() const { return m_first; }
    void setFirst(int first);
    int end() const { return m_end; }
    void setEnd(int end);
    QString keptId() const { return m_keptId; }
    void setKeptId(const QString& keptId);
    TodoListModel* rows() const { return m_rows; }
    // The list's rows above the window and below it.
    int before() const { return m_before; }
    int after() const { return m_after; }

signals:
    void sourceChanged();
    void firstChanged();
    void endChanged();
    void keptIdChanged();
    void placesChanged();

private:
    void follow();

    QPointer<TodoListModel> m_source;
    TodoListModel* m_rows;
    int m_first = 0;
    int m_end = 0;
    QString m_keptId;
    int m_before = 0;
    int m_after = 0;
};
