/*
 * Gives a test a phone-side connection and a watch peer that talk over a socket file in the given
 * folder. The constructor brings the link up step by step and only then attaches a dependency
 * configured from the test's store; pushedLists afterwards reads back what the watch peer
 * received.
 */
#pragma once

#include "TodoStoreFixture.h"

#include "Common/ZorimUserDefaultState.h"
#include "Data/WatchTodoModel.h"
#include "Data/ZorimWatchConnection.h"
#include "State/Watch/ZorimWatchDependency.h"
#include "WatchPeer.h"
#include "WatchSession.h"

// A reachable watch paired with a connection whose dependency reads the store.
class WatchLinkFixture
{
public:
    // Members are initialized in declaration order, so session must stay declared before
    // connection, whose initializer uses it.
    WatchLinkFixture(const QString& folder, const TodoStoreFixture& store)
        : session(std::make_shared<Platform::WatchSession>(folder + QStringLiteral("/watch.sock")))
        , connection(ZorimWatchConnection::create(session))
        , dependency(std::make_shared<ZorimWatchDependency>())
    {
        // Activation is awaited before the watch connects to the session's socket path.
        QTRY_COMPARE(session->activationState(), Platform::WatchSession::ActivationState::activated);
        QVERIFY(watch.connectToPhone(session->socketPath()));
        QTRY_VERIFY(connection->isActivated());
        QTRY_VERIFY(session->isReachable());
        dependency->configure(store.newContext(), settings);
        connection->setWatchDependency(dependency);
    }

    // The lists the watch received under the key, in arrival order.
    QList<QList<WatchTodoModel>> pushedLists(const QString& key) const
    {
        QList<QList<WatchTodoModel>> lists;
        // A message without the key adds no entry, so other traffic does not disturb the count.
        for (const QVariantMap& message : watch.receivedMessages()) {
            if (message.contains(key))
                lists.append(WatchTodoModel::decodeList(message.value(key).toByteArray()).value());
        }
        return lists;
    }

    ZorimUserDefaultState settings;
    std::shared_ptr<Platform::WatchSession> session;
    std::shared_ptr<ZorimWatchConnection> connection;
    std::shared_ptr<ZorimWatchDependency> dependency;
    Platform::WatchPeer watch;
};
