#include "TodoStoreFixture.h"

#include "Common/Clock.h"
#include "Common/Colors.h"
#include "Common/ContentLanguage.h"
#include "Data/TodayTodoProvider.h"
#include "Screens/Timeline/TimelineViewModel.h"
#include "State/ZorimControl.h"
#include "PhoneScreen.h"
#include "TemporaryHome.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

namespace {

QDateTime at(int year, int month, int day, int hour = 9)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0));
}

QQuickItem* named(QQuickItem* item, const QString& name)
{
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = named(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

// Renders the timeline page on Tuesday 30 December 2025, in English and Korean, into
// TIMELINE_SHOTS_DIR: to-dos from the 29th into January with the go-to-today capsule shown,
// and the empty state. Checks the capsule's place and colour and the month band's counts.
class TimelineScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral(ZORIM_QML_DIR));
        Clock::pin(at(2025, 12, 30, 10));
    }

    void cleanupTestCase()
    {
        TodayTodoProvider::shared().configure(nullptr, nullptr);
        Clock::unpin();
    }

    void timeline_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("empty");
        QTest::newRow("timeline_year_end_en") << QStringLiteral("en") << false;
        QTest::newRow("timeline_year_end_ko") << QStringLiteral("ko") << false;
        QTest::newRow("timeline_empty_en") << QStringLiteral("en") << true;
        QTest::newRow("timeline_empty_ko") << QStringLiteral("ko") << true;
    }

    void timeline()
    {
        QFETCH(QString, language);
        QFETCH(bool, empty);
        PreferredLanguages::override(QStringList{language});
        QTemporaryDir folder;
        TodoStoreFixture store(folder.path());
        if (!empty) {
            const struct
            {
                const char* text;
                QDateTime date;
                bool completed;
            } todos[] = {{"Buy a planner", at(2025, 12, 29), true},          {"Year in review", at(2025, 12, 30), true},
                         {"Clean the desk", at(2025, 12, 30), false},        {"Call grandma", at(2025, 12, 30), false},
                         {"New Year's Eve dinner", at(2025, 12, 31), false}, {"Morning run", at(2026, 1, 1), false},
                         {"Return library books", at(2026, 1, 2), false},    {"Dentist", at(2026, 1, 5), false}};
            QHash<QDate, qint64> indexes;
            for (const auto& todo : todos) {
                store.insert(QStringLiteral("TodayTodo"),
                             {{"id", QUuid::createUuid()},
                              {"todo", QString::fromUtf8(todo.text)},
                              {"index", indexes[todo.date.date()]++},
                              {"date", todo.date},
                              {"completed", todo.completed}});
            }
        }
        TodayTodoProvider::shared().configure(store.newContext(), nullptr);

        QQmlComponent component(&m_engine);
        component.setData("import ZorimApp\nTimelineView { width: 390; height: 844 }", QUrl());
        QScopedPointer<QObject> object(component.createWithInitialProperties(
            {{"control", QVariant::fromValue<QObject*>(&m_control)}, {"date", at(2025, 12, 30)}}));
        QVERIFY2(object, qPrintable(component.errorString()));
        auto* page = qobject_cast<QQuickItem*>(object.get());
        auto* viewModel = object->property("viewModel").value<TimelineViewModel*>();

        PhoneScreen screen(page);
        QVERIFY(screen.isExposed());
        QTRY_VERIFY(viewModel->isLoaded());
        QQuickItem* capsule = named(page, QStringLiteral("goToTodayCapsule"));
        if (!empty) {
            QCOMPARE(viewModel->doneCount(), 2);
            QCOMPARE(viewModel->totalCount(), 5);
            viewModel->showTodayButton(true);
        }
        // Past the first scroll and the capsule's slide.
        QTest::qWait(1500);

        const QImage image =
            screen.shoot(QStringLiteral(TIMELINE_SHOTS_DIR), QString::fromLatin1(QTest::currentDataTag()));
        QCOMPARE(capsule->isVisible(), !empty);
        if (!empty) {
            const QRectF shown = capsule->mapRectToScene(QRectF(0, 0, capsule->width(), capsule->height()));
            QVERIFY(shown.right() < page->width() && shown.left() > page->width() / 2);
            QVERIFY(PhoneScreen::isNear(image.pixelColor(QPoint(int(shown.left()) + 8, int(shown.center().y()))),
                                        Colors::gray900(), 8));
        }
        PreferredLanguages::override(std::nullopt);
    }

private:
    TemporaryHome m_home;
    QQmlEngine m_engine;
    ZorimControl m_control;
};

QTEST_MAIN(TimelineScreenshots)
#include "TimelineScreenshots.moc"
