#pragma once

#include "State/ZorimControl.h"
#include "ZorimAppExport.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The event bus as the to-do page's views use it from QML: the writing-mode face that the
// kit's modifiers expect, the events the page follows and the few requests it makes that
// concern no single to-do. Follows whichever bus it is given; without one it sends nothing.
class ZORIM_APP_EXPORT TodoPageBus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ZorimControl* control READ control WRITE setControl NOTIFY controlChanged)

public:
    explicit TodoPageBus(QObject* parent = nullptr);

    ZorimControl* control() const { return m_control; }
    void setControl(ZorimControl* control);

    // Writing mode with no row behind it (the writer, a tap outside); `todo` is ignored.
    Q_INVOKABLE void executeIsWritingMode(const QVariant& todo, bool isWirte);
    Q_INVOKABLE void executeTodoComplete();
    Q_INVOKABLE void executeReloadCalendar();
    Q_INVOKABLE void presentCompleteTodayTodoToast();

signals:
    // Every writing-mode event on the bus; `todo` is null (rows are not handed to QML).
    void isWritingMode(const QVariant& todo, bool isWirte);
    void reloadCalendar();
    void deleteRepeat();
    void controlChanged();

private:
    void follow(const ZorimControl::Event& event);

    QPointer<ZorimControl> m_control;
    QMetaObject::Connection m_connection;
};
