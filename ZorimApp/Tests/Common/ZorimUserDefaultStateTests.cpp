#include "Common/ZorimUserDefaultState.h"
#include "TemporaryHome.h"
#include "ZorimUserDefaults.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>

using Kind = ZorimUserDefaultState::Kind;
using Type = ZorimUserDefaultState::Type;
using Setting = ZorimUserDefaults::Setting;
using AppReview = ZorimUserDefaults::AppReview;

namespace {

// Counts every signal the mirror sends.
int countSignals(ZorimUserDefaultState& state, const std::function<void()>& action)
{
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    const QMetaObject* meta = state.metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            spies.push_back(std::make_unique<QSignalSpy>(&state, meta->method(i)));
    action();
    int count = 0;
    for (const auto& spy : spies)
        count += spy->count();
    return count;
}

} // namespace

class ZorimUserDefaultStateTests : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup() { m_home.reset(); }

    void seededFromTheTable()
    {
        Setting::needsPinSomedayTodoToTopSide().setWrappedValue(false);
        Setting::needsBriefAlarm().setWrappedValue(true);
        const QDateTime brief(QDate(2024, 1, 1), QTime(8, 30));
        Setting::briefDate().setWrappedValue(brief);
        ZorimUserDefaultState state;
        QCOMPARE(state.pinSomedayTodo(), false);
        QCOMPARE(state.needsBriefAlarm(), true);
        QCOMPARE(state.startWithMonday(), true);
        QCOMPARE(state.briefDate(), brief);

        // Later writes by another path do not reach the mirror.
        Setting::needsPinSomedayTodoToTopSide().setWrappedValue(true);
        QCOMPARE(state.pinSomedayTodo(), false);
    }

    void flagsAreStoredThenPublishedEveryTime_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<ZorimUserDefault<bool>*>("setting");
        QTest::newRow("startWithMonday") << Kind::startWithMonday << QByteArray("startWithMonday")
                                         << &Setting::needsStartWithMonday();
        QTest::newRow("reorderCompleteTodo") << Kind::reorderCompleteTodo << QByteArray("reorderCompleteTodo")
                                             << &Setting::needsReorderCompleteTodoToLast();
        QTest::newRow("fillRedLastTodo") << Kind::fillRedLastTodo << QByteArray("fillRedLastTodo")
                                         << &Setting::needsFillRedColorLastTodo();
        QTest::newRow("pinSomeday") << Kind::pinSomeday << QByteArray("pinSomedayTodo")
                                    << &Setting::needsPinSomedayTodoToTopSide();
        QTest::newRow("useICloud") << Kind::useICloud << QByteArray("useICloud") << &Setting::needsUseICloudSync();
        QTest::newRow("showBanner") << Kind::showBanner << QByteArray("showBanner") << &Setting::needsShowBanner();
        QTest::newRow("showCountBadge") << Kind::showCountBadge << QByteArray("needsShowCountBadge")
                                        << &Setting::needsShowCountBadge();
        QTest::newRow("briefAlarm") << Kind::briefAlarm << QByteArray("needsBriefAlarm") << &Setting::needsBriefAlarm();
    }
    void flagsAreStoredThenPublishedEveryTime()
    {
        QFETCH(Kind, kind);
        QFETCH(QByteArray, property);
        QFETCH(ZorimUserDefault<bool>*, setting);
        ZorimUserDefaultState state;
        const QMetaProperty metaProperty = state.metaObject()->property(state.metaObject()->indexOfProperty(property));
        QSignalSpy spy(&state, metaProperty.notifySignal());

        const bool value = !setting->wrappedValue();
        state.changeUserDefaults(kind, value);
        state.changeUserDefaults(kind, value);

        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toBool(), value);
        QCOMPARE(spy.at(1).at(0).toBool(), value);
        QCOMPARE(metaProperty.read(&state).toBool(), value);
        QCOMPARE(setting->wrappedValue(), value);
    }

    void theTableIsWrittenBeforeTheValueIsSent()
    {
        ZorimUserDefaultState state;
        QList<bool> storedWhenSent;
        connect(&state, &ZorimUserDefaultState::pinSomedayTodoChanged, this,
                [&] { storedWhenSent.append(Setting::needsPinSomedayTodoToTopSide().wrappedValue()); });
        state.changeUserDefaults(Type::pinSomeday(false));
        state.changeUserDefaults(Type::pinSomeday(true));
        QCOMPARE(storedWhenSent, QList<bool>({false, true}));
        QCOMPARE(state.pinSomedayTodo(), true);
    }

    void briefDate()
    {
        ZorimUserDefaultState state;
        QSignalSpy spy(&state, &ZorimUserDefaultState::briefDateChanged);
        const QDateTime brief(QDate(2024, 3, 9), QTime(21, 5));
        state.changeUserDefaults(Type::briefDate(brief));
        state.changeUserDefaults(Type::briefDate(brief));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(state.briefDate(), brief);
        QCOMPARE(Setting::briefDate().wrappedValue(), brief);
    }

    void reviewPopupRequestIsAnEvent()
    {
        ZorimUserDefaultState state;
        AppReview::needsShowReviewPopup().setWrappedValue(true);
        state.changeUserDefaults(Type::needsShowReviewPopup(true));

        // A subscriber that comes later does not receive the earlier request.
        QSignalSpy spy(&state, &ZorimUserDefaultState::needsShowAppReviewPopup);
        QCOMPARE(spy.count(), 0);
        state.changeUserDefaults(Kind::needsShowReviewPopup, false);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toBool(), false);
        QCOMPARE(AppReview::needsShowReviewPopup().wrappedValue(), false);
    }

    void countersAreOnlyStored()
    {
        ZorimUserDefaultState state;
        const int sent = countSignals(state, [&] {
            state.changeUserDefaults(Type::increaseTodoCount());
            state.changeUserDefaults(Type::increaseTodoCount());
            state.changeUserDefaults(Type::increaseCompleteCount());
            state.changeUserDefaults(Kind::increaseTodoCount);
        });
        QCOMPARE(sent, 0);
        QCOMPARE(AppReview::createdTodoCount().wrappedValue(), 3);
        QCOMPARE(AppReview::createdCompletedTodoCount().wrappedValue(), 1);
    }

    void decreaseOnAnUnsetCounterGoesBelowZero()
    {
        ZorimUserDefaultState state;
        state.changeUserDefaults(Type::decreaseCompleteCount());
        QCOMPARE(AppReview::createdCompletedTodoCount().wrappedValue(), -1);
    }

    void requestsWithPayloadsOfTheWrongTypeAreRefused()
    {
        ZorimUserDefaultState state;
        const bool before = state.startWithMonday();
        const int sent = countSignals(state, [&] {
            state.changeUserDefaults(Kind::startWithMonday, QStringLiteral("false"));
            state.changeUserDefaults(Kind::briefDate, true);
            state.changeUserDefaults(Kind::briefDate, QDateTime());
        });
        QCOMPARE(sent, 0);
        QCOMPARE(state.startWithMonday(), before);
        QCOMPARE(Setting::needsStartWithMonday().wrappedValue(), before);
    }

    void thresholds()
    {
        QCOMPARE(ZorimUserDefaultState::Constant::maxCreatedTodoCount, 10);
        QCOMPARE(ZorimUserDefaultState::Constant::maxCompletedTodoCount, 3);
    }

private:
    std::unique_ptr<TemporaryHome> m_home;
};

QTEST_GUILESS_MAIN(ZorimUserDefaultStateTests)
#include "ZorimUserDefaultStateTests.moc"
