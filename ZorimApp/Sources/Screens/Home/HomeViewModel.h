#pragma once

#include "Data/TodoModel.h"
#include "Data/WatchCommandSender.h"
#include "HomeViewState.h"
#include "State/ZorimState.h"
#include "ZorimAppExport.h"
#include "ZorimCoreData.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <memory>

// What the home screen does besides drawing: each time it comes into view it hands both
// to-do providers and the watch link a new store context of their own and asks once for
// the legacy notice;
// it asks for the review popup whenever the settings mirror signals it, once nobody is
// writing a to-do, so the popup never takes the keys of someone typing; and it answers
// the callbacks of the sheets and popups it presents, only with requests and events on
// the bus of its router. Lives and is called on the GUI thread.
class ZORIM_APP_EXPORT HomeViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HomeViewState* homeState READ homeState WRITE setHomeState NOTIFY homeStateChanged FINAL)
    // The root state: its settings mirror and the watch link's dependency.
    Q_PROPERTY(ZorimState* zorimState READ zorimState WRITE setZorimState NOTIFY zorimStateChanged FINAL)
    Q_PROPERTY(ZorimCoreData* coreData READ coreData WRITE setCoreData NOTIFY coreDataChanged FINAL)
    // The app's watch connection; none in scenes without a watch.
    Q_PROPERTY(WatchCommandSender* watchConnection READ watchConnection WRITE setWatchConnection NOTIFY
                   watchConnectionChanged FINAL)
    Q_PROPERTY(bool canShowLegacyBottomSheet READ canShowLegacyBottomSheet NOTIFY canShowLegacyBottomSheetChanged FINAL)

public:
    // Waits on the GUI thread; a sequenced presentation awaits it between its two steps.
    using Delay = std::function<QCoro::Task<>(std::chrono::milliseconds)>;

    // Between closing one sheet and presenting the next, and before the follow-up of a
    // declined review.
    static constexpr std::chrono::milliseconds sequenceDelay{300};
    // The app's store page: its page in the desktop's software centre, named by the
    // component id of the app's AppStream metadata, which is the app's identifier.
    static QUrl storePageUrl();

    explicit HomeViewModel(QObject* parent = nullptr);
    // Takes back the store context appear() handed to the watch: the root state outlives every
    // screen, and the store would not close while it held one.
    ~HomeViewModel() override;

    HomeViewState* homeState() const { return m_homeState; }
    void setHomeState(HomeViewState* homeState);
    ZorimState* zorimState() const { return m_zorimState; }
    void setZorimState(ZorimState* zorimState);
    ZorimCoreData* coreData() const { return m_coreData; }
    void setCoreData(ZorimCoreData* coreData);
    WatchCommandSender* watchConnection() const { return m_watchConnection; }
    void setWatchConnection(WatchCommandSender* watchConnection);
    bool canShowLegacyBottomSheet() const { return m_canShowLegacyBottomSheet; }
    // For tests: a delay under their control.
    void setDelay(Delay delay);

    // The screen came into view: configures the two providers and the watch link, each
    // with a new context, and, the first time only, requests the legacy notice.
    Q_INVOKABLE void appear();

    // The option sheet of the to-do `todo`, the one its request carried; `current` is the
    // sheet's own copy at the moment of the tap.
    // Closes the sheet; 0.3 s later opens the date select on the to-do as stored then.
    Q_INVOKABLE void todoOptionChangeDate(const TodoModel& todo);
    Q_INVOKABLE void todoOptionAlarmDate(const TodoModel& current);
    // The plain delete popup, or the repeat-delete popup for a to-do of a repeat series.
    Q_INVOKABLE void todoOptionDelete(const TodoModel& todo);
    // Closes the sheet; 0.3 s later opens the repeat setting.
    Q_INVOKABLE void todoOptionRepeat(const TodoModel& current);
    Q_INVOKABLE void todoOptionDday(const TodoModel& current);

    // The date select saved `saved` on its new day.
    Q_INVOKABLE void dateSelectConfirm(const TodoModel& saved);

    // The popups, each with the payload its slot carried.
    Q_INVOKABLE void deletePopupCancel(const TodoModel& todo);
    // After the deletion was saved; also closes the option sheet it was opened from.
    Q_INVOKABLE void deletePopupDelete(const TodoModel& todo);
    Q_INVOKABLE void alarmPopupCancel(const TodoModel& todo);
    // After the alarm was saved; closes the popup only while it is still the one shown.
    Q_INVOKABLE void alarmPopupComplete(const TodoModel& todo);
    Q_INVOKABLE void repeatEndDatePopupCancel(const TodoModel& todo, const QDateTime& date);
    Q_INVOKABLE void repeatEndDatePopupComplete(const TodoModel& todo, const QDateTime& date, const QDateTime& picked);
    Q_INVOKABLE void ddayPopupCancel(const TodoModel& todo);
    // After the D-day was saved or removed.
    Q_INVOKABLE void ddayPopupDone(const TodoModel& todo);
    // `viewModel` is the slot's pending move (HomeViewState::popupViewModel).
    Q_INVOKABLE void todoOptionPopupCancel(TodoOptionPopupViewModel* viewModel);
    Q_INVOKABLE void todoOptionPopupConfirm(TodoOptionPopupViewModel* viewModel);
    Q_INVOKABLE void repeatDeletePopupCancel(const TodoModel& todo);
    // After the chosen repeat deletion was saved.
    Q_INVOKABLE void repeatDeletePopupConfirm(const TodoModel& todo);
    Q_INVOKABLE void repeatModifyPopupCancel();
    Q_INVOKABLE void repeatModifyPopupConfirm();
    // Closes the popup, then opens the app's store page, or says that nothing can.
    Q_INVOKABLE void appReviewConfirm();
    // Closes the popup; 0.3 s later opens the follow-up popup.
    Q_INVOKABLE void appReviewCancel();
    Q_INVOKABLE void appBadReviewConfirm();
    // Opens the outside web form; the legacy notice stays.
    Q_INVOKABLE void legacyEmailTapped() const;

signals:
    void homeStateChanged();
    void zorimStateChanged();
    void coreDataChanged();
    void watchConnectionChanged();
    void canShowLegacyBottomSheetChanged();

private:
    ZorimControl* control() const;
    void present(const ZorimControl::PresentType& type) const;
    void dismiss(const ZorimControl::PresentType& type) const;
    void execute(const ZorimControl::Event& event) const;
    // Sends the request once the sequence delay has passed, whatever happened meanwhile.
    void presentAfterDelay(const ZorimControl::PresentType& type) const;
    void didTapGotoReview() const;
    // Follows writing mode on the bus of the current router.
    void followWritingMode();
    void requestAppReview();

    QPointer<HomeViewState> m_homeState;
    QPointer<ZorimState> m_zorimState;
    bool m_watchDependencyConfigured = false; // by appear(): given back as this goes
    QPointer<ZorimCoreData> m_coreData;
    QPointer<WatchCommandSender> m_watchConnection;
    bool m_canShowLegacyBottomSheet = true;
    QMetaObject::Connection m_writingModeConnection;
    bool m_isWriting = false;
    // The review popup is due and waits for writing to end.
    bool m_holdsAppReview = false;
    Delay m_delay;
};
