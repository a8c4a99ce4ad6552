#pragma once

#include "Data/TodoModel.h"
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
    enum Role {
        TodoIdRole = Qt::UserRole + 1, // "todoId": the id as upper-case text
        TypeRole,                      // "type": TodoViewModel::ListType
        IndexRole,                     // "index": the stored position as last read
        TodoRole,                      // "todo": the text
        DateRole,                      // "date": the day of a today to-do, else invalid
        CompletedRole,                 // "completed"
        ReceiveNotificationRole,       // "receiveNotification": the alarm switch
        HasRepeatRole,                 // "hasRepeat": a today to-do of a series that repeats
        HasDdayRole,                   // "hasDday": a someday to-do with a D-day
        DdayDateRole,                  // "ddayDate": the D-day, else invalid
        TodoItemRole,                  // "todoItem": the whole to-do, a todoModel
    };
    Q_ENUM(Role)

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
    // A to-do's values as a row shows them.
    static QVariant valueOf(const TodoModel& todo, int role);
    static QVariantMap mapOf(const TodoModel& todo);
    static const QHash<int, QByteArray>& roles();
    // Whether a row showing `shown` would show nothing new for `other`.
    static bool showsTheSame(const TodoModel& shown, const TodoModel& other);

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
