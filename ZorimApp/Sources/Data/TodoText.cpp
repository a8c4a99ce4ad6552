#include "TodoText.h"

#include "ZorimCoreData.h"

TodoText::TodoText(QObject* parent)
    : QObject(parent)
{
}

bool TodoText::isEmpty(const QString& text)
{
    // Every kind of blank counts, the ideographic space a Korean input method types among them.
    return text.trimmed().isEmpty();
}

int TodoText::limit()
{
    return int(ZorimCoreData::todoTextLimit());
}
