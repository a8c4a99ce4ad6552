#pragma once

#include "ZorimFoundationExport.h"
#include "ZorimUserDefault.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The shared settings of the app group: every setting is a static accessor whose
// storage is created once per process on first use.
class ZORIM_FOUNDATION_EXPORT ZorimUserDefaults
{
public:
    ZorimUserDefaults() = delete;

    // Suite name of every setting in this table.
    static const QString& appGroupIdentifier();

    class ZORIM_FOUNDATION_EXPORT Setting
    {
    public:
        enum class Key {
            shouldStartWithMonday,
            shouldReorderCompleteTodoToLast,
            shouldFillRedColorLastTodo,
            shouldPinSomedayTodoToTopSide,
            shouldUseICloudSync,
            shouldShowBanner,
            shouldShowCountBadge,
            shouldBriefAlarm,
            briefTime,
        };
        static QString rawValue(Key key);
        static std::optional<Key> fromRawValue(const QString& rawValue);

        static ZorimUserDefault<bool>& needsStartWithMonday();
        static ZorimUserDefault<bool>& needsReorderCompleteTodoToLast();
        static ZorimUserDefault<bool>& needsFillRedColorLastTodo();
        static ZorimUserDefault<bool>& needsPinSomedayTodoToTopSide();
        static ZorimUserDefault<bool>& needsUseICloudSync();
        static ZorimUserDefault<bool>& needsShowBanner();
        static ZorimUserDefault<bool>& needsShowCountBadge();
        static ZorimUserDefault<bool>& needsBriefAlarm();
        // Default: the moment of first use in the process; only hour and minute count.
        static ZorimUserDefault<QDateTime>& briefDate();
    };

    class ZORIM_FOUNDATION_EXPORT AppReview
    {
    public:
        enum class Key {
            todoCount,
            completeCount,
            shouldShowAppReviewPopup,
        };
        static QString rawValue(Key key);
        static std::optional<Key> fromRawValue(const QString& rawValue);

        static ZorimUserDefault<qint64>& createdTodoCount();
        static ZorimUserDefault<qint64>& createdCompletedTodoCount();
        static ZorimUserDefault<bool>& needsShowReviewPopup();
    };

    class ZORIM_FOUNDATION_EXPORT Guide
    {
    public:
        enum class Key {
            shouldShowSetting,
        };
        static QString rawValue(Key key);
        static std::optional<Key> fromRawValue(const QString& rawValue);

        static ZorimUserDefault<bool>& isShowSettingGuide();
    };

    // The settings framework's fixed identifier; the app's bundle identifier is the
    // same, so the store reads the cloud-sync choice from the suite written here.
    static const QString& serviceIdentifier();
};
