#pragma once

#include "SettingViewModel.h"
#include "State/ZorimState.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The settings screen's daily briefs: while the screen is shown they follow the brief
// switch (on: the briefs of today and the 29 days after it; off: none) and the brief time
// (pending briefs move to it). Showing the screen renews or removes them at once. Switching
// the brief on while no brief time is stored first stores the time on screen, so the
// briefs do not move with the default of the next run. Lives on the GUI thread.
class ZORIM_APP_EXPORT SettingBriefSchedule : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingViewModel* viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged FINAL)
    // Its settings mirror and notification service.
    Q_PROPERTY(ZorimState* zorimState READ zorimState WRITE setZorimState NOTIFY zorimStateChanged FINAL)
    // The brief time on screen and its text.
    Q_PROPERTY(QDateTime briefDate READ briefDate NOTIFY briefDateChanged FINAL)
    Q_PROPERTY(QString briefTimeText READ briefTimeText NOTIFY briefDateChanged FINAL)

public:
    static constexpr int dayCount = 30;

    explicit SettingBriefSchedule(QObject* parent = nullptr);

    SettingViewModel* viewModel() const { return m_viewModel; }
    void setViewModel(SettingViewModel* viewModel);
    ZorimState* zorimState() const { return m_zorimState; }
    void setZorimState(ZorimState* zorimState);
    QDateTime briefDate() const { return m_briefDate; }
    QString briefTimeText() const;

    // The screen came on screen: re-times the pending briefs, then renews or removes them
    // by the switch, and follows both from now on.
    Q_INVOKABLE void appear();
    // The time chosen on the brief wheel.
    Q_INVOKABLE void chooseBriefTime(const QDateTime& time);

signals:
    void viewModelChanged();
    void zorimStateChanged();
    void briefDateChanged();

private:
    void showBriefDate(const QDateTime& date);
    void followBriefAlarm(bool isOn);
    void addBriefNotifications();

    QPointer<SettingViewModel> m_viewModel;
    QPointer<ZorimState> m_zorimState;
    QDateTime m_briefDate;
    QMetaObject::Connection m_followsTime;
    QMetaObject::Connection m_followsSwitch;
};
