#pragma once

#include "State/ZorimControl.h"
#include "ZorimAppExport.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The event bus as the views of the to-do page and the calendar use it from QML: the events
// they follow and the few requests they make that concern no single to-do. Writing mode goes
// through the bus itself. Follows whichever bus it is given; without one it sends nothing.
class ZORIM_APP_EXPORT TodoPageBus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ZorimControl* control READ control WRITE setControl NOTIFY controlChanged FINAL)

public:
    explicit TodoPageBus(QObject* parent = nullptr);

    ZorimControl* control() const { return m_control; }
    void setControl(ZorimControl* control);

    Q_INVOKABLE void executeReloadCalendar();

signals:
    void reloadCalendar();
    void todoComplete();
    void deleteRepeat();
    void controlChanged();

private:
    void follow(const ZorimControl::Event& event);

    QPointer<ZorimControl> m_control;
    QMetaObject::Connection m_connection;
};
