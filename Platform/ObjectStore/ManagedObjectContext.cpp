/*
 * Holds the objects of one context and carries their changes to and from the store. Objects are
 * registered by id through weak pointers, so a row read again yields the same object while
 * somebody holds it, and m_pending tracks those with unsaved inserts, edits or deletes. A fetch
 * reads rows, turns them into registered objects and then corrects the result for what is pending.
 * save turns the pending objects into one write request and settles them by its answer, rollback
 * returns them to their committed values, and mergeChanges brings in changes saved elsewhere.
 * Objects and pending changes have no lock and belong to the context's queue; the settings have a
 * mutex.
 */
#include "ManagedObjectContext.h"
#include "AttributeValues.h"
#include "ChangeHub.h"
#include "MergeInterest.h"
#include "ObjectStoreError.h"
#include "PersistentStoreCoordinator.h"
#include "PredicateEvaluation.h"
#include "SerialQueue.h"
#include "SqliteStore.h"

#include <QScopeGuard>
#include <algorithm>
#include <utility>

namespace Platform {

namespace {

// Gathers the attributes a predicate reads, so that a fetch can tell which unsaved edits could
// alter its outcome. A ListDays predicate names no key of its own: it reads the entity's date and
// zone columns, either of which may be missing.
void collectKeys(const Predicate& predicate, const ListDayColumns& days, QSet<QString>& keys)
{
    if (predicate.kind() == Predicate::Kind::Comparison) {
        keys.insert(predicate.key());
        return;
    }
    if (predicate.kind() == Predicate::Kind::ListDays) {
        for (const AttributeDescription* attribute : {days.date, days.zone}) {
            if (attribute)
                keys.insert(attribute->name);
        }
        return;
    }
    for (const Predicate& subpredicate : predicate.subpredicates())
        collectKeys(subpredicate, days, keys);
}

std::shared_ptr<PersistentStore> requireStore(const std::shared_ptr<PersistentStore>& store)
{
    if (!store)
        throw ObjectStoreError(ObjectStoreError::NoPersistentStore,
                               QStringLiteral("The context has no persistent store"));
    return store;
}

} // namespace

std::shared_ptr<ManagedObjectContext>
ManagedObjectContext::create(ConcurrencyType type, std::shared_ptr<PersistentStoreCoordinator> coordinator)
{
    // The hub is given a shared pointer to the context, which does not exist until the constructor
    // has returned; registering therefore happens here and not in the constructor.
    std::shared_ptr<ManagedObjectContext> context(new ManagedObjectContext(type, std::move(coordinator)));
    context->m_coordinator->hub()->addContext(context.get(), context, context->m_queue, context->m_mergeInterest);
    return context;
}

// m_mergeInterest is made for a PrivateQueue context and stays null otherwise; perform and
// performAndWait take null as the sign to run the work without reporting its begin and end.
ManagedObjectContext::ManagedObjectContext(ConcurrencyType type,
                                           std::shared_ptr<PersistentStoreCoordinator> coordinator)
    : m_type(type)
    , m_coordinator(std::move(coordinator))
    , m_queue(std::make_shared<SerialQueue>(type == ConcurrencyType::MainQueue ? SerialQueue::Kind::MainThread
                                                                               : SerialQueue::Kind::OwnThread,
                                            QStringLiteral("ManagedObjectContext")))
    , m_mergeInterest(type == ConcurrencyType::PrivateQueue ? std::make_shared<MergeInterest>() : nullptr)
{
}

ManagedObjectContext::~ManagedObjectContext()
{
    m_coordinator->hub()->removeContext(this);
    // Objects may be held longer than their context. Clearing their pointer lets setValue and
    // markMoved go on working on them without reaching into a destroyed context.
    for (const auto& registered : std::as_const(m_registered)) {
        if (auto object = registered.lock())
            object->m_context = nullptr;
    }
}

std::optional<QString> ManagedObjectContext::transactionAuthor() const
{
    QMutexLocker locker(&m_configMutex);
    return m_author;
}

void ManagedObjectContext::setTransactionAuthor(std::optional<QString> author)
{
    QMutexLocker locker(&m_configMutex);
    m_author = std::move(author);
}

MergePolicy ManagedObjectContext::mergePolicy() const
{
    QMutexLocker locker(&m_configMutex);
    return m_mergePolicy;
}

void ManagedObjectContext::setMergePolicy(MergePolicy policy)
{
    QMutexLocker locker(&m_configMutex);
    m_mergePolicy = policy;
}

bool ManagedObjectContext::automaticallyMergesChangesFromParent() const
{
    QMutexLocker locker(&m_configMutex);
    return m_automaticallyMerges;
}

void ManagedObjectContext::setAutomaticallyMergesChangesFromParent(bool on)
{
    QMutexLocker locker(&m_configMutex);
    m_automaticallyMerges = on;
}

bool ManagedObjectContext::shouldDeleteInaccessibleFaults() const
{
    QMutexLocker locker(&m_configMutex);
    return m_deletesInaccessibleFaults;
}

void ManagedObjectContext::setShouldDeleteInaccessibleFaults(bool on)
{
    QMutexLocker locker(&m_configMutex);
    m_deletesInaccessibleFaults = on;
}

void ManagedObjectContext::perform(std::function<void()> work)
{
    if (!m_mergeInterest) {
        m_queue->async(std::move(work));
        return;
    }
    // The queued work holds the context weakly, so waiting work does not keep it alive, but holds
    // the interest strongly, so the end can be reported even when the context is gone. The guard
    // reports it also when the work throws.
    m_queue->async([context = weak_from_this(), interest = m_mergeInterest, work = std::move(work)] {
        interest->workBegins();
        const auto end = qScopeGuard([&] {
            const auto live = context.lock();
            interest->workEnds(live && live->holdsObjects());
        });
        work();
    });
}

bool ManagedObjectContext::holdsObjects()
{
    // Entries whose object is no longer held anywhere are dropped first, so that what is left in
    // m_registered answers the question.
    m_registered.removeIf([](const auto& registered) { return registered.value().expired(); });
    return !m_registered.isEmpty();
}

std::function<void(std::function<void()>)> ManagedObjectContext::queueEnqueuer()
{
    // The returned function holds the context strongly, so the context lives at least as long as
    // that function does.
    return [self = shared_from_this()](std::function<void()> step) { self->perform(std::move(step)); };
}

void ManagedObjectContext::performAndWait(const std::function<void()>& work)
{
    if (!m_mergeInterest) {
        m_queue->sync(work);
        return;
    }
    m_queue->sync([this, &work] {
        m_mergeInterest->workBegins();
        const auto end = qScopeGuard([this] { m_mergeInterest->workEnds(holdsObjects()); });
        work();
    });
}

std::shared_ptr<ManagedObject> ManagedObjectContext::insertNewObject(const QString& entityName)
{
    const auto entity = requireEntity(entityName);
    auto object = ManagedObject::make(entity);
    object->m_id = {entityName, QUuid::createUuid()};
    object->m_context = this;
    object->m_inserted = true;
    // Values are appended in the entity's attribute order, because they are later looked up by
    // attribute index. m_committed stays empty and no key is marked as changed; m_inserted alone
    // makes the save write every attribute.
    for (const AttributeDescription& attribute : entity->attributes())
        object->m_values.append(attribute.defaultValue);
    m_registered.insert(object->m_id, object);
    m_pending.track(object);
    return object;
}

void ManagedObjectContext::deleteObject(const std::shared_ptr<ManagedObject>& object)
{
    // Null, an object of another context or of none, and one already deleted are ignored, so
    // deleting twice does no harm.
    if (!object || object->m_context != this || object->m_deleted)
        return;
    if (object->m_inserted) {
        // Never stored: it is simply forgotten.
        m_registered.remove(object->m_id);
        m_pending.forget(object->m_id);
        object->m_context = nullptr;
        object->m_inserted = false;
        object->m_deleted = true;
        return;
    }
    object->m_deleted = true;
    m_pending.track(object);
}

void ManagedObjectContext::objectDidChange(ManagedObject* object)
{
    // The caller passes a plain pointer; the registry supplies the shared one that m_pending
    // tracks.
    if (auto registered = m_registered.value(object->m_id).lock())
        m_pending.track(registered);
    else
        m_pending.forget(object->m_id);
}

std::shared_ptr<ManagedObject> ManagedObjectContext::registeredObject(const ManagedObjectID& id) const
{
    return m_registered.value(id).lock();
}

std::shared_ptr<ManagedObject> ManagedObjectContext::materialize(const ManagedObject::Factory& make,
                                                                 const std::shared_ptr<const EntityDescription>& entity,
                                                                 const StoredRow& row)
{
    const ManagedObjectID id{entity->name(), row.id};
    // This reference points into the hash and is assigned at the end, so nothing may be added to
    // m_registered in between, not even by a registered subclass's constructor.
    std::weak_ptr<ManagedObject>& registered = m_registered[id];
    if (auto object = registered.lock()) {
        // An object with changes keeps what it was read as, so that its save compares
        // against that; the others take the stored values.
        if (!object->hasChanges()) {
            object->m_values = row.values;
            object->m_committed = row.values;
            object->m_unreadable = row.unreadable;
            object->m_version = row.version;
        }
        // The row's place is taken even for an object with changes: it says where the row stands,
        // not what it holds, so it has no part in the version comparison.
        object->m_rowId = row.rowId;
        return object;
    }
    auto object = make(entity);
    object->m_id = id;
    object->m_context = this;
    object->m_values = row.values;
    object->m_committed = row.values;
    object->m_unreadable = row.unreadable;
    object->m_version = row.version;
    object->m_rowId = row.rowId;
    registered = object;
    return object;
}

std::shared_ptr<const EntityDescription> ManagedObjectContext::requireEntity(const QString& entityName) const
{
    const auto& model = m_coordinator->managedObjectModel();
    auto entity = model ? model->entity(entityName) : nullptr;
    if (!entity)
        throw ObjectStoreError(ObjectStoreError::ModelMissing, QStringLiteral("No entity \"%1\"").arg(entityName));
    return entity;
}

QList<ObjectValues> ManagedObjectContext::fetchValues(const FetchRequest& request)
{
    const auto entity = requireEntity(request.entityName());
    QList<ObjectValues> results;
    // Without pending changes to the entity, the rows are turned into values directly, and no
    // object is made or registered.
    if (m_pending.touches(entity->name())) {
        // Unsaved changes are placed and applied as a fetch of objects does.
        const QList<std::shared_ptr<ManagedObject>> objects = fetch(request);
        results.reserve(objects.size());
        for (const auto& object : objects)
            results.append(*object);
        return results;
    }
    const auto store = requireStore(m_coordinator->primaryStore());
    QList<StoredRow> rows =
        store->m_sqlite->fetch(*entity, request.predicate(), request.sortDescriptors(), request.fetchLimit());
    results.reserve(rows.size());
    for (StoredRow& row : rows)
        results.append(
            ObjectValues(entity, {entity->name(), row.id}, std::move(row.values), std::move(row.unreadable)));
    return results;
}

void ManagedObjectContext::fetchValues(const FetchRequest& request, const std::function<void(const LentValues&)>& each)
{
    const auto entity = requireEntity(request.entityName());
    // Rows can be lent one at a time only when their order does not matter and nothing unsaved
    // could alter the result. Otherwise the whole result is built first and then handed out value
    // by value.
    if (m_pending.touches(entity->name()) || !request.sortDescriptors().isEmpty()) {
        for (const ObjectValues& values : fetchValues(request))
            each(LentValues(values));
        return;
    }
    const auto store = requireStore(m_coordinator->primaryStore());
    store->m_sqlite->forEachRow(*entity, request.predicate(), request.fetchLimit(),
                                [&](const SqliteStatement& row) { each(LentValues(*entity, row)); });
}

QList<std::shared_ptr<ManagedObject>> ManagedObjectContext::fetch(const FetchRequest& request)
{
    const auto entity = requireEntity(request.entityName());
    const auto store = requireStore(m_coordinator->primaryStore());
    const auto predicate = request.predicate();
    const QList<SortDescriptor> sorts = request.sortDescriptors();
    // Only objects with unsaved changes can be tested or placed differently from their rows.
    QSet<QString> testedKeys;
    // The tested keys decide whether an object belongs in the result; the placing keys add the
    // sort keys, which decide where it stands. Both sets stay empty when nothing of the entity is
    // pending.
    QSet<QString> placingKeys;
    const ListDayColumns days = listDayColumns(*entity, false);
    if (m_pending.touches(entity->name())) {
        if (predicate)
            collectKeys(*predicate, days, testedKeys);
        placingKeys = testedKeys;
        for (const SortDescriptor& sort : sorts)
            placingKeys.insert(sort.key);
    }
    // Only these unsaved objects can be placed differently from their stored rows.
    const QList<std::shared_ptr<ManagedObject>> affecting = m_pending.affecting(entity->name(), placingKeys);
    // The store may apply the limit only when no unsaved change can add or drop a result. With a
    // limit of 10 and one of the first ten rows deleted here but not saved, a limited read would
    // end with nine, though an eleventh row may match. So all matching rows are read and the limit
    // is applied at the end.
    const bool readsEveryRow = !affecting.isEmpty() || m_pending.hasStoredChanges(entity->name());
    const ColumnResolver columns = attributeColumns(*entity);
    const auto matches = [&](const ManagedObject& object) {
        return !predicate
            || evaluatePredicate(
                *predicate, columns, [&](const QString& key) { return object.currentValue(key); }, days);
    };
    const auto changesAny = [](const ManagedObject& object, const QSet<QString>& keys) {
        return std::any_of(keys.cbegin(), keys.cend(),
                           [&](const QString& key) { return object.m_changedKeys.contains(key); });
    };

    const QList<StoredRow> rows =
        store->m_sqlite->fetch(*entity, predicate, sorts, readsEveryRow ? 0 : request.fetchLimit());
    QList<std::shared_ptr<ManagedObject>> results;
    results.reserve(rows.size());
    QSet<QUuid> seen;
    bool needsSorting = false;
    const ManagedObject::Factory make = ManagedObject::factory(entity->name());
    for (const StoredRow& row : rows) {
        auto object = materialize(make, entity, row);
        // Noted before the row can be skipped, so that the loop over affecting does not consider
        // an object a second time.
        if (!affecting.isEmpty())
            seen.insert(row.id);
        // The store matched the row by its saved values. An object is tested again only if a key
        // the predicate reads was changed here, since otherwise the store's answer still holds.
        if (object->m_deleted || (changesAny(*object, testedKeys) && !matches(*object)))
            continue;
        needsSorting = needsSorting || changesAny(*object, placingKeys);
        results.append(std::move(object));
    }
    // These are unsaved objects that no row brought up, such as a new one, or one whose edit makes
    // it match while its stored row does not. They are added at the end, so a sort has to follow.
    for (const auto& object : affecting) {
        if (!object->m_deleted && !seen.contains(object->m_id.uuid) && matches(*object)) {
            results.append(object);
            needsSorting = true;
        }
    }
    if (needsSorting) {
        // Objects equal in all sort keys keep the order they were read in, with the added ones
        // after them. Without sort descriptors the comparison finds all equal and the order stays
        // as it is.
        std::stable_sort(results.begin(), results.end(), [&](const auto& left, const auto& right) {
            for (const SortDescriptor& sort : sorts) {
                const auto order = AttributeValues::compare(
                    entity->attribute(sort.key)->type, left->currentValue(sort.key), right->currentValue(sort.key));
                if (order != 0)
                    return sort.ascending ? order < 0 : order > 0;
            }
            return false;
        });
    }
    // A limit of 0 means no limit. Cutting comes after sorting, so that an unsaved object placed
    // early pushes out the last one and not itself.
    if (request.fetchLimit() > 0 && results.size() > request.fetchLimit())
        results.resize(request.fetchLimit());
    return results;
}

bool ManagedObjectContext::hasChanges() const
{
    return !m_pending.isEmpty();
}

void ManagedObjectContext::save()
{
    // The marks are taken out at once and so count for this call alone, even if it finds nothing
    // to write.
    const QSet<ManagedObjectID> moved = std::exchange(m_moved, {});
    if (!hasChanges())
        return;
    WriteRequest request;
    request.author = transactionAuthor();
    request.timestamp = m_coordinator->now();
    // Only under the Error policy does a stored object's item carry the version it was read at;
    // under other policies it carries none.
    const bool checksVersions = mergePolicy() == MergePolicy::Error;
    const auto& model = m_coordinator->managedObjectModel();
    const std::optional<QString> identityKey = model ? model->sharedIdentity() : std::nullopt;
    for (const auto& object : m_pending.inOrder()) {
        ObjectChange change{object->m_id, PersistentHistoryChangeType::Update, {}, 0};
        change.moved = moved.contains(object->m_id);
        if (identityKey && object->entity().attribute(*identityKey))
            change.identity = object->currentValue(*identityKey);
        if (object->m_deleted) {
            change.type = PersistentHistoryChangeType::Delete;
        } else {
            const QList<AttributeDescription>& attributes = object->entity().attributes();
            for (qsizetype index = 0; index < attributes.size(); ++index) {
                const AttributeDescription& attribute = attributes.at(index);
                // A missing required value is looked for in unchanged attributes too, so this test
                // stands before the one that skips them. The bounds are tested only for what will
                // be written.
                if (!attribute.optional && !object->m_values.value(index).isValid())
                    throw ObjectStoreError(
                        ObjectStoreError::ValidationFailed,
                        QStringLiteral("%1.%2 needs a value").arg(object->entityName(), attribute.name));
                if (!object->m_inserted && !object->m_changedKeys.contains(attribute.name))
                    continue;
                // Checked as written: a value stored before its bounds were set stays readable.
                if (!AttributeValues::withinBounds(attribute, object->m_values.value(index)))
                    throw ObjectStoreError(
                        ObjectStoreError::ValidationFailed,
                        QStringLiteral("%1.%2 is beyond its bounds").arg(object->entityName(), attribute.name));
                change.values.insert(attribute.name, object->m_values.value(index));
            }
            if (object->m_inserted)
                change.type = PersistentHistoryChangeType::Insert;
        }
        const bool stored = !object->m_inserted;
        // A new object has no row yet, so it gets no expected version and row id 0. The committed
        // values go along only with the delete of a stored object, whose change carries no values
        // itself.
        request.items.append({change, checksVersions && stored ? std::optional(object->m_version) : std::nullopt,
                              stored ? object->m_rowId : 0,
                              object->m_deleted && stored ? object->m_committed : QList<QVariant>()});
    }

    // Up to here the objects and m_pending are only read. If validation or the write throws, they
    // still hold the unsaved changes, which can be saved again or rolled back.
    const SavedChanges written = m_coordinator->write(request, this);

    QHash<ManagedObjectID, qint64> versions;
    for (const ObjectChange& change : written.changes)
        versions.insert(change.id, change.version);
    // The answer decides what becomes of each object. One that it names takes its current values
    // as committed, along with its new version; a deleted one, or one it does not name, leaves the
    // registry and loses its context.
    for (const auto& object : m_pending.objects()) {
        if (object->m_deleted || !versions.contains(object->m_id)) {
            // Deleted here, or meanwhile elsewhere.
            m_registered.remove(object->m_id);
            object->m_context = nullptr;
            object->m_deleted = true;
        } else {
            object->m_committed = object->m_values;
            object->m_version = versions.value(object->m_id);
        }
        object->m_inserted = false;
        // With the changed keys empty, the next setValue compares against the values just
        // committed.
        object->m_changedKeys.clear();
    }
    m_pending.clear();
}

void ManagedObjectContext::rollback()
{
    m_moved.clear();
    for (const auto& object : m_pending.objects()) {
        // An inserted object has no stored values to return to, so it is detached and marked
        // deleted. A stored one is restored, including one whose delete was not saved yet.
        if (object->m_inserted) {
            m_registered.remove(object->m_id);
            object->m_context = nullptr;
            object->m_inserted = false;
            object->m_deleted = true;
        } else {
            object->m_deleted = false;
            object->m_values = object->m_committed;
        }
        object->m_changedKeys.clear();
    }
    m_pending.clear();
}

void ManagedObjectContext::mergeChanges(const SavedChanges& changes)
{
    for (const ObjectChange& change : changes.changes) {
        // A change to an object nobody holds here is passed over; a later fetch reads its row
        // anew.
        const auto object = registeredObject(change.id);
        if (!object)
            continue;
        if (change.type == PersistentHistoryChangeType::Delete) {
            m_registered.remove(change.id);
            // A delete made elsewhere wins over unsaved edits: the object leaves m_pending, so the
            // next save does not write it.
            m_pending.forget(change.id);
            object->m_context = nullptr;
            object->m_deleted = true;
            continue;
        }
        // The context's own changed values stay; the rest takes the saved values.
        object->m_committed.resize(object->m_values.size());
        for (auto it = change.values.cbegin(); it != change.values.cend(); ++it) {
            const qsizetype index = object->entity().attributeIndex(it.key());
            if (index < 0)
                continue;
            // The committed value is updated even where the context has its own edit. If a title
            // was edited here while the title and a note were saved elsewhere, the object keeps
            // its own title, takes the note, and rolling back gives the title saved elsewhere.
            object->m_committed[index] = it.value();
            if (!object->m_changedKeys.contains(it.key()))
                object->m_values[index] = it.value();
        }
        // Having taken in the saved values, the object also takes their version, so a save that
        // checks versions compares against this change and not the earlier read.
        object->m_version = change.version;
    }
}

PersistentHistoryResult ManagedObjectContext::execute(const PersistentHistoryChangeRequest& request)
{
    const auto store = requireStore(m_coordinator->primaryStore());
    if (request.action() == PersistentHistoryChangeRequest::Action::Delete) {
        // A delete request must carry a token, as it is dereferenced here without a test; a fetch
        // passes its token on as it is.
        store->m_sqlite->deleteHistory(*request.token());
        return {};
    }
    return {store->m_sqlite->fetchHistory(request.token(), request.predicate())};
}

} // namespace Platform
