/*
 * Passes three kinds of event from the current control on to QML as signals, and sends reload
 * requests the other way.
 */
#include "TodoPageBus.h"

TodoPageBus::TodoPageBus(QObject* parent)
    : QObject(parent)
{
}

void TodoPageBus::setControl(ZorimControl* control)
{
    if (control == m_control)
        return;
    // The old control must be let go first, or its events would still arrive beside those of the
    // new one.
    disconnect(m_connection);
    m_control = control;
    if (control)
        m_connection = connect(control, &ZorimControl::event, this, &TodoPageBus::follow);
    emit controlChanged();
}

void TodoPageBus::executeReloadCalendar()
{
    if (m_control)
        m_control->execute(ZorimControl::Event::reloadCalendar());
}

void TodoPageBus::follow(const ZorimControl::Event& event)
{
    switch (event.kind()) {
    case ZorimControl::Event::Kind::reloadCalendar:
        emit reloadCalendar();
        break;
    case ZorimControl::Event::Kind::todoComplete:
        emit todoComplete();
        break;
    case ZorimControl::Event::Kind::deleteRepeat:
        emit deleteRepeat();
        break;
    default:
        break;
    }
}
