/*
 * Ties each setting to its stored key, value type and default, with one suite for them all. An
 * enum key becomes stored text by its position in a name table; the macro-made accessor passes
 * that text, the suite name and the default to a ZorimUserDefault built on its first call. Later
 * calls return the same object by reference. The same tables serve the reverse search, from stored
 * text to enum key.
 */
#include "ZorimUserDefaults.h"

#include <array>

namespace {

// The enumerator's number is the array index, so a table must list its names in the order of its
// enum; otherwise one setting would use another's key. at() throws std::out_of_range for a key
// past the end.
template<typename Key, std::size_t N>
QString rawValueOf(Key key, const std::array<const char*, N>& names)
{
    return QString::fromLatin1(names.at(static_cast<std::size_t>(key)));
}

// Exact, case-sensitive search. In the settings table "breifTime" matches at index 8 and gives
// Key::briefTime, while unknown or empty text gives nullopt.
template<typename Key, std::size_t N>
std::optional<Key> keyOf(const QString& rawValue, const std::array<const char*, N>& names)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (rawValue == QLatin1String(names[i]))
            return static_cast<Key>(i);
    }
    return std::nullopt;
}

// In the order of Setting::Key. Changing a string here leaves values saved under the old one
// unread.
constexpr std::array<const char*, 9> settingKeys{
    "shouldStartWithMonday",
    "shouldReorderCompleteTodoToLast",
    "shouldFillRedColorLastTodo",
    "shouldPinSomedayTodoToTopSide",
    "shouldUseICloudSync",
    "shouldShowBanner",
    "shouldShowCountBadge",
    "shouldBriefAlarm",
    "breifTime", // spelt as stored files hold it
};
// "complteCount" is spelt as stored files hold it.
constexpr std::array<const char*, 3> appReviewKeys{"todoCount", "complteCount", "shouldShowAppReviewPopup"};
constexpr std::array<const char*, 1> guideKeys{"shouldShowSetting"};

// Table cannot be deduced from the arguments, so the macro names it; it selects the rawValue, and
// so the name table, that turns key into text.
template<typename T, typename Table, typename Key>
ZorimUserDefault<T> make(Key key, T defaultValue)
{
    return ZorimUserDefault<T>(ZorimUserDefaults::appGroupIdentifier(), Table::rawValue(key), std::move(defaultValue));
}

} // namespace

const QString& ZorimUserDefaults::serviceIdentifier()
{
    static const QString identifier = QStringLiteral(ZORIM_APP_ID);
    return identifier;
}

const QString& ZorimUserDefaults::appGroupIdentifier()
{
    // The call initialises the other static first, so the order holds even if a static initialiser
    // elsewhere asks for the suite.
    static const QString identifier = QStringLiteral("group.") + serviceIdentifier();
    return identifier;
}

QString ZorimUserDefaults::Setting::rawValue(Key key)
{
    return rawValueOf(key, settingKeys);
}
std::optional<ZorimUserDefaults::Setting::Key> ZorimUserDefaults::Setting::fromRawValue(const QString& rawValue)
{
    return keyOf<Key>(rawValue, settingKeys);
}

QString ZorimUserDefaults::AppReview::rawValue(Key key)
{
    return rawValueOf(key, appReviewKeys);
}
std::optional<ZorimUserDefaults::AppReview::Key> ZorimUserDefaults::AppReview::fromRawValue(const QString& rawValue)
{
    return keyOf<Key>(rawValue, appReviewKeys);
}

QString ZorimUserDefaults::Guide::rawValue(Key key)
{
    return rawValueOf(key, guideKeys);
}
std::optional<ZorimUserDefaults::Guide::Key> ZorimUserDefaults::Guide::fromRawValue(const QString& rawValue)
{
    return keyOf<Key>(rawValue, guideKeys);
}

// Function-local statics: created once, thread-safely, on first use.
#define ZORIM_SETTING(Table, Type, name, key, defaultValue)                                                            \
    ZorimUserDefault<Type>& ZorimUserDefaults::Table::name()                                                           \
    {                                                                                                                  \
        static ZorimUserDefault<Type> storage = make<Type, Table>(Table::Key::key, defaultValue);                      \
        return storage;                                                                                                \
    }

// The third argument names the accessor, the fourth the enumerator whose text is the stored key:
// briefDate uses Key::briefTime and so "breifTime". The default is evaluated on the accessor's
// first call only, so currentDateTime() is taken once.
ZORIM_SETTING(Setting, bool, needsStartWithMonday, shouldStartWithMonday, true)
ZORIM_SETTING(Setting, bool, needsReorderCompleteTodoToLast, shouldReorderCompleteTodoToLast, true)
ZORIM_SETTING(Setting, bool, needsFillRedColorLastTodo, shouldFillRedColorLastTodo, true)
ZORIM_SETTING(Setting, bool, needsPinSomedayTodoToTopSide, shouldPinSomedayTodoToTopSide, true)
ZORIM_SETTING(Setting, bool, needsUseICloudSync, shouldUseICloudSync, true)
ZORIM_SETTING(Setting, bool, needsShowBanner, shouldShowBanner, true)
ZORIM_SETTING(Setting, bool, needsShowCountBadge, shouldShowCountBadge, true)
ZORIM_SETTING(Setting, bool, needsBriefAlarm, shouldBriefAlarm, false)
ZORIM_SETTING(Setting, QDateTime, briefDate, briefTime, QDateTime::currentDateTime())
ZORIM_SETTING(AppReview, qint64, createdTodoCount, todoCount, qint64(0))
ZORIM_SETTING(AppReview, qint64, createdCompletedTodoCount, completeCount, qint64(0))
ZORIM_SETTING(AppReview, bool, needsShowReviewPopup, shouldShowAppReviewPopup, false)
ZORIM_SETTING(Guide, bool, isShowSettingGuide, shouldShowSetting, true)

#undef ZORIM_SETTING
