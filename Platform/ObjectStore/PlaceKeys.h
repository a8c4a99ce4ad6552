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
//
// Two installations that put objects into one gap at once would give them one key, the middle
// of the gap; each key therefore ends in digits told by its object's id, so that such objects
// get keys of their own and stand in an order every installation reads alike, with no key
// given anew. Objects that share a key all the same stand in the order of their ids.
namespace PlaceKeys {

// An object of a list: its id and its key (empty when it has none).
using Keyed = std::pair<QString, QString>;

// A key after low and before high; an empty low is the start, an empty high the end.
QString between(const QString& low, const QString& high);
// The same, ending in digits told by the id.
QString between(const QString& low, const QString& high, const QString& id);

// Whether the first object stands before the second: by key, then by id.
bool precedes(const Keyed& left, const Keyed& right);

// Keys for the objects of an order, so that they rise along it (see precedes): those of the
// longest run that rises already stay, the others are given new keys between their
// neighbours. The ids with their new keys.
QHash<QString, QString> fit(const QList<Keyed>& order);
// Keys for the objects of an order that have none, every other object keeping its own: each
// run of them goes right after the object before it, as the keys order the objects, the first
// run before them all; where the keyed objects do not rise along the order, their keys decide.
// The ids with their new keys.
QHash<QString, QString> fitAround(const QList<Keyed>& order);

} // namespace PlaceKeys
} // namespace Platform
