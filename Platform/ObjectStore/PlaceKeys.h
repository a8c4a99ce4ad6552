#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <utility>

namespace Platform {

// Keys that say where an object stands in its list, so that a move keeps its intent across
// installations. Places alone cannot: an installation that moves one object writes the places
// of all it shifted, and of two installations moving objects of one list at the same time, the
// newer writes would undo the older move. A key is a fraction written in digits and letters,
// compared as text; a move gives the moved object a key between those of the objects it was
// put between, and nothing else. So each moved object stays between the objects it was put
// between wherever the other installation moved others, the objects nobody moved keep their
// order, and of two moves of one object the later wins, as its key's stamp does.
namespace PlaceKeys {

// A key after low and before high; an empty low is the start, an empty high the end.
QString between(const QString& low, const QString& high);

// Keys for the objects of an order (id and key, empty when it has none), so that the keys
// rise along it: those of the longest run of keys that rise already stay, the others are
// given new keys between their neighbours. The ids with their new keys.
QHash<QString, QString> fit(const QList<std::pair<QString, QString>>& order);

} // namespace PlaceKeys
} // namespace Platform
