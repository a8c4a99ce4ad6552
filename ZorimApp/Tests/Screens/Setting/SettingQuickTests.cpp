#include "StateTestSupport.h"
#include "RecordingCoreData.h"
#include "AccessibleControls.h"
#include "BackupArchive.h"
#include "Containers.h"
#include "Common/ContentLanguage.h"
#include "Common/QtTranslations.h"
#include "DesktopAssociations.h"
#include "FileFailures.h"
#include "Data/SharedProviders.h"
#include "State/ZorimState.h"
#include "ZorimUserDefaults.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest>
#include <memory>

// What the settings screen's tests see besides the screen: a root state of their own, a
// loaded store in a temporary home with one open someday to-do, the stored settings and the
// centre's pending briefs; a desktop that opens web pages, here.
class SettingTestSupport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* zorimState READ zorimState CONSTANT)
    Q_PROPERTY(QObject* coreData READ coreData CONSTANT)
    Q_PROPERTY(int reloadCount READ reloadCount)

public:
    SettingTestSupport()
    {
        Platform::UserNotificationCenter::current().setClock([] { return QDateTime(QDate(2000, 1, 1), QTime()); });
        m_coreData.load({});
        TodayTodoProvider::shared().configure(m_coreData.backgroundContext(), nullptr);
        SomedayTodoProvider::shared().configure(m_coreData.backgroundContext(), nullptr);
        TodoModel someday;
        someday.id = QUuid::createUuid();
        someday.type = TodoModel::TodoType::someday;
        someday.todo = QStringLiteral("open someday");
        QCoro::waitFor(SomedayTodoProvider::shared().createTodo(someday));
        useDesktop(false, true);
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "openUrl");
    }
    ~SettingTestSupport() override
    {
        releaseSharedProviders();
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    }

    // A desktop of its own that opens web pages, with or without a mail program, and with or
    // without xdg-utils on PATH.
    Q_INVOKABLE void useDesktop(bool hasMailProgram, bool hasDesktopTools)
    {
        m_desktop.reset();
        m_desktop = std::make_unique<DesktopAssociations>();
        m_desktop->addProgram(QStringLiteral("https"));
        if (hasMailProgram)
            m_desktop->addProgram(QStringLiteral("mailto"));
        if (!hasDesktopTools)
            m_desktop->removeDesktopTools();
    }
    // What a screen reader finds on the item's window: each control as "<role> '<name>'".
    Q_INVOKABLE QStringList readerControls(QQuickItem* item) const
    {
        return AccessibleControls::controls(item->window());
    }
    // What a screen reader announces unasked on the item's window: each alert shown, by name.
    Q_INVOKABLE QStringList readerAlerts(QQuickItem* item) const { return AccessibleControls::alerts(item->window()); }
    Q_INVOKABLE QString clipboardText() const { return QGuiApplication::clipboard()->text(); }
    Q_INVOKABLE void clearClipboard() { QGuiApplication::clipboard()->clear(); }

    // The app's texts, and Qt's words, in `language` ("en", "ko") for the views made next;
    // nothing changes while it is the language in use.
    Q_INVOKABLE void preferLanguage(const QString& language)
    {
        if (language == m_language)
            return;
        m_language = language;
        PreferredLanguages::override(QStringList{language});
        QtTranslations::install();
    }

    QObject* zorimState() { return &m_state; }
    QObject* coreData() { return &m_coreData; }
    int reloadCount() const { return m_coreData.cloudSyncAtReload.size(); }

    Q_INVOKABLE bool storedSetting(const QString& key) const
    {
        return Platform::Defaults::suite(ZorimUserDefaults::appGroupIdentifier())->value<bool>(key).value_or(true);
    }
    Q_INVOKABLE void storeSetting(const QString& key, bool value)
    {
        Platform::Defaults::suite(ZorimUserDefaults::appGroupIdentifier())->setObject(key, value);
    }
    // Once every read a brief started is over.
    Q_INVOKABLE int pendingBriefCount() const
    {
        QCoro::waitFor(TodayTodoProvider::shared().readAll());
        QCoro::waitFor(SomedayTodoProvider::shared().readTodo());
        int count = 0;
        for (const auto& request : pendingOf(Platform::UserNotificationCenter::current()))
            count += request.identifier.startsWith(QStringLiteral("Breif_"));
        return count;
    }
    Q_INVOKABLE void storeBriefTime(const QDateTime& time)
    {
        m_state.userDefaults()->changeUserDefaults(ZorimUserDefaultState::Type::briefDate(time));
    }
    Q_INVOKABLE QDateTime storedBriefTime() const { return ZorimUserDefaults::Setting::briefDate().wrappedValue(); }
    // The hour and minute ("09:05") of each pending brief.
    Q_INVOKABLE QStringList pendingBriefTimes() const
    {
        QStringList times;
        for (const auto& request : pendingOf(Platform::UserNotificationCenter::current())) {
            if (!request.identifier.startsWith(QStringLiteral("Breif_")) || !request.trigger)
                continue;
            const auto& fields = request.trigger->dateComponents;
            times << QTime(fields.hour.value_or(-1), fields.minute.value_or(-1)).toString(QStringLiteral("HH:mm"));
        }
        return times;
    }

    Q_INVOKABLE void openUrl(const QUrl& url) { m_openedUrls << url.toString(); }
    Q_INVOKABLE QStringList takeOpenedUrls() { return std::exchange(m_openedUrls, {}); }

    Q_INVOKABLE void saveToday(const QString& text)
    {
        TodoModel today;
        today.id = QUuid::createUuid();
        today.type = TodoModel::TodoType::today;
        today.todo = text;
        today.date = QDateTime::currentDateTime();
        QCoro::waitFor(TodayTodoProvider::shared().createTodo(today));
    }
    // The app badge once the app has updated it, as it does when it goes to the background.
    Q_INVOKABLE int badgeAfterUpdate()
    {
        auto update = [this]() -> QCoro::Task<> {
            try {
                co_await m_state.notification()->updateBadgeCountIfNeeded();
            } catch (const std::exception&) {
            }
        };
        QCoro::waitFor(update());
        return Platform::UserNotificationCenter::current().badgeCount();
    }
    Q_INVOKABLE void saveSomeday(const QString& text)
    {
        TodoModel someday;
        someday.id = QUuid::createUuid();
        someday.type = TodoModel::TodoType::someday;
        someday.todo = text;
        QCoro::waitFor(SomedayTodoProvider::shared().createTodo(someday));
    }
    // An empty folder of its own for each call.
    Q_INVOKABLE QUrl emptyFolder()
    {
        m_folders.push_back(std::make_unique<QTemporaryDir>());
        return QUrl::fromLocalFile(m_folders.back()->path());
    }
    Q_INVOKABLE bool makeFolder(const QUrl& folder) { return QDir().mkpath(folder.toLocalFile()); }
    Q_INVOKABLE void writeFile(const QUrl& file, const QString& text)
    {
        QFile out(file.toLocalFile());
        if (out.open(QIODevice::WriteOnly))
            out.write(text.toUtf8());
    }
    Q_INVOKABLE QString fileText(const QUrl& file) const
    {
        QFile in(file.toLocalFile());
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    }
    // Makes the folder one no file can be made in, until the tests end; false when this file
    // system cannot hold it so.
    Q_INVOKABLE bool makeReadOnly(const QUrl& folder)
    {
        m_readOnlyFolders.push_back(std::make_unique<ReadOnlyFolder>(folder.toLocalFile()));
        return m_readOnlyFolders.back()->holds();
    }
    Q_INVOKABLE bool fileExists(const QUrl& file) const { return QFileInfo::exists(file.toLocalFile()); }
    // The files in the app's temporary folder, where a backup's copy of the store is made.
    Q_INVOKABLE QStringList temporaryFiles() const
    {
        return QDir(Platform::Containers::temporaryDirectory()).entryList(QDir::Files);
    }
    // "entries | integrity | someday to-dos with the text".
    Q_INVOKABLE QString readBackup(const QUrl& archive, const QString& somedayText) const
    {
        const BackupReading reading = ::readBackup(archive.toLocalFile(), somedayText);
        return QStringLiteral("%1 | %2 | %3")
            .arg(reading.entries.join(','), reading.integrity)
            .arg(reading.somedayCount);
    }

private:
    QString m_language = QStringLiteral("en");
    std::unique_ptr<DesktopAssociations> m_desktop;
    QStringList m_openedUrls;
    std::vector<std::unique_ptr<QTemporaryDir>> m_folders;
    // Writable again before their folders go.
    std::vector<std::unique_ptr<ReadOnlyFolder>> m_readOnlyFolders;
    TemporaryHome m_home;
    RecordingCoreData m_coreData;
    ZorimState m_state{nullptr};
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        // Gone first: it releases the shared providers, which the next one configures.
        m_support.reset();
        m_support = std::make_unique<SettingTestSupport>();
        engine->rootContext()->setContextProperty(QStringLiteral("testSupport"), m_support.get());
    }
    // The store closes while the application still runs.
    void cleanupTestCase() { m_support.reset(); }

private:
    std::unique_ptr<SettingTestSupport> m_support;
};

QUICK_TEST_MAIN_WITH_SETUP(SettingQuickTests, Setup)
#include "SettingQuickTests.moc"
