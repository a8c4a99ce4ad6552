/*
 * Keeps one user per access group as a small JSON file and remembers which user is current.
 * Updates and sign-ins read the group in use on the caller's thread, then a pool worker stores the
 * user and calls the completion with the outcome. The file is committed before the current user
 * changes, so a failed save leaves both as they were. One mutex guards the current user and the
 * group; it is not held during file work or completions.
 */
#include "Auth.h"

#include "Containers.h"
#include "PrivateFiles.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QThreadPool>
#include <QUuid>

namespace Platform {

namespace {

constexpr qint64 maximumUserFileSize = 64 * 1024;

// None comes back only when Containers::appGroup rejects the name, as it does an empty one. Having
// no group is not an error and leads to the Keychain folder.
std::optional<QString> groupFolder(const std::optional<QString>& group)
{
    if (!group) {
        const QString folder = Containers::home() + QStringLiteral("/Keychain");
        PrivateFiles::makeFolder(folder);
        return folder;
    }
    return Containers::appGroup(*group);
}

QString userFile(const std::optional<QString>& group)
{
    const auto folder = groupFolder(group);
    if (!folder)
        throw AuthError(AuthError::keychainError, QStringLiteral("An error occurred when accessing the keychain."));
    return *folder + QStringLiteral("/user.json");
}

AuthError unreadableUser()
{
    return AuthError(AuthError::keychainError, QStringLiteral("The stored user could not be read from the keychain."));
}

} // namespace

QString AuthUser::description() const
{
    return QStringLiteral("AuthUser(uid: %1, anonymous: %2)").arg(uid, isAnonymous ? "true" : "false");
}

AuthError::AuthError(qint64 code, const QString& description)
    : std::runtime_error(description.toStdString())
    , m_code(code)
{
}

Auth& Auth::shared()
{
    static Auth instance;
    return instance;
}

void Auth::useUserAccessGroup(const std::optional<QString>& group)
{
    // Called for its exception, not its result: a rejected name throws here, before the
    // assignment, and the group in use stays.
    userFile(group);
    QMutexLocker lock(&m_mutex);
    m_accessGroup = group;
}

std::optional<AuthUser> Auth::getStoredUser(const std::optional<QString>& group) const
{
    QFile file(userFile(group));
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximumUserFileSize)
        throw unreadableUser();
    // Contents that are not JSON give an empty object, and a uid that is not a string gives an
    // empty text, so the one test of uid catches both.
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    const QString uid = json.value(QStringLiteral("uid")).toString();
    if (uid.isEmpty())
        throw unreadableUser();
    // A missing flag counts as anonymous and as not disabled.
    return AuthUser{uid, json.value(QStringLiteral("isAnonymous")).toBool(true),
                    json.value(QStringLiteral("isDisabled")).toBool(false)};
}

void Auth::updateCurrentUser(const AuthUser& user, std::function<void(std::optional<AuthError>)> completion)
{
    // Read now, so a change of group before the worker runs does not redirect this save.
    const auto group = accessGroup();
    QThreadPool::globalInstance()->start([this, user, group, completion = std::move(completion)] {
        if (user.isDisabled) {
            completion(AuthError(AuthError::userDisabled,
                                 QStringLiteral("The user account has been disabled by an administrator.")));
            return;
        }
        try {
            store(user, group);
        } catch (const AuthError& error) {
            completion(error);
            return;
        }
        completion(std::nullopt);
    });
}

void Auth::signInAnonymously(std::function<void(std::optional<AuthUser>, std::optional<AuthError>)> completion)
{
    const auto group = accessGroup();
    QThreadPool::globalInstance()->start([this, group, completion = std::move(completion)] {
        // Id128 gives 32 hexadecimal digits without braces or dashes, of which the first 28 are
        // kept.
        const AuthUser user{QUuid::createUuid().toString(QUuid::Id128).left(28), true, false};
        try {
            store(user, group);
        } catch (const AuthError& error) {
            completion(std::nullopt, error);
            return;
        }
        completion(user, std::nullopt);
    });
}

std::optional<AuthUser> Auth::currentUser() const
{
    QMutexLocker lock(&m_mutex);
    return m_currentUser;
}

void Auth::reset()
{
    QMutexLocker lock(&m_mutex);
    m_currentUser.reset();
    m_accessGroup.reset();
}

std::optional<QString> Auth::accessGroup() const
{
    QMutexLocker lock(&m_mutex);
    return m_accessGroup;
}

void Auth::store(const AuthUser& user, const std::optional<QString>& group)
{
    QSaveFile file(userFile(group));
    const QJsonObject json{{QStringLiteral("uid"), user.uid},
                           {QStringLiteral("isAnonymous"), user.isAnonymous},
                           {QStringLiteral("isDisabled"), user.isDisabled}};
    // The file has to be open before it can be restricted, and restricted before commit gives it
    // its final name. Throwing at any step before that leaves an earlier user.json in place.
    if (!file.open(QIODevice::WriteOnly) || !PrivateFiles::restrict(file)
        || file.write(QJsonDocument(json).toJson()) < 0 || !file.commit())
        throw AuthError(AuthError::keychainError, QStringLiteral("The user could not be saved to the keychain."));
    QMutexLocker lock(&m_mutex);
    m_currentUser = user;
}

} // namespace Platform
