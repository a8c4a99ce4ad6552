/*
 * Builds immutable filter trees: each factory fills one const node, and the accessors read it back
 * without checking that the field belongs to the predicate's kind. Copies of a predicate share
 * their node, so copying one, also into an And's list, copies no subtree. Keys and values are
 * stored as given; they are looked up and converted only when compilePredicate or
 * evaluatePredicate walks the tree.
 */
#include "Predicate.h"

namespace Platform {

// The kind tells which fields count: key, op and value for Comparison, subpredicates for And,
// first and end for ListDays. The others keep fillers, so op() of an And reads Equal.
struct Predicate::Node
{
    Kind kind;
    QString key;
    Operator op = Operator::Equal;
    QVariant value;
    QList<Predicate> subpredicates;
    QDate first;
    QDate end;
};

Predicate::Predicate(std::shared_ptr<const Node> node)
    : m_node(std::move(node))
{
}

Predicate Predicate::comparison(const QString& key, Operator op, const QVariant& value)
{
    // The braces fill Node by position, so a field added or moved there must be matched in each
    // factory that spells out a Node.
    return Predicate(std::make_shared<const Node>(Node{Kind::Comparison, key, op, value, {}, {}, {}}));
}

Predicate Predicate::equal(const QString& key, const QVariant& value)
{
    return comparison(key, Operator::Equal, value);
}
Predicate Predicate::notEqual(const QString& key, const QVariant& value)
{
    return comparison(key, Operator::NotEqual, value);
}
Predicate Predicate::less(const QString& key, const QVariant& value)
{
    return comparison(key, Operator::Less, value);
}
Predicate Predicate::greater(const QString& key, const QVariant& value)
{
    return comparison(key, Operator::Greater, value);
}
Predicate Predicate::greaterOrEqual(const QString& key, const QVariant& value)
{
    return comparison(key, Operator::GreaterOrEqual, value);
}

Predicate Predicate::contains(const QString& key, const QString& text)
{
    return comparison(key, Operator::Contains, text);
}

Predicate Predicate::andPredicate(const QList<Predicate>& subpredicates)
{
    return Predicate(std::make_shared<const Node>(Node{Kind::And, {}, Operator::Equal, {}, subpredicates, {}, {}}));
}

Predicate Predicate::onListDays(QDate first, QDate end)
{
    return Predicate(std::make_shared<const Node>(Node{Kind::ListDays, {}, Operator::Equal, {}, {}, first, end}));
}

Predicate::Kind Predicate::kind() const
{
    return m_node->kind;
}
QString Predicate::key() const
{
    return m_node->key;
}
Predicate::Operator Predicate::op() const
{
    return m_node->op;
}
QVariant Predicate::value() const
{
    return m_node->value;
}
QList<Predicate> Predicate::subpredicates() const
{
    return m_node->subpredicates;
}
QDate Predicate::firstDay() const
{
    return m_node->first;
}
QDate Predicate::endDay() const
{
    return m_node->end;
}

} // namespace Platform
