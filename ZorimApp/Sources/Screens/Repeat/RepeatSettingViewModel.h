#pragma once

#include "Data/RepeatModel.h"
#include "Data/TodoModel.h"
#include "State/ZorimControl.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class RepeatSettingUseCase;

// The repeat setting of one to-do: the kind, weekdays and end date on screen, loaded from
// the to-do's rule, and the confirm that stores the rule and writes its series. Sends its
// requests on the bus (the repeat-change popup, the end-date wheel, its own dismissal,
// the calendar reload) and follows the bus for the picked end date and the popup's
// confirm until it has started its write. Lives and is called on the GUI thread.
class ZORIM_APP_EXPORT RepeatSettingViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The to-do the screen was opened for; the first one set loads the screen's values, later
    // ones are ignored.
    Q_PROPERTY(TodoModel todoModel READ todoModel WRITE setTodoModel NOTIFY todoModelChanged FINAL)
    Q_PROPERTY(ZorimControl* control READ control WRITE setControl NOTIFY controlChanged FINAL)
    // Every assignment, also of the kind shown, proposes that kind's default end date.
    Q_PROPERTY(RepeatKind repeatType READ repeatType WRITE setRepeatType NOTIFY repeatTypeChanged FINAL)
    // Raw values (0 = Sunday) in the order they were chosen.
    Q_PROPERTY(QVariantList weekdays READ weekdayValues NOTIFY weekdaysChanged FINAL)
    Q_PROPERTY(QDateTime endDate READ endDateValue NOTIFY endDateChanged FINAL)
    // The end date's day in the to-do's zone as the row shows it; today's date when there is none.
    Q_PROPERTY(QString endDateText READ endDateText NOTIFY endDateChanged FINAL)
    // Whether confirm takes what the screen shows: not a new rule on weekdays with none chosen,
    // which would never repeat.
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY canConfirmChanged FINAL)

public:
    enum class RepeatKind { none, everyday, custom };
    Q_ENUM(RepeatKind)

    explicit RepeatSettingViewModel(QObject* parent = nullptr);
    // For tests: a use case over other providers.
    RepeatSettingViewModel(std::shared_ptr<RepeatSettingUseCase> useCase, QObject* parent = nullptr);
    ~RepeatSettingViewModel() override;

    const TodoModel& todoModel() const { return m_todoModel; }
    void setTodoModel(const TodoModel& todo);
    ZorimControl* control() const { return m_control; }
    void setControl(ZorimControl* control);
    RepeatKind repeatType() const { return m_repeatType; }
    void setRepeatType(RepeatKind kind);
    const QList<WeekDay>& weekdays() const { return m_weekdays; }
    QVariantList weekdayValues() const;
    const std::optional<QDateTime>& endDate() const { return m_endDate; }
    QDateTime endDateValue() const { return m_endDate.value_or(QDateTime()); }
    // The day the date names on this machine's calendar, kept as that day's start in the
    // to-do's zone; a day before the first one the series can fall on becomes that first day.
    void setEndDate(const QDateTime& date);
    QString endDateText() const;
    bool canConfirm() const;

    // Removes the weekday when it is chosen, else appends it.
    Q_INVOKABLE void handleWeekday(int rawValue);
    // Asks for the end-date wheel, opened at the end date (or now), never before the first
    // day the series can fall on.
    Q_INVOKABLE void presentEndDatePicker();
    // A changed rule asks for the repeat-change popup; a new rule is written and the screen
    // closed; an unchanged one only closes the screen. Nothing while confirm takes nothing.
    Q_INVOKABLE void didTapConfirm();
    // Stores the rule on screen and writes its series; executes reloadCalendar once done, or
    // shows in a toast why nothing was stored.
    Q_INVOKABLE void update();

signals:
    void todoModelChanged();
    void controlChanged();
    void repeatTypeChanged();
    void weekdaysChanged();
    void endDateChanged();
    void canConfirmChanged();
    // A write ended; whether it stored anything.
    void writeFinished(bool written);

private:
    void setDefaultEndDate(RepeatKind kind);
    std::optional<QDate> defaultEndDay(RepeatKind kind) const;
    void setEndDay(QDate day);
    // The end's day in the to-do's zone, today when there is none.
    QDate endDay() const;
    QDateTime startOfEndDay(QDate day) const;
    bool isChanged() const;
    RepeatModel makeRepeatModel() const;
    void follow(ZorimControl* control);
    static QCoro::Task<> write(std::shared_ptr<RepeatSettingUseCase> useCase, RepeatModel rule,
                               QPointer<ZorimControl> control, QPointer<RepeatSettingViewModel> self);

    std::shared_ptr<RepeatSettingUseCase> m_useCase;
    TodoModel m_todoModel;
    bool m_hasTodoModel = false;
    std::optional<RepeatModel> m_storedRule;
    RepeatKind m_repeatType = RepeatKind::none;
    QList<WeekDay> m_weekdays;
    std::optional<QDateTime> m_endDate;
    QPointer<ZorimControl> m_control;
    QMetaObject::Connection m_controlConnection;
    // Set once the write has started: the bus's later events belong to another screen.
    bool m_isFinished = false;
};
