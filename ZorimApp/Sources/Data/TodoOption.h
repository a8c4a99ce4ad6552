#pragma once

#include "RepeatModel.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QJsonObject>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <variant>

// One option of a to-do (TodoModel::Option): none, an alarm time, the repeat rule
// of its series, or a D-day.
class ZORIM_APP_EXPORT TodoOption
{
    Q_GADGET
    QML_VALUE_TYPE(todoOption)
    Q_PROPERTY(Kind kind READ kind)
    // The date of an alarm or a D-day; invalid for the other kinds.
    Q_PROPERTY(QDateTime date READ dateOrInvalid)

public:
    enum class Kind { none, alarm, repeat, dday };
    Q_ENUM(Kind)

    // The none option; value types need a default.
    TodoOption()
        : TodoOption(Kind::none, std::monostate())
    {
    }

    static TodoOption none() { return TodoOption(Kind::none, std::monostate()); }
    static TodoOption alarm(const QDateTime& date) { return TodoOption(Kind::alarm, date); }
    static TodoOption repeat(const RepeatModel& rule) { return TodoOption(Kind::repeat, rule); }
    static TodoOption dday(const QDateTime& date) { return TodoOption(Kind::dday, date); }

    Kind kind() const { return m_kind; }
    std::optional<QDateTime> alarmDate() const;
    std::optional<RepeatModel> repeatModel() const;
    std::optional<QDateTime> ddayDate() const;
    QDateTime dateOrInvalid() const;

    // Whatever their payloads: not value equality, which an option has none of.
    bool sameKind(const TodoOption& other) const { return m_kind == other.m_kind; }

    // {"<kind>": {}} or {"<kind>": {"_0": <payload>}}.
    QJsonObject toJson() const;
    // Throws CodingError.
    static TodoOption fromJson(const QJsonValue& value);

private:
    using Payload = std::variant<std::monostate, QDateTime, RepeatModel>;

    TodoOption(Kind kind, Payload payload)
        : m_kind(kind)
        , m_payload(std::move(payload))
    {
    }

    std::optional<QDateTime> dateOf(Kind kind) const;

    Kind m_kind;
    Payload m_payload;
};
