/*
 * Lets QML tests drive the to-do page and watch what it sends. The constructor connects the
 * control and the calendar control to three lists, for events, presentations and calendar
 * expansions. Each new entry emits recorded, the notify signal the three lists share, so a binding
 * on one of them is also re-read when another grows.
 */
#pragma once

#include "Common/ZorimUserDefaultState.h"
#include "State/CalendarControl.h"
#include "State/ZorimControl.h"

#include "ImpactFeedbackGenerator.h"

#include <QMetaEnum>
#include <QObject>
#include <QStringList>

// What the to-do page reads of the root state, with real members, a record of every
// event and presentation that reached the bus, by case name, and the haptics played.
class TodoPageFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ZorimControl* control READ control CONSTANT)
    Q_PROPERTY(CalendarControl* calendarControl READ calendarControl CONSTANT)
    Q_PROPERTY(ZorimUserDefaultState* userDefaults READ userDefaults CONSTANT)
    Q_PROPERTY(QStringList events MEMBER m_events NOTIFY recorded)
    Q_PROPERTY(QStringList presented MEMBER m_presented NOTIFY recorded)
    Q_PROPERTY(QList<bool> calendarExpansions MEMBER m_calendarExpansions NOTIFY recorded)

public:
    explicit TodoPageFixture(QObject* parent = nullptr)
        : QObject(parent)
    {
        connect(m_control, &ZorimControl::event, this, [this](const ZorimControl::Event& event) {
            // Only the writing-mode event carries its value into the record, as
            // "isWritingMode:true" or "isWritingMode:false"; other kinds leave just their name.
            m_events << name(event.kind())
                    + (event.kind() == ZorimControl::Event::Kind::isWritingMode
                           ? (event.isWrite() ? QStringLiteral(":true") : QStringLiteral(":false"))
                           : QString());
            emit recorded();
        });
        connect(m_control, &ZorimControl::present, this, [this](const ZorimControl::PresentType& type) {
            m_presented << name(type.kind());
            emit recorded();
        });
        connect(m_calendarControl, &CalendarControl::calendarExpanded, this, [this](bool isExpanded) {
            m_calendarExpansions << isExpanded;
            emit recorded();
        });
    }

    ZorimControl* control() const { return m_control; }
    CalendarControl* calendarControl() const { return m_calendarControl; }
    ZorimUserDefaultState* userDefaults() const { return m_userDefaults; }

    // The someday-on-top setting, changed the way the settings screen changes it.
    Q_INVOKABLE void setPinSomeday(bool value)
    {
        m_userDefaults->changeUserDefaults(ZorimUserDefaultState::Type::pinSomeday(value));
    }

    // The medium impacts the haptics stand-in has played in this run.
    Q_INVOKABLE int mediumImpacts() const
    {
        // The count belongs to the generator class and not to this fixture, so clear() does not
        // reset it. A test compares the values before and after an action.
        return Platform::ImpactFeedbackGenerator::impactCount(Platform::ImpactFeedbackGenerator::Style::medium);
    }

    Q_INVOKABLE void clear()
    {
        m_events.clear();
        m_presented.clear();
        m_calendarExpansions.clear();
        // One signal covers all three lists, sent after the last is emptied, so no binding sees
        // them half cleared.
        emit recorded();
    }

signals:
    void recorded();

private:
    template<typename Kind>
    static QString name(Kind kind)
    {
        // The text is the enum key itself, so renaming a case changes what tests have to compare
        // with.
        return QString::fromLatin1(QMetaEnum::fromType<Kind>().valueToKey(int(kind)));
    }

    ZorimControl* m_control = new ZorimControl(this);
    CalendarControl* m_calendarControl = new CalendarControl(this);
    ZorimUserDefaultState* m_userDefaults = new ZorimUserDefaultState(this);
    QStringList m_events;
    QStringList m_presented;
    QList<bool> m_calendarExpansions;
};
