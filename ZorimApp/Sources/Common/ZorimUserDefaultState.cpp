/*
 * Applies changes of the user's settings: it stores each value, updates the copy held in a member
 * where there is one, and emits the matching signal. The overload that takes a QVariant checks the
 * payload's type and passes a fitting change on to the one that takes a Type, which does the work.
 * Plain flags go through a table of bindings; the brief time, the review popup and the counters
 * are handled one by one in a switch.
 */
#include "ZorimUserDefaultState.h"

#include "LocalTimeZone.h"
#include "ZRLog.h"
#include "ZorimUserDefaults.h"

using Setting = ZorimUserDefaults::Setting;
using AppReview = ZorimUserDefaults::AppReview;

// Each copy starts from the stored setting, so it is right before the first change arrives.
ZorimUserDefaultState::ZorimUserDefaultState(QObject* parent)
    : QObject(parent)
    , m_startWithMonday(Setting::needsStartWithMonday().wrappedValue())
    , m_reorderCompleteTodo(Setting::needsReorderCompleteTodoToLast().wrappedValue())
    , m_fillRedLastTodo(Setting::needsFillRedColorLastTodo().wrappedValue())
    , m_pinSomedayTodo(Setting::needsPinSomedayTodoToTopSide().wrappedValue())
    , m_useICloud(Setting::needsUseICloudSync().wrappedValue())
    , m_showBanner(Setting::needsShowBanner().wrappedValue())
    , m_needsShowCountBadge(Setting::needsShowCountBadge().wrappedValue())
    , m_needsBriefAlarm(Setting::needsBriefAlarm().wrappedValue())
    , m_briefDate(Setting::briefDate().wrappedValue())
{
}

// Where each flag is stored, mirrored and announced.
struct ZorimUserDefaultState::FlagBinding
{
    Kind kind;
    // A pointer to the accessor, not to the setting, so that building the table does not touch the
    // settings themselves.
    ZorimUserDefault<bool>& (*setting)();
    bool ZorimUserDefaultState::*mirror;
    void (ZorimUserDefaultState::*changed)(bool);
};

// Returns null for a kind that is not a mirrored flag. A new flag needs a row here; without one
// its change falls through to the default of the switch and has no effect. The table is static, so
// the returned pointer stays valid.
const ZorimUserDefaultState::FlagBinding* ZorimUserDefaultState::flagBinding(Kind kind)
{
    using State = ZorimUserDefaultState;
    static const FlagBinding bindings[] = {
        {Kind::startWithMonday, &Setting::needsStartWithMonday, &State::m_startWithMonday,
         &State::startWithMondayChanged},
        {Kind::reorderCompleteTodo, &Setting::needsReorderCompleteTodoToLast, &State::m_reorderCompleteTodo,
         &State::reorderCompleteTodoChanged},
        {Kind::fillRedLastTodo, &Setting::needsFillRedColorLastTodo, &State::m_fillRedLastTodo,
         &State::fillRedLastTodoChanged},
        {Kind::pinSomeday, &Setting::needsPinSomedayTodoToTopSide, &State::m_pinSomedayTodo,
         &State::pinSomedayTodoChanged},
        {Kind::useICloud, &Setting::needsUseICloudSync, &State::m_useICloud, &State::useICloudChanged},
        {Kind::showBanner, &Setting::needsShowBanner, &State::m_showBanner, &State::showBannerChanged},
        {Kind::showCountBadge, &Setting::needsShowCountBadge, &State::m_needsShowCountBadge,
         &State::needsShowCountBadgeChanged},
        {Kind::briefAlarm, &Setting::needsBriefAlarm, &State::m_needsBriefAlarm, &State::needsBriefAlarmChanged},
    };
    for (const FlagBinding& binding : bindings)
        if (binding.kind == kind)
            return &binding;
    return nullptr;
}

void ZorimUserDefaultState::changeUserDefaults(const Type& change)
{
    if (const FlagBinding* binding = flagBinding(change.kind())) {
        // Stored first, so a receiver that reads the table sees the new value.
        const bool value = change.payload().toBool();
        binding->setting().setWrappedValue(value);
        // The copy is also set before the signal, so receivers find the setting and the member in
        // agreement. There is no comparison with the old value: setting a flag to what it already
        // is still emits.
        this->*binding->mirror = value;
        emit(this->*binding->changed)(value);
        return;
    }
    switch (change.kind()) {
    case Kind::briefDate: {
        // Kept with the offset of the zone it was chosen in: the brief stays at that hour and
        // minute on the clock when the zone changes.
        const QDateTime time = Platform::LocalTimeZone::of(change.payload().toDateTime());
        // The setting, the member and the signal all carry the converted time, not the payload's
        // own.
        Setting::briefDate().setWrappedValue(time);
        m_briefDate = time;
        emit briefDateChanged(m_briefDate);
        break;
    }
    case Kind::needsShowReviewPopup:
        // This value has no copy in a member; it is stored and announced only.
        AppReview::needsShowReviewPopup().setWrappedValue(change.payload().toBool());
        emit needsShowAppReviewPopup(change.payload().toBool());
        break;
    case Kind::increaseTodoCount:
        // The counters ignore the payload and emit nothing.
        AppReview::createdTodoCount().modify([](qint64& count) { count += 1; });
        break;
    case Kind::increaseCompleteCount:
        AppReview::createdCompletedTodoCount().modify([](qint64& count) { count += 1; });
        break;
    case Kind::decreaseCompleteCount:
        AppReview::createdCompletedTodoCount().modify([](qint64& count) { count -= 1; });
        break;
    // The mirrored flags have already returned above, so they do not reach this point.
    default:
        break;
    }
}

// Compares the exact type because QVariant converts freely: toBool() on the text "no" is true, so
// a wrong payload would otherwise be stored as a setting. A refused change is logged and leaves
// the settings and members untouched.
void ZorimUserDefaultState::changeUserDefaults(Kind kind, const QVariant& payload)
{
    bool fits = false;
    switch (kind) {
    case Kind::briefDate:
        // A variant of the right type can still hold an invalid date, so that is checked too.
        fits = payload.metaType() == QMetaType::fromType<QDateTime>() && payload.toDateTime().isValid();
        break;
    case Kind::increaseTodoCount:
    case Kind::increaseCompleteCount:
    case Kind::decreaseCompleteCount:
        fits = true;
        break;
    default:
        // Covers the flags and the review popup. An integer 1 is refused; only a real bool fits.
        fits = payload.metaType() == QMetaType::fromType<bool>();
    }
    if (fits) {
        changeUserDefaults(Type(kind, payload));
        return;
    }
    ZRLog::e(QStringLiteral("refused settings change with a payload of the wrong type"), Logger::default_(),
             QStringLiteral("ZorimUserDefaultState"));
}
