/*
 * Turns a predicate tree into an SQL condition with bound values, or decides it in memory for one
 * object whose values a callback supplies. Both walks branch alike: And recurses, ListDays tests a
 * range of days, Contains searches text, and the other comparisons coerce their value to the
 * attribute's type first. A change to a branch of one walk needs its counterpart in the other, or
 * a fetch would judge stored and unsaved objects differently.
 */
#include "PredicateEvaluation.h"
#include "AttributeValues.h"
#include "ObjectStoreError.h"
#include "OrderedLists.h"
#include "SqliteStore.h"
#include "ZonedDay.h"

#include <QStringList>

namespace Platform {

namespace {

using Operator = Predicate::Operator;

// An unknown key throws instead of compiling to a false condition, so a misspelt key shows up as
// an error and not as an empty result.
PredicateColumn resolve(const ColumnResolver& columns, const QString& key)
{
    const auto column = columns(key);
    if (!column)
        throw ObjectStoreError(ObjectStoreError::InvalidRequest, QStringLiteral("Unknown key \"%1\"").arg(key));
    return *column;
}

bool isEquality(Operator op)
{
    return op == Operator::Equal || op == Operator::NotEqual;
}

QString sqlOperator(Operator op)
{
    switch (op) {
    case Operator::Equal:
        // IS and IS NOT give true or false even when a side is NULL. With = and <>, a NULL side
        // would give NULL, and a row without a value would drop out of a NotEqual filter.
        return QStringLiteral("IS");
    case Operator::NotEqual:
        return QStringLiteral("IS NOT");
    case Operator::Less:
        return QStringLiteral("<");
    case Operator::LessOrEqual:
        return QStringLiteral("<=");
    case Operator::Greater:
        return QStringLiteral(">");
    case Operator::GreaterOrEqual:
        return QStringLiteral(">=");
    case Operator::Contains:
        break;
    }
    return {};
}

bool holds(Operator op, std::weak_ordering order)
{
    switch (op) {
    case Operator::Equal:
        return order == 0;
    case Operator::NotEqual:
        return order != 0;
    case Operator::Less:
        return order < 0;
    case Operator::LessOrEqual:
        return order <= 0;
    case Operator::Greater:
        return order > 0;
    case Operator::GreaterOrEqual:
        return order >= 0;
    // Contains is no matter of order and is handled before this is reached; were it to get here,
    // it would match nothing.
    case Operator::Contains:
        break;
    }
    return false;
}

bool holdsText(AttributeType type)
{
    return type == AttributeType::String || type == AttributeType::Binary;
}

void appendContains(const PredicateColumn& column, const QString& text, CompiledPredicate& into)
{
    // An attribute of another type holds no text to search, so the condition is the constant 0 and
    // no value is bound; evaluateContains answers false for the same case.
    if (!holdsText(column.type)) {
        into.sql += QLatin1Char('0');
        return;
    }
    QString pattern = text;
    // The backslash must be doubled first: done last, it would also double the ones just put
    // before % and _. The text 5%_a becomes 5\%\_a and is bound as %5\%\_a%, so its own signs
    // match only themselves.
    pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    // LIKE never matches a blob as it stands, only its bytes read as text.
    into.sql += QStringLiteral("CAST(") + column.sql + QStringLiteral(" AS TEXT) LIKE ? ESCAPE '\\'");
    into.bindings.append(QVariant(QLatin1Char('%') + pattern + QLatin1Char('%')));
}

const ListDayColumns& requireListDays(const ListDayColumns& days)
{
    if (!days.date)
        throw ObjectStoreError(ObjectStoreError::InvalidRequest, QStringLiteral("The entity has no lists of days"));
    return days;
}

// The kept days where the table has them; in a store of before them (opened only to read),
// the instants those days may hold, each row's day told by the store's function.
void appendListDays(const Predicate& predicate, const ListDayColumns& days, CompiledPredicate& into)
{
    // Days are compared as Julian day numbers, with end left out: from 1 June to 3 June, rows of 1
    // and 2 June match.
    const qint64 first = predicate.firstDay().toJulianDay();
    const qint64 end = predicate.endDay().toJulianDay();
    if (days.kept) {
        into.sql +=
            OrderedLists::dayColumn + QLatin1String(" >= ? AND ") + OrderedLists::dayColumn + QLatin1String(" < ?");
        into.bindings << first << end;
        return;
    }
    const QString date = SqliteStore::quoted(days.date->name);
    // The first pair of bounds compares the date column itself, the second the day computed from
    // it. The computed day decides; the instants only narrow the rows.
    const auto [from, to] = ZonedDay::reach(predicate.firstDay(), predicate.endDay());
    const QString day = OrderedLists::dayOfSql(date, days.zone ? SqliteStore::quoted(days.zone->name) : QString());
    into.sql += date + QLatin1String(" >= ? AND ") + date + QLatin1String(" < ? AND ") + day
        + QLatin1String(" >= ? AND ") + day + QLatin1String(" < ?");
    // The four values follow the order of the question marks above: two instants, then two day
    // numbers.
    into.bindings << from << to << first << end;
}

// Written into one text and one list as it goes: a fetch compiles its predicate every time.
void appendCondition(const Predicate& predicate, const ColumnResolver& columns, const ListDayColumns& days,
                     CompiledPredicate& into)
{
    if (predicate.kind() == Predicate::Kind::And) {
        const QList<Predicate> subpredicates = predicate.subpredicates();
        // An empty And must still leave a condition, and 1 is true for every row.
        if (subpredicates.isEmpty())
            into.sql += QLatin1Char('1');
        for (qsizetype at = 0; at < subpredicates.size(); ++at) {
            // Each part gets its own brackets, so two of them read (a) AND (b) whatever they
            // contain. Text and bindings grow in the same step, which keeps the nth value with the
            // nth question mark through any nesting.
            into.sql += at == 0 ? QLatin1String("(") : QLatin1String(" AND (");
            appendCondition(subpredicates.at(at), columns, days, into);
            into.sql += QLatin1Char(')');
        }
        return;
    }
    if (predicate.kind() == Predicate::Kind::ListDays) {
        appendListDays(predicate, requireListDays(days), into);
        return;
    }
    const PredicateColumn column = resolve(columns, predicate.key());
    if (predicate.op() == Operator::Contains) {
        appendContains(column, predicate.value().toString(), into);
        return;
    }
    // There are two kinds of nothing here: an empty optional means the type cannot hold the value,
    // while an invalid QVariant inside it means that the predicate asks for no value.
    const auto value = AttributeValues::coerce(column.type, predicate.value());
    // A value the attribute can never hold equals nothing.
    if (!value) {
        into.sql += predicate.op() == Operator::NotEqual ? QLatin1Char('1') : QLatin1Char('0');
        return;
    }
    // Ordering against no value matches no row, so a Less with an invalid value compiles to 0 and
    // binds nothing. Equal and NotEqual go on to IS and IS NOT.
    if (!value->isValid() && !isEquality(predicate.op())) {
        into.sql += QLatin1Char('0');
        return;
    }
    into.sql += column.sql;
    into.sql += QLatin1Char(' ');
    into.sql += sqlOperator(predicate.op());
    into.sql += QLatin1String(" ?");
    into.bindings.append(AttributeValues::toStorage(column.type, *value));
}

// LIKE folds only ASCII letters, and so does this.
QByteArray asciiFolded(QByteArray bytes)
{
    for (char& byte : bytes) {
        if (byte >= 'A' && byte <= 'Z')
            byte = char(byte - 'A' + 'a');
    }
    return bytes;
}

bool evaluateContains(const PredicateColumn& column, const QVariant& own, const QString& text)
{
    if (!holdsText(column.type) || !own.isValid())
        return false;
    // Texts are compared as UTF-8 bytes, so that text and binary attributes share one search.
    // Folding leaves the bytes of non-ASCII letters alone, since those lie outside A to Z.
    const QByteArray held = column.type == AttributeType::Binary ? own.toByteArray() : own.toString().toUtf8();
    return asciiFolded(held).contains(asciiFolded(text.toUtf8()));
}

} // namespace

ColumnResolver attributeColumns(const EntityDescription& entity)
{
    // The entity is captured by reference, so it must outlive the resolver. The key is written
    // into the SQL between quotes only once it has been found among the entity's attributes.
    return [&entity](const QString& key) -> std::optional<PredicateColumn> {
        if (const AttributeDescription* attribute = entity.attribute(key))
            return PredicateColumn{QLatin1Char('"') + key + QLatin1Char('"'), attribute->type};
        return std::nullopt;
    };
}

ListDayColumns listDayColumns(const EntityDescription& entity, bool kept)
{
    const AttributeDescription* date = OrderedLists::listedBy(entity);
    // Lists named by an attribute of another type than Date are not lists of days; the empty
    // result makes requireListDays throw if a predicate asks for them.
    if (!date || date->type != AttributeType::Date)
        return {};
    return {date, OrderedLists::zonedBy(entity), kept};
}

CompiledPredicate compilePredicate(const Predicate& predicate, const ColumnResolver& columns,
                                   const ListDayColumns& days)
{
    CompiledPredicate compiled;
    compiled.sql.reserve(128);
    compiled.bindings.reserve(4);
    appendCondition(predicate, columns, days, compiled);
    return compiled;
}

bool evaluatePredicate(const Predicate& predicate, const ColumnResolver& columns,
                       const std::function<QVariant(const QString& key)>& valueForKey, const ListDayColumns& days)
{
    if (predicate.kind() == Predicate::Kind::And) {
        // The first false part settles the answer and the rest are not evaluated; an empty list
        // falls through to true, like the 1 in the SQL.
        for (const Predicate& sub : predicate.subpredicates()) {
            if (!evaluatePredicate(sub, columns, valueForKey, days))
                return false;
        }
        return true;
    }
    if (predicate.kind() == Predicate::Kind::ListDays) {
        requireListDays(days);
        const QVariant date = valueForKey(days.date->name);
        // An object without a date stands in no day's list, just as a NULL date fails the range in
        // SQL.
        if (!date.isValid())
            return false;
        const QDate day = ZonedDay::of(date.toDateTime().toMSecsSinceEpoch(),
                                       days.zone ? valueForKey(days.zone->name).toString() : QString());
        return predicate.firstDay() <= day && day < predicate.endDay();
    }
    const PredicateColumn column = resolve(columns, predicate.key());
    if (predicate.op() == Operator::Contains)
        return evaluateContains(column, valueForKey(predicate.key()), predicate.value().toString());
    const auto value = AttributeValues::coerce(column.type, predicate.value());
    // Mirrors the constants 1 and 0 of the SQL: a value the type cannot hold differs from
    // everything, even from no value.
    if (!value)
        return predicate.op() == Operator::NotEqual;
    const QVariant own = valueForKey(predicate.key());
    // Either side may lack a value here, while the SQL needs a check only for the predicate's: a
    // NULL column makes an ordering comparison NULL, which selects no row.
    if ((!value->isValid() || !own.isValid()) && !isEquality(predicate.op()))
        return false;
    return holds(predicate.op(), AttributeValues::compare(column.type, own, *value));
}

} // namespace Platform
