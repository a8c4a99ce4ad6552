#pragma once

#include "Common/WeekDay.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QUuid>
#include <optional>

// The repeat rule of a series of dated to-dos. Every to-do of a series carries the
// same rule; the rule's id is the id of the to-do the series was made from.
// A rule has no equality of its own: TodoModel::sameKind compares options by kind only.
struct ZORIM_APP_EXPORT RepeatModel
{
    class ZORIM_APP_EXPORT RepeatType
    {
    public:
        enum class Kind { none, everyday, custom };

        static RepeatType none() { return RepeatType(Kind::none, {}); }
        static RepeatType everyday() { return RepeatType(Kind::everyday, {}); }
        // The weekdays stay as given: neither sorted nor freed of duplicates.
        static RepeatType custom(QList<WeekDay> weekDays) { return RepeatType(Kind::custom, std::move(weekDays)); }

        Kind kind() const { return m_kind; }
        // The payload of `custom`; empty for the other kinds.
        const QList<WeekDay>& customWeekDays() const { return m_weekDays; }

        // A test of kind: any two `custom` rules are equal, whatever their weekdays.
        bool operator==(const RepeatType& other) const { return m_kind == other.m_kind; }

        QJsonObject toJson() const;
        // Throws CodingError.
        static RepeatType fromJson(const QJsonValue& value);

    private:
        RepeatType(Kind kind, QList<WeekDay> weekDays)
            : m_kind(kind)
            , m_weekDays(std::move(weekDays))
        {
        }

        Kind m_kind;
        QList<WeekDay> m_weekDays;
    };

    RepeatModel(const QUuid& id, RepeatType type, std::optional<QDateTime> startDate = std::nullopt,
                std::optional<QDateTime> endDate = std::nullopt);

    QUuid id;
    RepeatType type;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;

    // The days the rule repeats on: none, all seven from Sunday, or the custom list as stored.
    QList<WeekDay> asWeekdays() const;

    // {"id", "type", "startDate"?, "endDate"?}; an absent date writes no key.
    QJsonObject toJson() const;
    // Throws CodingError.
    static RepeatModel fromJson(const QJsonValue& value);
};
