#include "Common/ContentLanguage.h"
#include "Data/SomedayTodoProvider.h"
#include "Data/TodayTodoProvider.h"
#include "PhoneScreen.h"
#include "Data/SharedProviders.h"
#include "State/ZorimState.h"
#include "TemporaryHome.h"
#include "ZorimCoreData.h"
#include "ZorimUserDefaults.h"

#include <QCoroTask>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// Searched through the items as drawn: pages and slot contents are not QObject children.
QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// A tap in the middle of the item, where the window shows it.
void tap(QQuickItem* item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, {}, centre.toPoint());
}

} // namespace

// Renders the settings screen, its pages and the popups and notice of its corner over a
// phone-sized window into SETTING_SHOTS_DIR, in both languages, and checks a few points.
class SettingScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral(ZORIM_QML_DIR));
        ZorimUserDefaults::Setting::needsBriefAlarm().setWrappedValue(true);
        // One switch off, to show both looks.
        ZorimUserDefaults::Setting::needsShowCountBadge().setWrappedValue(false);
        ZorimUserDefaults::Setting::briefDate().setWrappedValue(QDateTime(QDate(2026, 3, 5), QTime(8, 30)));
        m_state = std::make_unique<ZorimState>(nullptr);
        m_coreData.load({});
        TodayTodoProvider::shared().configure(m_coreData.backgroundContext(), nullptr);
        SomedayTodoProvider::shared().configure(m_coreData.backgroundContext(), nullptr);
    }

    void cleanupTestCase() { releaseSharedProviders(); }

    void cleanup() { PreferredLanguages::override(std::nullopt); }

    void setting_data() { languages(); }

    // The screen with the brief on, then its backup page, the save dialog, and the FAQ page.
    void setting()
    {
        QFETCH(QString, language);
        PreferredLanguages::override(QStringList{language});
        auto setting = make("SettingView { width: 390; height: 844 }");
        QVERIFY(setting);
        PhoneScreen screen(setting.get());
        QVERIFY(screen.isExposed());
        // The brief time box's grey.
        const auto* box = findItem(setting.get(), "briefTimeBox");
        const auto boxShown = [box](const QImage& image) {
            const QPoint inBox = box->mapToScene(QPointF(4, box->height() / 2)).toPoint();
            return PhoneScreen::isNear(image.pixelColor(inBox), QColor(246, 248, 250), 8);
        };
        QVERIFY(boxShown(screen.shootWhen(QStringLiteral(SETTING_SHOTS_DIR), "setting_" + language, boxShown)));

        auto* list = findItem(setting.get(), "settingList");
        list->setProperty("contentY",
                          list->property("contentHeight").toReal() - list->height()
                              + list->property("bottomMargin").toReal());
        QTest::qWait(100);
        tap(findItem(setting.get(), "backupRow"));
        QTest::qWait(800); // the page slides in: a tap on its button needs it at rest
        QVERIFY(findItem(setting.get(), "backupView"));
        // The button's grey fill, once the page has slid in.
        const auto* button = findItem(setting.get(), "backupButton");
        const auto buttonShown = [button](const QImage& image) {
            const QPoint inButton = button->mapToScene(QPointF(8, button->height() / 2)).toPoint();
            return PhoneScreen::isNear(image.pixelColor(inButton), QColor(246, 248, 250), 8);
        };
        QVERIFY(buttonShown(screen.shootWhen(QStringLiteral(SETTING_SHOTS_DIR), "backup_" + language, buttonShown)));

        tap(findItem(setting.get(), "backupButton"));
        // The dialog is drawn in a window of its own, its name field within it.
        auto* saveWindow = setting->findChild<QQuickWindow*>(QStringLiteral("saveWindow"));
        QVERIFY(saveWindow);
        QTRY_VERIFY(saveWindow->isVisible());
        const QQuickItem* name = nullptr;
        QTRY_VERIFY((name = findItem(saveWindow->contentItem(), "fileNameTextField")) && name->width() > 0);
        const QRectF field = name->mapRectToScene(QRectF(0, 0, name->width(), name->height()));
        QVERIFY(QRectF(0, 0, saveWindow->width(), saveWindow->height()).contains(field));

        auto faq = make("SettingView { width: 390; height: 844 }");
        PhoneScreen faqScreen(faq.get());
        QVERIFY(faqScreen.isExposed());
        QMetaObject::invokeMethod(faq->property("viewModel").value<QObject*>(), "showFaq");
        QTest::qWait(800);
        faqScreen.shoot(QStringLiteral(SETTING_SHOTS_DIR), "faq_" + language);
        QVERIFY(findItem(faq.get(), "faqPage"));
    }

    void popups_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("popup");
        for (const char* language : {"en", "ko"}) {
            QTest::addRow("review_%s", language) << language << "Popup; builder: Component { AppReviewPopupView {} }";
            QTest::addRow("badreview_%s", language) << language << "Popup; builder: Component { AppBadReviewPopup {} }";
            QTest::addRow("legacy_%s", language)
                << language << "BottomSheet; builder: Component { LegacyContentView {} }";
        }
    }

    // Each as the home screen shows it, over its dimmed backdrop.
    void popups()
    {
        QFETCH(QString, language);
        QFETCH(QString, popup);
        PreferredLanguages::override(QStringList{language});
        auto shown = make("Item { width: 390; height: 844\n PresentModifier { anchors.fill: parent; isShowing: true;"
                          " presentType: PresentModifier.PresentType."
                          + popup + " } }");
        QVERIFY(shown);
        PhoneScreen screen(shown.get());
        QVERIFY(screen.isExposed());
        // The dark confirm button, or the notice's blue one, on the white card.
        auto* confirm = findItem(shown.get(), popup.contains("Legacy") ? "emailButton" : "confirmButton");
        QVERIFY(confirm);
        const QColor expected = popup.contains("Legacy") ? QColor(41, 85, 230) : QColor(34, 34, 34);
        const auto buttonShown = [confirm, expected](const QImage& image) {
            return PhoneScreen::isNear(image.pixelColor(confirm->mapToScene(QPointF(6, 6)).toPoint()), expected, 8);
        };
        QVERIFY(buttonShown(screen.shootWhen(QStringLiteral(SETTING_SHOTS_DIR),
                                             QString::fromLatin1(QTest::currentDataTag()), buttonShown)));
    }

private:
    void languages()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("ko") << QStringLiteral("ko");
    }

    std::unique_ptr<QQuickItem> make(const QString& qml)
    {
        QQmlComponent component(&m_engine);
        component.setData(("import QtQuick\nimport ZorimApp\n" + qml).toUtf8(), QUrl());
        std::unique_ptr<QObject> object(
            component.createWithInitialProperties({{"zorimState", QVariant::fromValue<QObject*>(m_state.get())},
                                                   {"coreData", QVariant::fromValue<QObject*>(&m_coreData)}}));
        if (!object)
            qWarning() << component.errorString();
        return std::unique_ptr<QQuickItem>(qobject_cast<QQuickItem*>(object.release()));
    }

    TemporaryHome m_home;
    QQmlEngine m_engine;
    ZorimCoreData m_coreData;
    // Made once the stored settings are in place: the mirror reads them when it is made.
    std::unique_ptr<ZorimState> m_state;
};

QTEST_MAIN(SettingScreenshots)
#include "SettingScreenshots.moc"
