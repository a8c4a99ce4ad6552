#pragma once

#include "TodoOption.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>
#include <optional>

// One to-do as a value: the unit the providers read and write and every screen
// passes around. QML reads its fields; an absent date or time zone reads as an
// invalid date or an empty text.
struct ZORIM_APP_EXPORT TodoModel
{
    Q_GADGET
    QML_VALUE_TYPE(todoModel)
    Q_PROPERTY(QUuid id MEMBER id)
    Q_PROPERTY(TodoType type MEMBER type)
    Q_PROPERTY(qint64 index MEMBER index)
    Q_PROPERTY(QString todo MEMBER todo)
    Q_PROPERTY(QDateTime date READ dateOrInvalid)
    Q_PROPERTY(QString timeZone READ timeZoneOrEmpty)
    Q_PROPERTY(bool receiveNotification MEMBER receiveNotification)
    Q_PROPERTY(bool completed MEMBER completed)
    Q_PROPERTY(QList<TodoOption> options READ optionList)
    Q_PROPERTY(bool hasRepeat READ hasRepeat)
    Q_PROPERTY(bool hasDday READ hasDday)
    Q_PROPERTY(QDateTime ddayDate READ ddayDateOrInvalid)

public:
    enum class TodoType { today, someday };
    Q_ENUM(TodoType)
    using Option = TodoOption;

    QUuid id;
    TodoType type = TodoType::today;
    // Position inside its own list, from 0.
    qint64 index = 0;
    QString todo;
    // For a today to-do, the moment that places it on its calendar day.
    std::optional<QDateTime> date;
    std::optional<QString> timeZone;
    bool receiveNotification = false;
    bool completed = false;
    QList<Option> options;

    QDateTime dateOrInvalid() const { return date.value_or(QDateTime()); }
    QString timeZoneOrEmpty() const { return timeZone.value_or(QString()); }
    const QList<Option>& optionList() const { return options; }

    // The payload of the first option of that kind.
    std::optional<QDateTime> alarmDate() const;
    std::optional<RepeatModel> repeatModel() const;
    std::optional<QDateTime> ddayDate() const;
    QDateTime ddayDateOrInvalid() const { return ddayDate().value_or(QDateTime()); }
    // What a row shows: a repeat rule counts on a today to-do only, a D-day on a someday one.
    bool hasRepeat() const;
    bool hasDday() const;

    // A new record on every call, with a fresh id and the current time.
    static TodoModel todayPlaceholder();   // stands for an empty today list as a drop target
    static TodoModel somedayPlaceholder(); // the same for the someday list
    static TodoModel dummy();              // a filler where a to-do is needed but none is at hand

    // Same id, text (canonically equivalent), completion and option kinds in order; the
    // list, position, date, time zone, alarm switch and every option's payload take no part.
    // Not value equality, which a to-do has none of: two to-dos that differ in their alarm
    // times or dates are of the same kind.
    bool sameKind(const TodoModel& other) const;
};

// Every member moves as its bytes do, so a growing list of records is moved by reallocation
// rather than record by record.
Q_DECLARE_TYPEINFO(TodoModel, Q_RELOCATABLE_TYPE);
