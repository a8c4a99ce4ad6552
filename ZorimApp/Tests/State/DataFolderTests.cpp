#include "Analytics.h"
#include "Auth.h"
#include "Containers.h"
#include "Data/TodayTodoProvider.h"
#include "ObjectStoreError.h"
#include "TemporaryHome.h"
#include "UserNotificationCenter.h"
#include "WatchSession.h"
#include "ZorimCoreData.h"
#include "ZorimUserDefaults.h"

#include <QCoroTask>
#include <QDirIterator>
#include <QTest>
#include <QUuid>
#include <sys/stat.h>
#include <atomic>

namespace {

// The backup's error, if any; waiting on a task that throws would never return.
QCoro::Task<std::optional<QString>> failureOf(QCoro::Task<QString> task)
{
    try {
        co_await std::move(task);
        co_return std::nullopt;
    } catch (const Platform::ObjectStoreError& error) {
        co_return error.message();
    }
}

// Every entry under the folder that someone other than its owner may read, write or enter.
QStringList openToOthers(const QString& folder)
{
    QStringList open;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        struct stat info
        {
        };
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISLNK(info.st_mode) && (info.st_mode & 077))
            open << QStringLiteral("%1 %2").arg(QString::number(info.st_mode & 0777, 8), path);
    }
    return open;
}

} // namespace

class DataFolderTests : public QObject
{
    Q_OBJECT

private slots:
    // The usual mask, under which files would otherwise be readable by everyone.
    void initTestCase() { ::umask(022); }

    void everythingTheAppWritesIsItsUsersAlone()
    {
        TemporaryHome home;
        {
            ZorimCoreData coreData;
            coreData.load({});
            TodayTodoProvider::shared().configure(coreData.backgroundContext(), nullptr);
            TodoModel todo;
            todo.id = QUuid::createUuid();
            todo.todo = QStringLiteral("private");
            todo.date = QDateTime::currentDateTime();
            QCoro::waitFor(TodayTodoProvider::shared().createTodo(todo));
            const auto failure = QCoro::waitFor(failureOf(coreData.backupCoreData()));
            QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
            TodayTodoProvider::shared().configure(nullptr, nullptr);
        }
        ZorimUserDefaults::Setting::needsShowCountBadge().setWrappedValue(true);
        Platform::Analytics::logEvent(QStringLiteral("ZORIM_TEST"), {});
        std::atomic_bool signedIn = false;
        Platform::Auth::shared().signInAnonymously([&signedIn](auto user, auto) { signedIn = user.has_value(); });
        QTRY_VERIFY(signedIn);
        {
            Platform::UserNotificationCenter center;
            Platform::NotificationRequest request;
            request.identifier = QStringLiteral("alarm");
            center.add(request);
            center.setBadgeCount(1);
        }
        {
            Platform::WatchSession session(Platform::Containers::appGroup(QStringLiteral("group.test")).value()
                                           + QStringLiteral("/watch/watch.sock"));
            session.activate();
            QTRY_VERIFY(session.activationState() == Platform::WatchSession::ActivationState::activated);
        }
        QCOMPARE(openToOthers(home.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(DataFolderTests)
#include "DataFolderTests.moc"
