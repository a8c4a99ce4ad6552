#pragma once

// Platform/ObjectStore stands for the phone platform's object store framework: an object
// graph persisted in an SQLite file, reached through contexts.
//
// - ManagedObjectModel: the entities and typed attributes, loaded from a JSON resource.
// - PersistentContainer / PersistentCloudKitContainer: a named stack that loads its stores
//   from PersistentStoreDescriptions (file, busy time-out, history and remote-change
//   options, cloud-container options) and hands out contexts.
// - PersistentStoreCoordinator: the loaded stores; replace, destroy, unload and snapshot.
// - ManagedObjectContext: private-queue contexts on serial threads of their own and one
//   main-queue context; insert, delete, fetch (FetchRequest with typed Predicates and sort
//   descriptors, compiled to SQL with bound parameters), save in one transaction, rollback,
//   automatic merging of other contexts' saves, persistent-history requests, and run() to
//   await work on the context's queue from a coroutine.
// - ManagedObject: typed attribute values; entities can be given their own subclasses.
// - ObjectValues: an object's values without the object, as fetchValues reads them.
// - LentValues: one object's values as a streamed fetchValues lends them, read from the row.
// - Persistent history: one transaction (author, timestamp, changes) per save when the store
//   tracks history; PersistentHistoryToken marks a point in it.
// - Cloud mirroring: each container appends its saves to a change log of its own in a cloud
//   folder and imports the others' logs (newest write wins per object), announced with
//   PersistentStoreRemoteChangeNotification on the default NotificationCenter.
//
// Stores are SQLite files in WAL mode with synchronous=FULL: a save that returned is on disk
// and survives a crash of the process.

#include "FetchRequest.h"
#include "ManagedObject.h"
#include "ManagedObjectContext.h"
#include "ManagedObjectID.h"
#include "ManagedObjectModel.h"
#include "ObjectStoreError.h"
#include "LentValues.h"
#include "ObjectValues.h"
#include "PersistentContainer.h"
#include "PersistentHistory.h"
#include "PersistentStoreCoordinator.h"
#include "PersistentStoreDescription.h"
#include "Predicate.h"
