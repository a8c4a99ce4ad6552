#pragma once

#include "State/ZorimControl.h"

#include <QMetaEnum>
#include <QObject>
#include <QStringList>

// Stands for the bus's receivers: every request and event of a bus, in the order sent,
// as "<call>:<case>" followed by the payload's to-do text, toast message or date in brackets.
class HomeBusLog : public QObject
{
public:
    explicit HomeBusLog(ZorimControl& control)
    {
        connect(&control, &ZorimControl::present, this,
                [this](const auto& type) { entries << "present:" + describe(type); });
        connect(&control, &ZorimControl::dismiss, this,
                [this](const auto& type) { entries << "dismiss:" + describe(type); });
        connect(&control, &ZorimControl::push, this, [this](ZorimControl::PushType type) {
            entries << "push:"
                    + QString::fromLatin1(QMetaEnum::fromType<ZorimControl::PushType>().valueToKey(int(type)));
        });
        connect(&control, &ZorimControl::event, this, [this](const ZorimControl::Event& event) {
            QString entry = "execute:" + name(event.kind());
            if (event.todo())
                entry += "(" + event.todo()->todo + ")";
            if (event.date())
                entry += "(" + event.date()->toString(Qt::ISODate) + ")";
            entries << entry;
        });
    }

    QStringList take() { return std::exchange(entries, {}); }

    QStringList entries;

private:
    template<typename Kind>
    static QString name(Kind kind)
    {
        return QString::fromLatin1(QMetaEnum::fromType<Kind>().valueToKey(int(kind)));
    }

    static QString describe(const ZorimControl::PresentType& type)
    {
        QString text = name(type.kind());
        if (type.todo())
            text += "(" + type.todo()->todo + ")";
        if (!type.message().isEmpty())
            text += "(" + (type.imageName().isEmpty() ? QString() : type.imageName() + "|") + type.message() + ")";
        return text;
    }
};
