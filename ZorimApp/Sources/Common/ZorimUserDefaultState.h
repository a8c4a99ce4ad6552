#pragma once

#include "ZorimAppExport.h"

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QVariant>

// The observable mirror of the shared settings and the one path by which the app
// changes them. Each property is seeded from the settings table once, at creation,
// and afterwards follows only changeUserDefaults(), which writes the table first and
// then notifies on every change request, also of a value equal to the current one.
class ZORIM_APP_EXPORT ZorimUserDefaultState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root state owns the settings mirror.")
    Q_PROPERTY(bool startWithMonday READ startWithMonday NOTIFY startWithMondayChanged FINAL)
    Q_PROPERTY(bool reorderCompleteTodo READ reorderCompleteTodo NOTIFY reorderCompleteTodoChanged FINAL)
    Q_PROPERTY(bool fillRedLastTodo READ fillRedLastTodo NOTIFY fillRedLastTodoChanged FINAL)
    Q_PROPERTY(bool pinSomedayTodo READ pinSomedayTodo NOTIFY pinSomedayTodoChanged FINAL)
    Q_PROPERTY(bool useICloud READ useICloud NOTIFY useICloudChanged FINAL)
    Q_PROPERTY(bool showBanner READ showBanner NOTIFY showBannerChanged FINAL)
    Q_PROPERTY(bool needsShowCountBadge READ needsShowCountBadge NOTIFY needsShowCountBadgeChanged FINAL)
    Q_PROPERTY(bool needsBriefAlarm READ needsBriefAlarm NOTIFY needsBriefAlarmChanged FINAL)
    Q_PROPERTY(QDateTime briefDate READ briefDate NOTIFY briefDateChanged FINAL)

public:
    // The review-prompt thresholds; callers compare the counters with them.
    struct Constant
    {
        static constexpr qint64 maxCreatedTodoCount = 10;
        static constexpr qint64 maxCompletedTodoCount = 3;
    };

    enum class Kind {
        startWithMonday,
        reorderCompleteTodo,
        fillRedLastTodo,
        pinSomeday,
        useICloud,
        showBanner,
        showCountBadge,
        briefAlarm,
        briefDate,
        needsShowReviewPopup,
        increaseTodoCount,
        increaseCompleteCount,
        decreaseCompleteCount,
    };
    Q_ENUM(Kind)

    // A change request: a flag or the brief time with its new value, or a counter step.
    class Type
    {
    public:
        static Type startWithMonday(bool value) { return {Kind::startWithMonday, value}; }
        static Type reorderCompleteTodo(bool value) { return {Kind::reorderCompleteTodo, value}; }
        static Type fillRedLastTodo(bool value) { return {Kind::fillRedLastTodo, value}; }
        static Type pinSomeday(bool value) { return {Kind::pinSomeday, value}; }
        static Type useICloud(bool value) { return {Kind::useICloud, value}; }
        static Type showBanner(bool value) { return {Kind::showBanner, value}; }
        static Type showCountBadge(bool value) { return {Kind::showCountBadge, value}; }
        static Type briefAlarm(bool value) { return {Kind::briefAlarm, value}; }
        static Type briefDate(const QDateTime& value) { return {Kind::briefDate, value}; }
        static Type needsShowReviewPopup(bool value) { return {Kind::needsShowReviewPopup, value}; }
        static Type increaseTodoCount() { return {Kind::increaseTodoCount, {}}; }
        static Type increaseCompleteCount() { return {Kind::increaseCompleteCount, {}}; }
        static Type decreaseCompleteCount() { return {Kind::decreaseCompleteCount, {}}; }

        Kind kind() const { return m_kind; }
        const QVariant& payload() const { return m_payload; }

    private:
        friend class ZorimUserDefaultState;
        Type(Kind kind, QVariant payload)
            : m_kind(kind)
            , m_payload(std::move(payload))
        {
        }
        Kind m_kind;
        QVariant m_payload;
    };

    explicit ZorimUserDefaultState(QObject* parent = nullptr);

    bool startWithMonday() const { return m_startWithMonday; }
    bool reorderCompleteTodo() const { return m_reorderCompleteTodo; }
    bool fillRedLastTodo() const { return m_fillRedLastTodo; }
    bool pinSomedayTodo() const { return m_pinSomedayTodo; }
    bool useICloud() const { return m_useICloud; }
    bool showBanner() const { return m_showBanner; }
    bool needsShowCountBadge() const { return m_needsShowCountBadge; }
    bool needsBriefAlarm() const { return m_needsBriefAlarm; }
    QDateTime briefDate() const { return m_briefDate; }

    void changeUserDefaults(const Type& change);
    // The same for QML: a Boolean for the flags, a date for the brief time, nothing
    // for the counters; a request with a payload of another type is refused.
    Q_INVOKABLE void changeUserDefaults(ZorimUserDefaultState::Kind kind, const QVariant& payload = {});

signals:
    void startWithMondayChanged(bool value);
    void reorderCompleteTodoChanged(bool value);
    void fillRedLastTodoChanged(bool value);
    void pinSomedayTodoChanged(bool value);
    void useICloudChanged(bool value);
    void showBannerChanged(bool value);
    void needsShowCountBadgeChanged(bool value);
    void needsBriefAlarmChanged(bool value);
    void briefDateChanged(const QDateTime& value);
    // An event without a current value: only requests made after connecting arrive.
    void needsShowAppReviewPopup(bool value);

private:
    struct FlagBinding;
    static const FlagBinding* flagBinding(Kind kind);

    bool m_startWithMonday;
    bool m_reorderCompleteTodo;
    bool m_fillRedLastTodo;
    bool m_pinSomedayTodo;
    bool m_useICloud;
    bool m_showBanner;
    bool m_needsShowCountBadge;
    bool m_needsBriefAlarm;
    QDateTime m_briefDate;
};
