/*
 * Holds what a fetch asks for as plain values: the entity name is set once by the constructor,
 * while predicate, sort descriptors and limit start out empty and are replaced whole by their
 * setters. Getters return copies, so changing a returned list leaves the request as it was.
 */
#pragma once

#include "ObjectStoreExport.h"
#include "Predicate.h"

#include <QList>
#include <QString>
#include <optional>

namespace Platform {

struct SortDescriptor
{
    QString key;
    bool ascending = true;
};

// Which objects of one entity a fetch returns, in which order, and how many at most.
class PLATFORM_OBJECTSTORE_EXPORT FetchRequest
{
public:
    explicit FetchRequest(QString entityName);

    QString entityName() const { return m_entityName; }

    std::optional<Predicate> predicate() const { return m_predicate; }
    void setPredicate(std::optional<Predicate> predicate) { m_predicate = std::move(predicate); }

    QList<SortDescriptor> sortDescriptors() const { return m_sortDescriptors; }
    void setSortDescriptors(QList<SortDescriptor> descriptors) { m_sortDescriptors = std::move(descriptors); }

    // 0: no limit.
    int fetchLimit() const { return m_fetchLimit; }
    // Negative limits are clamped: -5 is stored as 0.
    void setFetchLimit(int limit) { m_fetchLimit = qMax(0, limit); }

private:
    QString m_entityName;
    std::optional<Predicate> m_predicate;
    QList<SortDescriptor> m_sortDescriptors;
    int m_fetchLimit = 0;
};

} // namespace Platform
