#pragma once

#include "Auth.h"
#include "ZorimAppExport.h"

#include <QMutex>
#include <memory>
#include <optional>

// Gives the analytics events of one installation a user identity: at launch the
// user kept in the app's keychain group becomes the current user and its uid the
// analytics user id; when there is none, or it cannot be read, an anonymous user
// is signed in instead. Always held by a shared pointer (std::make_shared), so
// that a pending completion keeps its instance alive.
class ZORIM_APP_EXPORT ZRAuth : public std::enable_shared_from_this<ZRAuth>
{
public:
    static ZRAuth& shared();
    virtual ~ZRAuth() = default;

    // Safe from any thread: the client's completions write it on their own thread.
    virtual std::optional<Platform::AuthUser> user() const;
    virtual void setUser(const std::optional<Platform::AuthUser>& user);

    // Called once at launch, on the main thread; the work ends in the client's completions.
    virtual void verifyUserAuth();
    // Signs in anonymously unless a user is held.
    virtual void createIfNeeded();

protected:
    // "AppIdentifierPrefix" of the main bundle followed by its identifier; none
    // without a textual prefix.
    virtual std::optional<QString> keychainGroupIdentifier() const;

private:
    mutable QMutex m_userMutex;
    std::optional<Platform::AuthUser> m_user;
};
