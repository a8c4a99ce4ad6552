#include "Analytics.h"
#include "Auth.h"
#include "Bundle.h"
#include "Common/ZRAuth.h"
#include "Containers.h"
#include "LogCapture.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QThreadPool>

using Platform::Bundle;

namespace {

const QString bundleIdentifier = QStringLiteral("com.example.zorim");

void writeStoredUser(const QString& folder, const QByteArray& json)
{
    QDir().mkpath(folder);
    QFile file(folder + "/user.json");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(json);
}

QStringList analyticsUserIds()
{
    QStringList ids;
    for (const QJsonObject& line : Platform::Analytics::recorded())
        if (line.contains("userId"))
            ids.append(line.value("userId").toString());
    return ids;
}

QStringList errorEvents()
{
    QStringList values;
    for (const QJsonObject& line : Platform::Analytics::recorded())
        if (line.value("event").toString() == "ZORIM_ERROR")
            values.append(line.value("parameters").toObject().value("T_AUTH").toString());
    return values;
}

QStringList messages(const LogCapture& capture, QtMsgType type)
{
    QStringList result;
    for (const auto& line : capture.lines())
        if (line.type == type && line.category == "ZORIM_auth")
            result.append(line.message);
    return result;
}

// One launch: a new identity object against a client that has just started.
std::shared_ptr<ZRAuth> launch()
{
    Platform::Auth::shared().reset();
    auto auth = std::make_shared<ZRAuth>();
    auth->verifyUserAuth();
    QThreadPool::globalInstance()->waitForDone();
    return auth;
}

} // namespace

class ZRAuthTests : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        setPrefix("TEAM123.");
    }
    void cleanup()
    {
        Bundle::setMain(Bundle());
        m_home.reset();
    }

    void storedUserIsRestored()
    {
        writeStoredUser(groupFolder(), R"({"uid": "stored-uid", "isAnonymous": true})");
        LogCapture capture;
        const auto auth = launch();

        QCOMPARE(auth->user()->uid, QStringLiteral("stored-uid"));
        QCOMPARE(Platform::Auth::shared().currentUser()->uid, QStringLiteral("stored-uid"));
        QCOMPARE(analyticsUserIds(), QStringList{"stored-uid"});
        QVERIFY(errorEvents().isEmpty());
        const QStringList infos = messages(capture, QtInfoMsg);
        QCOMPARE(infos.size(), 1);
        QVERIFY(infos.first().startsWith(QString::fromUtf8("[\xF0\x9F\x8C\xB1] App Start - ")));
        QVERIFY(infos.first().contains("stored-uid"));
    }

    void withoutPrefixTheClientUsesNoGroup()
    {
        Bundle::setMain(Bundle(bundleIdentifier));
        writeStoredUser(m_home->path() + "/Keychain", R"({"uid": "ungrouped"})");
        writeStoredUser(groupFolder(), R"({"uid": "grouped"})");
        QCOMPARE(launch()->user()->uid, QStringLiteral("ungrouped"));
    }

    void prefixOfAnotherTypeCountsAsMissing()
    {
        Bundle::setMain(Bundle(bundleIdentifier, {{"AppIdentifierPrefix", 42}}));
        writeStoredUser(m_home->path() + "/Keychain", R"({"uid": "ungrouped"})");
        QCOMPARE(launch()->user()->uid, QStringLiteral("ungrouped"));
    }

    void freshInstallSignsInAnonymouslyAndKeepsThatUser()
    {
        LogCapture capture;
        const auto first = launch();
        QVERIFY(first->user());
        const QString uid = first->user()->uid;
        QVERIFY(!uid.isEmpty());
        QCOMPARE(analyticsUserIds(), QStringList{uid});
        QVERIFY(messages(capture, QtCriticalMsg).isEmpty());

        const auto second = launch();
        QCOMPARE(second->user()->uid, uid);
        QCOMPARE(analyticsUserIds(), QStringList({uid, uid}));
    }

    void unusableGroupSignsInAnonymously()
    {
        setPrefix("bad/");
        LogCapture capture;
        const auto auth = launch();

        const QStringList errors = messages(capture, QtCriticalMsg);
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().startsWith(QString::fromUtf8("[\xE2\x9D\x8C] Auth Error - ")));
        QCOMPARE(errorEvents().size(), 1);
        QVERIFY(errorEvents().first().startsWith("ZRAuth -> Auth Error - "));
        QVERIFY(errorEvents().first().endsWith("..."));
        QVERIFY(auth->user());
        QCOMPARE(analyticsUserIds(), QStringList{auth->user()->uid});
    }

    void unreadableStoredUserSignsInAnonymously()
    {
        writeStoredUser(groupFolder(), "not json");
        LogCapture capture;
        const auto auth = launch();
        QCOMPARE(messages(capture, QtCriticalMsg).size(), 1);
        QCOMPARE(errorEvents().size(), 1);
        QVERIFY(auth->user());
        QVERIFY(auth->user()->uid != "not json");
        QCOMPARE(analyticsUserIds(), QStringList{auth->user()->uid});
    }

    void failedUpdateStillHoldsTheStoredUser()
    {
        writeStoredUser(groupFolder(), R"({"uid": "disabled-uid", "isDisabled": true})");
        LogCapture capture;
        const auto auth = launch();
        QCOMPARE(messages(capture, QtCriticalMsg).size(), 1);
        QCOMPARE(errorEvents().size(), 1);
        QCOMPARE(auth->user()->uid, QStringLiteral("disabled-uid"));
        QCOMPARE(analyticsUserIds(), QStringList{"disabled-uid"});
    }

    void failedSignInSetsUnknown()
    {
        // A folder where the user file should be: it can be neither read nor written.
        QVERIFY(QDir().mkpath(groupFolder() + "/user.json"));
        LogCapture capture;
        const auto auth = launch();

        const QStringList errors = messages(capture, QtCriticalMsg);
        QCOMPARE(errors.size(), 2);
        QVERIFY(errors.last().startsWith(QString::fromUtf8("[\xE2\x9D\x8C] Create Auth Error - ")));
        QVERIFY(errorEvents().last().startsWith("ZRAuth -> Create Auth Error - "));
        QCOMPARE(auth->user(), std::nullopt);
        QCOMPARE(analyticsUserIds(), QStringList{"unknown"});
    }

    void createIfNeededWhileAUserIsHeldDoesNothing()
    {
        auto auth = std::make_shared<ZRAuth>();
        auth->setUser(Platform::AuthUser{"held", true, false});
        auth->createIfNeeded();
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(auth->user()->uid, QStringLiteral("held"));
        QVERIFY(analyticsUserIds().isEmpty());
        QCOMPARE(Platform::Auth::shared().currentUser(), std::nullopt);
    }

    void pendingCompletionKeepsItsInstance()
    {
        Platform::Auth::shared().reset();
        std::weak_ptr<ZRAuth> watched;
        {
            auto auth = std::make_shared<ZRAuth>();
            watched = auth;
            auth->verifyUserAuth();
        }
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY(watched.expired());
        QCOMPARE(analyticsUserIds().size(), 1);
    }

private:
    void setPrefix(const QString& prefix)
    {
        Bundle::setMain(Bundle(bundleIdentifier, {{"AppIdentifierPrefix", prefix}}));
        Platform::Auth::shared().reset();
    }
    QString groupFolder() const { return m_home->path() + "/AppGroups/TEAM123." + bundleIdentifier; }

    std::unique_ptr<TemporaryHome> m_home;
};

QTEST_GUILESS_MAIN(ZRAuthTests)
#include "ZRAuthTests.moc"
