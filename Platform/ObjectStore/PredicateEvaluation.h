#pragma once

#include "ManagedObjectModel.h"
#include "Predicate.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

namespace Platform {

// Where a predicate key lives: its SQL column expression and its attribute type.
struct PredicateColumn
{
    QString sql;
    AttributeType type;
};
using ColumnResolver = std::function<std::optional<PredicateColumn>(const QString& key)>;

// The attributes of an entity as columns of its table.
ColumnResolver attributeColumns(const EntityDescription& entity);

// What a predicate of list days (Predicate::onListDays) reads of an entity.
struct ListDayColumns
{
    const AttributeDescription* date = nullptr; // the date naming the lists; none: no lists of days
    const AttributeDescription* zone = nullptr; // the zone their days are told in; none: the local one
    bool kept = false;                          // whether the table keeps each row's day (OrderedLists::dayColumn)
};
ListDayColumns listDayColumns(const EntityDescription& entity, bool kept);

struct CompiledPredicate
{
    QString sql;
    QVariantList bindings;
};

// The SQL condition of a predicate with its bound values; throws ObjectStoreError
// (InvalidRequest) for a key the resolver does not know, or list days where there are none.
CompiledPredicate compilePredicate(const Predicate& predicate, const ColumnResolver& columns,
                                   const ListDayColumns& days = {});

// The same meaning in memory; valueForKey gives canonical values.
bool evaluatePredicate(const Predicate& predicate, const ColumnResolver& columns,
                       const std::function<QVariant(const QString& key)>& valueForKey, const ListDayColumns& days = {});

} // namespace Platform
