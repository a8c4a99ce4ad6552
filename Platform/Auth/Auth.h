#pragma once

#include <QMutex>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

#if defined(PLATFORM_AUTH_LIBRARY)
#define PLATFORM_AUTH_EXPORT Q_DECL_EXPORT
#else
#define PLATFORM_AUTH_EXPORT Q_DECL_IMPORT
#endif

namespace Platform {

struct PLATFORM_AUTH_EXPORT AuthUser
{
    QString uid;
    bool isAnonymous = true;
    // An account the service has switched off; it cannot become the current user.
    bool isDisabled = false;

    QString description() const;
    bool operator==(const AuthUser&) const = default;
};

// An error of the authentication client, with its numeric code.
class PLATFORM_AUTH_EXPORT AuthError : public std::runtime_error
{
public:
    enum Code : qint64 {
        userDisabled = 17005,
        keychainError = 17995,
    };
    AuthError(qint64 code, const QString& description);
    qint64 code() const { return m_code; }

private:
    qint64 m_code;
};

// Stands for the authentication client: no network. A user is kept as "user.json"
// in the folder of a keychain access group, which is the app-group folder of that
// name under the home folder ("Keychain" under the home without a group).
// Completions run on a worker thread, as the client's callbacks do.
class PLATFORM_AUTH_EXPORT Auth
{
public:
    static Auth& shared();

    // Throws AuthError when the group has no usable folder.
    void useUserAccessGroup(const std::optional<QString>& group);
    // The user kept for the group, or none; throws AuthError when it cannot be read.
    std::optional<AuthUser> getStoredUser(const std::optional<QString>& group) const;

    // Makes the user current and keeps it in the group in use.
    void updateCurrentUser(const AuthUser& user, std::function<void(std::optional<AuthError>)> completion);
    // Creates a new anonymous user, makes it current and keeps it in the group in use.
    void signInAnonymously(std::function<void(std::optional<AuthUser>, std::optional<AuthError>)> completion);

    std::optional<AuthUser> currentUser() const;
    // Forgets the current user and the group in use, as a new process would.
    void reset();

private:
    std::optional<QString> accessGroup() const;
    void store(const AuthUser& user, const std::optional<QString>& group);

    mutable QMutex m_mutex;
    std::optional<QString> m_accessGroup;
    std::optional<AuthUser> m_currentUser;
};

} // namespace Platform
