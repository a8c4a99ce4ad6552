#include "HomeBusLog.h"
#include "RecordingCoreData.h"
#include "Screens/Setting/MailView.h"
#include "Screens/Setting/SettingViewModel.h"
#include "Common/Localized.h"

#include "DesktopAssociations.h"
#include "TemporaryHome.h"
#include "ZorimUserDefaults.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <functional>

using Setting = ZorimUserDefaults::Setting;

namespace {

// The eight settings flags: the view model's property, the mirror's signal, the stored setting.
struct Flag
{
    const char* property;
    void (ZorimUserDefaultState::*mirrorChanged)(bool);
    ZorimUserDefault<bool>& (*setting)();
};

const QList<Flag>& flags()
{
    static const QList<Flag> all = {
        {"needsStartWithMonday", &ZorimUserDefaultState::startWithMondayChanged, &Setting::needsStartWithMonday},
        {"needsReorderCompleteTodoToLast", &ZorimUserDefaultState::reorderCompleteTodoChanged,
         &Setting::needsReorderCompleteTodoToLast},
        {"needsFillRedColorLastTodo", &ZorimUserDefaultState::fillRedLastTodoChanged,
         &Setting::needsFillRedColorLastTodo},
        {"needsPinSomedayTodoToTopSide", &ZorimUserDefaultState::pinSomedayTodoChanged,
         &Setting::needsPinSomedayTodoToTopSide},
        {"needsUseICloudSync", &ZorimUserDefaultState::useICloudChanged, &Setting::needsUseICloudSync},
        {"needsShowCountBadge", &ZorimUserDefaultState::needsShowCountBadgeChanged, &Setting::needsShowCountBadge},
        {"needsBriefAlarm", &ZorimUserDefaultState::needsBriefAlarmChanged, &Setting::needsBriefAlarm},
        {"needsShowBanner", &ZorimUserDefaultState::showBannerChanged, &Setting::needsShowBanner},
    };
    return all;
}

// Takes the addresses handed to a scheme's in-process handler.
class UrlReceiver : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> received;
    Q_INVOKABLE void open(const QUrl& url) { received << url; }
};

// Runs a check whenever a signal it is connected to arrives.
class Probe : public QObject
{
    Q_OBJECT

public:
    std::function<void()> check;

public slots:
    void note() { check(); }
};

} // namespace

class SettingViewModelTests : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        for (const Flag& flag : flags())
            flag.setting().container()->removeObject(flag.setting().key());
        m_mirror = std::make_unique<ZorimUserDefaultState>();
        m_coreData = std::make_unique<RecordingCoreData>();
        m_viewModel = std::make_unique<SettingViewModel>(&m_control, m_coreData.get(), m_mirror.get());
        m_mirrored.clear();
        for (const Flag& flag : flags()) {
            connect(m_mirror.get(), flag.mirrorChanged, this,
                    [this, name = QString::fromLatin1(flag.property)](bool value) {
                        m_mirrored << name + "=" + (value ? "true" : "false");
                    });
        }
    }

    void cleanup()
    {
        m_viewModel.reset();
        m_coreData.reset();
        m_mirror.reset();
    }

    void aFirstRunHasEveryFlagOnButTheBriefAndWritesNothing()
    {
        for (const Flag& flag : flags())
            QCOMPARE(m_viewModel->property(flag.property).toBool(), QByteArray(flag.property) != "needsBriefAlarm");
        QVERIFY(!m_viewModel->needsShowsFaq());
        QVERIFY(!m_viewModel->needsShowReportMailView());
        QVERIFY(m_mirrored.isEmpty());
        QVERIFY(m_coreData->cloudSyncAtReload.isEmpty());
        for (const Flag& flag : flags())
            QVERIFY(!flag.setting().container()->object(flag.setting().key()).isValid());
    }

    void theFlagsAreSeededFromTheStoredSettings()
    {
        for (const Flag& flag : flags())
            flag.setting().setWrappedValue(QByteArray(flag.property) == "needsBriefAlarm");
        const SettingViewModel seeded(&m_control, m_coreData.get(), m_mirror.get());
        for (const Flag& flag : flags())
            QCOMPARE(seeded.property(flag.property).toBool(), QByteArray(flag.property) == "needsBriefAlarm");
    }

    void everyAssignmentIsMirroredOnceThenAnnounced_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<bool>("value");
        for (int index = 0; index < flags().size(); ++index) {
            for (bool value : {false, true})
                QTest::addRow("%s=%d", flags().at(index).property, value) << index << value;
        }
    }

    void everyAssignmentIsMirroredOnceThenAnnounced()
    {
        QFETCH(int, flag);
        QFETCH(bool, value);
        const Flag& assigned = flags().at(flag);
        const QString name = QString::fromLatin1(assigned.property);
        QStringList storedAtAnnouncement;
        const int signal = m_viewModel->metaObject()
                               ->property(m_viewModel->metaObject()->indexOfProperty(assigned.property))
                               .notifySignalIndex();
        QSignalSpy announced(m_viewModel.get(), m_viewModel->metaObject()->method(signal));
        Probe probe;
        probe.check = [&] { storedAtAnnouncement << (assigned.setting().wrappedValue() ? "true" : "false"); };
        connect(m_viewModel.get(), m_viewModel->metaObject()->method(signal), &probe,
                probe.metaObject()->method(probe.metaObject()->indexOfSlot("note()")));

        // Equal values too: each assignment writes again.
        QVERIFY(m_viewModel->setProperty(assigned.property, value));
        QVERIFY(m_viewModel->setProperty(assigned.property, value));

        const QString expected = name + "=" + (value ? "true" : "false");
        QCOMPARE(m_mirrored, QStringList({expected, expected}));
        QCOMPARE(announced.count(), 2);
        QCOMPARE(storedAtAnnouncement, QStringList({value ? "true" : "false", value ? "true" : "false"}));
        QCOMPARE(m_viewModel->property(assigned.property).toBool(), value);
        QCOMPARE(assigned.setting().wrappedValue(), value);
        // Only cloud sync reloads the store, once per assignment, after the setting is stored.
        const QList<bool> reloads = name == "needsUseICloudSync" ? QList<bool>{value, value} : QList<bool>{};
        QCOMPARE(m_coreData->cloudSyncAtReload, reloads);
    }

    void theFaqFlagOnlyTurnsOn()
    {
        QSignalSpy changed(m_viewModel.get(), &SettingViewModel::needsShowsFaqChanged);
        m_viewModel->showFaq();
        m_viewModel->showFaq();
        QVERIFY(m_viewModel->needsShowsFaq());
        QCOMPARE(changed.count(), 1);
        QVERIFY(m_mirrored.isEmpty());
    }

    // Without one, the notice says so and the address to write to is on the clipboard.
    void theMailSheetOpensOnlyWithAMailProgram()
    {
        DesktopAssociations desktop;
        QGuiApplication::clipboard()->clear();
        m_viewModel->showMailView();
        QVERIFY(!m_viewModel->needsShowReportMailView());
        QVERIFY(m_viewModel->needsShowMailFailure());
        QCOMPARE(QGuiApplication::clipboard()->text(), MailView::supportAddress);
        m_viewModel->setNeedsShowMailFailure(false);
        desktop.addProgram("mailto");
        m_viewModel->showMailView();
        QVERIFY(m_viewModel->needsShowReportMailView());
        QVERIFY(!m_viewModel->needsShowMailFailure());
    }

    void theProfileOpensInTheAppOrElseOnTheWebOrElseSaysSo_data()
    {
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<QString>("opened");
        QTest::newRow("the social app") << QStringList{"instagram", "https"} << SettingViewModel::instagramAppUrl;
        QTest::newRow("a browser") << QStringList{"https"} << SettingViewModel::instagramWebUrl;
        QTest::newRow("neither") << QStringList{} << QString();
    }
    void theProfileOpensInTheAppOrElseOnTheWebOrElseSaysSo()
    {
        QFETCH(QStringList, programs);
        QFETCH(QString, opened);
        DesktopAssociations desktop;
        for (const QString& scheme : programs)
            desktop.addProgram(scheme);
        UrlReceiver receiver;
        QDesktopServices::setUrlHandler("https", &receiver, "open");
        QDesktopServices::setUrlHandler("instagram", &receiver, "open");
        HomeBusLog bus(m_control);
        m_viewModel->showInstagram();
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("instagram");
        QCOMPARE(receiver.received, opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(opened)});
        QCOMPARE(bus.take(),
                 opened.isEmpty()
                     ? QStringList{"present:messageToast(" + localized("setting_instagram_unavailable") + ")"}
                     : QStringList{});
    }

    // The banner's app has no page a desktop opens: whatever programs there are, it says so.
    void theBannerSaysItsPageCannotBeOpened()
    {
        DesktopAssociations desktop;
        desktop.addProgram("https");
        UrlReceiver web;
        QDesktopServices::setUrlHandler("https", &web, "open");
        HomeBusLog bus(m_control);
        m_viewModel->openStorePage();
        QDesktopServices::unsetUrlHandler("https");
        QVERIFY(web.received.isEmpty());
        QCOMPARE(bus.take(), QStringList{"present:messageToast(" + localized("setting_banner_unavailable") + ")"});
    }

private:
    TemporaryHome m_home;
    ZorimControl m_control;
    std::unique_ptr<ZorimUserDefaultState> m_mirror;
    std::unique_ptr<RecordingCoreData> m_coreData;
    std::unique_ptr<SettingViewModel> m_viewModel;
    QStringList m_mirrored;
};

QTEST_MAIN(SettingViewModelTests)
#include "SettingViewModelTests.moc"
