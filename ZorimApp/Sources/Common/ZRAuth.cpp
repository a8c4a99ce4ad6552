/*
 * Restores the user kept in the keychain or signs in an anonymous one, then gives the uid to
 * analytics. verifyUserAuth() starts the work and falls back to createIfNeeded() when no user can
 * be read. Both finish in completions that store the user through setUser(). The mutex guards just
 * the held user and is released before the client is called.
 */
#include "ZRAuth.h"

#include "Analytics.h"
#include "Bundle.h"
#include "ZRLog.h"

namespace {

const QString context = QStringLiteral("ZRAuth");

void logError(const QString& prefix, const Platform::AuthError& error)
{
    ZRLog::e(prefix + QString::fromUtf8(error.what()), Logger::auth(), context, Logger::AnalyticsLogType::auth);
}

} // namespace

ZRAuth& ZRAuth::shared()
{
    // Made by make_shared because shared_from_this() throws on an object that no shared pointer
    // owns.
    static const std::shared_ptr<ZRAuth> instance = std::make_shared<ZRAuth>();
    return *instance;
}

std::optional<Platform::AuthUser> ZRAuth::user() const
{
    QMutexLocker lock(&m_userMutex);
    return m_user;
}

void ZRAuth::setUser(const std::optional<Platform::AuthUser>& user)
{
    QMutexLocker lock(&m_userMutex);
    m_user = user;
}

std::optional<QString> ZRAuth::keychainGroupIdentifier() const
{
    const QVariant prefix = Platform::Bundle::main().object(QStringLiteral("AppIdentifierPrefix"));
    // A missing entry gives an invalid QVariant, whose type also differs from QString, so this one
    // check covers both cases.
    if (prefix.metaType() != QMetaType::fromType<QString>())
        return std::nullopt;
    return prefix.toString() + Logger::bundleIdentifier();
}

void ZRAuth::verifyUserAuth()
{
    Platform::Auth& client = Platform::Auth::shared();
    std::optional<Platform::AuthUser> storedUser;
    try {
        // The access group is set before the stored user is read. An AuthError from either call
        // leads to the anonymous sign-in.
        client.useUserAccessGroup(keychainGroupIdentifier());
        storedUser = client.getStoredUser(keychainGroupIdentifier());
    } catch (const Platform::AuthError& error) {
        logError(QStringLiteral("Auth Error - "), error);
        createIfNeeded();
        return;
    }
    // A fresh installation keeps no user yet; it gets an anonymous one like a failed restore.
    if (!storedUser) {
        createIfNeeded();
        return;
    }
    client.updateCurrentUser(
        *storedUser, [self = shared_from_this(), storedUser = *storedUser](std::optional<Platform::AuthError> error) {
            if (error)
                logError(QStringLiteral("Auth Error - "), *error);
            // An error above is only logged: the user read from the keychain is held and reported
            // either way.
            self->setUser(storedUser);
            ZRLog::i(QStringLiteral("App Start - ") + storedUser.description(), Logger::auth(), context);
            Platform::Analytics::setUserId(storedUser.uid);
        });
}

void ZRAuth::createIfNeeded()
{
    // user() returns a copy and drops the lock, so the completion can take the same mutex later
    // without a deadlock.
    if (user())
        return;
    Platform::Auth::shared().signInAnonymously([self = shared_from_this()](std::optional<Platform::AuthUser> result,
                                                                           std::optional<Platform::AuthError> error) {
        if (error)
            logError(QStringLiteral("Create Auth Error - "), *error);
        if (result) {
            self->setUser(result);
            ZRLog::i(QStringLiteral("App Start - ") + result->description(), Logger::auth(), context);
        }
        // Read back from the instance, not from the result: if the sign-in fails but a user has
        // been set meanwhile, that user's uid is reported, and "unknown" only when none is held.
        const auto held = self->user();
        Platform::Analytics::setUserId(held ? held->uid : QStringLiteral("unknown"));
    });
}
