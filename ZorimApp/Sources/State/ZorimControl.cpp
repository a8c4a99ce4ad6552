#include "ZorimControl.h"

#include "WidgetCenter.h"

ZorimControl::ZorimControl(QObject* parent)
    : QObject(parent)
{
}

void ZorimControl::execute(const Event& event)
{
    Platform::WidgetCenter::shared().reloadAllTimelines();
    emit this->event(event);
    if (event.kind() == Event::Kind::isWritingMode)
        emit writingMode(event.isWirte());
}

void ZorimControl::executeWritingMode(bool isWirte)
{
    execute(Event::isWritingMode(std::nullopt, isWirte));
}
