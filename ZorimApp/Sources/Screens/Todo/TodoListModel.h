#pragma once

#include "Data/TodoModel.h"
#include "State/TodoRow.h"
#include "ZorimAppExport.h"

#include <QAbstractListModel>
#include <QList>
#include <QUuid>
#include <QtQml/qqmlregistration.h>
#include <deque>
#include <optional>

// One list of the to-do page as rows for the views. Rows keep their identity by the
// to-do's id: an assignment removes, moves and inserts only the rows that differ and
// announces a change only for rows that show something new, so a row's swipe or edit
// state survives a reload. An assignment takes time linear in the rows, plus the way
// each moved row travels. GUI thread only.
class ZORIM_APP_EXPORT TodoListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the to-do page's view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    // Rows answer the roles of TodoRow.
    explicit TodoListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_todos.size() + m_pending.size()); }
    const QList<TodoModel>& todos() const { return m_todos; }
    const TodoModel& at(int row) const { return this->row(row); }
    std::optional<int> position(const QUuid& id) const;

    // Takes the list whole, in its order; announced by `assigned` even when nothing differs.
    void assign(const QList<TodoModel>& todos);
    // Row-level edits made while a drag hovers.
    void move(int from, int to);
    void removeAll(const QUuid& id);
    void append(const TodoModel& todo);

    // The row's values under the role names, for QML.
    Q_INVOKABLE QVariantMap get(int row) const;
    // The row of the to-do with that id (the rows' `todoId`); -1 for none.
    Q_INVOKABLE int rowOf(const QString& todoId) const;
    // The id of the row's to-do, as the rows' `todoId`.
    Q_INVOKABLE QString todoIdAt(int row) const;

signals:
    void countChanged();
    // Every assignment of a whole list (a load), after the rows were updated.
    void assigned();

private:
    // An old row not yet placed by the assignment under way.
    struct Pending
    {
        TodoModel todo;
        // Its row in the assigned list, or -1 when it goes.
        qsizetype target = -1;
        bool movedDown = false;
    };

    const TodoModel& row(int row) const;
    void removePendingFront(qsizetype rows);
    void movePendingDown(qsizetype to);
    void takePending(qsizetype at);

    // The placed rows, then while an assignment runs the rows still pending.
    QList<TodoModel> m_todos;
    std::deque<Pending> m_pending;
};
