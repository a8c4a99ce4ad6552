#include "ZorimUserDefaultState.h"

#include "ZRLog.h"
#include "ZorimUserDefaults.h"

using Setting = ZorimUserDefaults::Setting;
using AppReview = ZorimUserDefaults::AppReview;

ZorimUserDefaultState::ZorimUserDefaultState(QObject* parent)
    : QObject(parent)
    , m_startWithMonday(Setting::needsStartWithMonday().wrappedValue())
    , m_reorderCompleteTodo(Setting::needsReorderCompleteTodoToLast().wrappedValue())
    , m_fillRedLastTodo(Setting::needsFillRedColorLastTodo().wrappedValue())
    , m_pinSomedayTodo(Setting::needsPinSomedayTodoToTopSide().wrappedValue())
    , m_useICloud(Setting::needsUseICloudSync().wrappedValue())
    , m_showBanner(Setting::needsShowBanner().wrappedValue())
    , m_needsShowCountBadge(Setting::needsShowCountBadge().wrappedValue())
    , m_needsBreifAlarm(Setting::needsBriefAlarm().wrappedValue())
    , m_breifDate(Setting::breifDate().wrappedValue())
{
}

namespace {

// Stores the flag, then keeps and announces it, in that order.
void changeFlag(ZorimUserDefault<bool>& setting, bool value, bool& mirror,
                ZorimUserDefaultState* state, void (ZorimUserDefaultState::*changed)(bool))
{
    setting.setWrappedValue(value);
    mirror = value;
    emit(state->*changed)(value);
}

} // namespace

void ZorimUserDefaultState::changeUserDeaults(const Type& change)
{
    const bool flag = change.payload().toBool();
    switch (change.kind()) {
    case Kind::startWithMonday:
        changeFlag(Setting::needsStartWithMonday(), flag, m_startWithMonday, this,
                   &ZorimUserDefaultState::startWithMondayChanged);
        break;
    case Kind::reorderCompleteTodo:
        changeFlag(Setting::needsReorderCompleteTodoToLast(), flag, m_reorderCompleteTodo, this,
                   &ZorimUserDefaultState::reorderCompleteTodoChanged);
        break;
    case Kind::fillRedLastTodo:
        changeFlag(Setting::needsFillRedColorLastTodo(), flag, m_fillRedLastTodo, this,
                   &ZorimUserDefaultState::fillRedLastTodoChanged);
        break;
    case Kind::pinSomeday:
        changeFlag(Setting::needsPinSomedayTodoToTopSide(), flag, m_pinSomedayTodo, this,
                   &ZorimUserDefaultState::pinSomedayTodoChanged);
        break;
    case Kind::useICloud:
        changeFlag(Setting::needsUseICloudSync(), flag, m_useICloud, this, &ZorimUserDefaultState::useICloudChanged);
        break;
    case Kind::showBanner:
        changeFlag(Setting::needsShowBanner(), flag, m_showBanner, this, &ZorimUserDefaultState::showBannerChanged);
        break;
    case Kind::showCountBadge:
        changeFlag(Setting::needsShowCountBadge(), flag, m_needsShowCountBadge, this,
                   &ZorimUserDefaultState::needsShowCountBadgeChanged);
        break;
    case Kind::breifAlarm:
        changeFlag(Setting::needsBriefAlarm(), flag, m_needsBreifAlarm, this,
                   &ZorimUserDefaultState::needsBreifAlarmChanged);
        break;
    case Kind::breifDate:
        Setting::breifDate().setWrappedValue(change.payload().toDateTime());
        m_breifDate = change.payload().toDateTime();
        emit breifDateChanged(m_breifDate);
        break;
    case Kind::needsShowReviewPopup:
        AppReview::needsShowReviewPopup().setWrappedValue(flag);
        emit needsShowAppReviewPopup(flag);
        break;
    case Kind::increaseTodoCount:
        AppReview::createdTodoCount().modify([](qint64& count) { count += 1; });
        break;
    case Kind::increaseCompleteCount:
        AppReview::createdCompltedTodoCount().modify([](qint64& count) { count += 1; });
        break;
    case Kind::decreaseCompleteCount:
        AppReview::createdCompltedTodoCount().modify([](qint64& count) { count -= 1; });
        break;
    }
}

void ZorimUserDefaultState::changeUserDeaults(Kind kind, const QVariant& payload)
{
    bool fits = false;
    switch (kind) {
    case Kind::breifDate:
        fits = payload.metaType() == QMetaType::fromType<QDateTime>() && payload.toDateTime().isValid();
        break;
    case Kind::increaseTodoCount:
    case Kind::increaseCompleteCount:
    case Kind::decreaseCompleteCount:
        fits = true;
        break;
    default:
        fits = payload.metaType() == QMetaType::fromType<bool>();
    }
    if (fits) {
        changeUserDeaults(Type(kind, payload));
        return;
    }
    ZRLog::e(QStringLiteral("refused settings change with a payload of the wrong type"), Logger::default_(),
             QStringLiteral("ZorimUserDefaultState"));
}
