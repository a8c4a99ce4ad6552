#include "TodoOption.h"
#include "JsonReading.h"
#include "ReferenceDate.h"

namespace {
const QString noneKey = QStringLiteral("none");
const QString alarmKey = QStringLiteral("alarm");
const QString repeatKey = QStringLiteral("repeat");
const QString ddayKey = QStringLiteral("dday");
const QString payloadKey = QStringLiteral("_0");
} // namespace

std::optional<QDateTime> TodoOption::dateOf(Kind kind) const
{
    if (m_kind != kind)
        return std::nullopt;
    return std::get<QDateTime>(m_payload);
}

QDateTime TodoOption::dateOrInvalid() const
{
    const auto* date = std::get_if<QDateTime>(&m_payload);
    return date ? *date : QDateTime();
}

std::optional<QDateTime> TodoOption::alarmDate() const
{
    return dateOf(Kind::alarm);
}

std::optional<QDateTime> TodoOption::ddayDate() const
{
    return dateOf(Kind::dday);
}

std::optional<RepeatModel> TodoOption::repeatModel() const
{
    if (m_kind != Kind::repeat)
        return std::nullopt;
    return std::get<RepeatModel>(m_payload);
}

QJsonObject TodoOption::toJson() const
{
    switch (m_kind) {
    case Kind::none:
        return {{noneKey, QJsonObject()}};
    case Kind::alarm:
        return {{alarmKey, QJsonObject{{payloadKey, secondsSinceReferenceDate(*alarmDate())}}}};
    case Kind::repeat:
        return {{repeatKey, QJsonObject{{payloadKey, repeatModel()->toJson()}}}};
    case Kind::dday:
        return {{ddayKey, QJsonObject{{payloadKey, secondsSinceReferenceDate(*ddayDate())}}}};
    }
    Q_UNREACHABLE();
}

TodoOption TodoOption::fromJson(const QJsonValue& value)
{
    const QJsonObject object = JsonReading::object(value, "an option");
    const QString key = JsonReading::caseKey(object, {noneKey, alarmKey, repeatKey, ddayKey});
    const QJsonObject caseObject = JsonReading::object(object.value(key), "an option's case");
    if (key == noneKey)
        return none();
    const QJsonValue payload = JsonReading::member(caseObject, payloadKey);
    if (key == alarmKey)
        return alarm(JsonReading::date(payload));
    if (key == ddayKey)
        return dday(JsonReading::date(payload));
    return repeat(RepeatModel::fromJson(payload));
}
