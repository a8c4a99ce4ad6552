#pragma once

#include "ObjectStoreExport.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace Platform {

// A typed filter over the attributes of an entity (or of history transactions). Fetches
// compile it to SQL with bound parameters and evaluate the same meaning in memory on the
// context's unsaved objects.
//
// Comparison values: bool, integers, double, QString, QDateTime, QUuid, QByteArray, or an
// invalid QVariant for "no value". A UUID attribute compared with a text matches the
// UUID that text spells in any letter case (a text that spells none matches nothing).
// Equal and NotEqual treat "no value" as a value of its own (no value != "x" is true);
// ordering comparisons never match an object without a value. Contains matches a text or
// binary attribute that holds the value's text, ASCII letters in either case, as SQL's LIKE
// compares them: a cheap filter for a caller that checks the exact meaning itself.
class PLATFORM_OBJECTSTORE_EXPORT Predicate
{
public:
    enum class Operator { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, Contains };
    enum class Kind { Comparison, And, ListDays };

    static Predicate comparison(const QString& key, Operator op, const QVariant& value);
    static Predicate equal(const QString& key, const QVariant& value);
    static Predicate notEqual(const QString& key, const QVariant& value);
    static Predicate less(const QString& key, const QVariant& value);
    static Predicate greater(const QString& key, const QVariant& value);
    static Predicate greaterOrEqual(const QString& key, const QVariant& value);
    static Predicate contains(const QString& key, const QString& text);
    // True when every sub-predicate is; an empty list is always true.
    static Predicate andPredicate(const QList<Predicate>& subpredicates);
    // Objects of an entity ordered in lists of days (see ListOrder) whose list is a day from
    // first up to, not including, end: the day of their listedBy date in their zonedBy zone.
    static Predicate onListDays(QDate first, QDate end);

    Kind kind() const;
    QString key() const;
    Operator op() const;
    QVariant value() const;
    QList<Predicate> subpredicates() const;
    // Of a ListDays predicate.
    QDate firstDay() const;
    QDate endDay() const;

private:
    struct Node;
    explicit Predicate(std::shared_ptr<const Node> node);
    std::shared_ptr<const Node> m_node;
};

} // namespace Platform
