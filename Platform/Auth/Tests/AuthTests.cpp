/*
 * Runs the authentication client against a fresh home folder for each case, checking both the user
 * in memory and the one on disk. The client is a single object for the whole process, so each case
 * starts by resetting it. Completions run on pool threads; the cases wait for the pool to finish
 * before they look at what a completion left behind.
 */
#include "Auth.h"
#include "Containers.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QThreadPool>

using Platform::Auth;
using Platform::AuthError;
using Platform::AuthUser;

namespace {

struct SignInResult
{
    std::optional<AuthUser> user;
    std::optional<AuthError> error;
};

SignInResult signIn()
{
    // The completion writes into this local by reference, so the wait below must stay ahead of the
    // return.
    SignInResult result;
    Auth::shared().signInAnonymously([&](std::optional<AuthUser> user, std::optional<AuthError> error) {
        result = {std::move(user), std::move(error)};
    });
    QThreadPool::globalInstance()->waitForDone();
    return result;
}

} // namespace

class AuthTests : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The home comes first so that whatever the case does next resolves its paths there; the
        // reset then drops the user and group of the case before.
        m_home = std::make_unique<TemporaryHome>();
        Auth::shared().reset();
    }
    void cleanup() { m_home.reset(); }

    void anonymousUserIsKeptInTheGroup()
    {
        Auth::shared().useUserAccessGroup(QStringLiteral("TEAM.com.example"));
        QCOMPARE(Auth::shared().getStoredUser(QStringLiteral("TEAM.com.example")), std::nullopt);

        const SignInResult result = signIn();
        QVERIFY(result.user);
        QVERIFY(!result.error);
        QVERIFY(!result.user->uid.isEmpty());
        QCOMPARE(Auth::shared().currentUser(), result.user);
        QCOMPARE(Auth::shared().getStoredUser(QStringLiteral("TEAM.com.example")), result.user);
        // The folder used without a group is a separate one, so the user must not show up there.
        QCOMPARE(Auth::shared().getStoredUser(std::nullopt), std::nullopt);
    }

    void updateMakesAUserCurrent()
    {
        const AuthUser user{"abc", false, false};
        // The outer optional tells whether the completion ran at all, the inner one whether it
        // reported an error.
        std::optional<std::optional<AuthError>> outcome;
        Auth::shared().updateCurrentUser(user, [&](std::optional<AuthError> error) { outcome = error; });
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY(outcome && !*outcome);
        QCOMPARE(Auth::shared().currentUser(), user);
        QCOMPARE(Auth::shared().getStoredUser(std::nullopt), user);
    }

    void disabledUserCannotBecomeCurrent()
    {
        std::optional<std::optional<AuthError>> outcome;
        Auth::shared().updateCurrentUser({"abc", true, true}, [&](std::optional<AuthError> error) { outcome = error; });
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY(outcome && *outcome);
        QCOMPARE((*outcome)->code(), qint64(AuthError::userDisabled));
        QCOMPARE(Auth::shared().currentUser(), std::nullopt);
    }

    void unusableGroupFails()
    {
        // A slash would make the name more than one folder and ".." would climb out of the groups'
        // folder, so both are refused.
        QVERIFY_THROWS_EXCEPTION(AuthError, Auth::shared().useUserAccessGroup(QStringLiteral("bad/group")));
        QVERIFY_THROWS_EXCEPTION(AuthError, Auth::shared().getStoredUser(QStringLiteral("..")));
    }

    void damagedStoredUserFails_data()
    {
        // The first three rows reach the check for an empty uid by different ways: no object, no
        // key, and a number that yields no text. The last is 102400 bytes, above the limit of
        // 65536, and is refused before it is parsed.
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("not json") << QByteArray("{{{");
        QTest::newRow("no uid") << QByteArray("{\"isAnonymous\": true}");
        QTest::newRow("uid of another type") << QByteArray("{\"uid\": 5}");
        QTest::newRow("too large") << QByteArray(100 * 1024, ' ');
    }
    void damagedStoredUserFails()
    {
        QFETCH(QByteArray, contents);
        QFile file(*Platform::Containers::appGroup("TEAM.com.example") + "/user.json");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();
        QVERIFY_THROWS_EXCEPTION(AuthError, Auth::shared().getStoredUser(QStringLiteral("TEAM.com.example")));
    }

    void signInFailsWhenTheUserCannotBeSaved()
    {
        // A folder standing where the file should go makes the save fail.
        QVERIFY(QDir().mkpath(m_home->path() + "/Keychain/user.json"));
        const SignInResult result = signIn();
        QVERIFY(!result.user);
        QVERIFY(result.error);
        QCOMPARE(Auth::shared().currentUser(), std::nullopt);
    }

private:
    std::unique_ptr<TemporaryHome> m_home;
};

QTEST_GUILESS_MAIN(AuthTests)
#include "AuthTests.moc"
