#include "UuidText.h"

std::optional<QUuid> uuidFromText(QStringView text)
{
    // QUuid also reads braced forms, which are not UUID texts here.
    if (text.size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(text);
    if (id.isNull() && text != QLatin1String("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return id;
}
