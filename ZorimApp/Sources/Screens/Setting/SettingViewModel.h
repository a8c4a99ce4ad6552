#pragma once

#include "Common/ZorimUserDefaultState.h"
#include "State/ZorimControl.h"
#include "State/ZorimCoreDataForeign.h"
#include "ZorimAppExport.h"
#include "ZorimCoreData.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The settings screen's state: the eight settings flags, seeded from the stored settings
// when it is made and written through the settings mirror on every assignment (also of
// the value they hold), the two flags that open the FAQ page and the feedback mail, and the
// notice shown when no mail program can take that mail.
// A flag announces its change after the mirror has stored it, so whoever follows it reads
// the new stored value; switching cloud sync then reloads the store. Lives and is called
// on the GUI thread.
class ZORIM_APP_EXPORT SettingViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ZorimControl* control READ control WRITE setControl NOTIFY controlChanged FINAL)
    Q_PROPERTY(ZorimCoreData* coreData READ coreData WRITE setCoreData NOTIFY coreDataChanged FINAL)
    Q_PROPERTY(ZorimUserDefaultState* userDefaultState READ userDefaultState WRITE setUserDefaultState NOTIFY
                   userDefaultStateChanged FINAL)
    Q_PROPERTY(bool needsStartWithMonday READ needsStartWithMonday WRITE setNeedsStartWithMonday NOTIFY
                   needsStartWithMondayChanged FINAL)
    Q_PROPERTY(bool needsReorderCompleteTodoToLast READ needsReorderCompleteTodoToLast WRITE
                   setNeedsReorderCompleteTodoToLast NOTIFY needsReorderCompleteTodoToLastChanged FINAL)
    Q_PROPERTY(bool needsFillRedColorLastTodo READ needsFillRedColorLastTodo WRITE setNeedsFillRedColorLastTodo NOTIFY
                   needsFillRedColorLastTodoChanged FINAL)
    Q_PROPERTY(bool needsPinSomedayTodoToTopSide READ needsPinSomedayTodoToTopSide WRITE setNeedsPinSomedayTodoToTopSide
                   NOTIFY needsPinSomedayTodoToTopSideChanged FINAL)
    Q_PROPERTY(bool needsUseICloudSync READ needsUseICloudSync WRITE setNeedsUseICloudSync NOTIFY
                   needsUseICloudSyncChanged FINAL)
    Q_PROPERTY(bool needsShowCountBadge READ needsShowCountBadge WRITE setNeedsShowCountBadge NOTIFY
                   needsShowCountBadgeChanged FINAL)
    Q_PROPERTY(bool needsBriefAlarm READ needsBriefAlarm WRITE setNeedsBriefAlarm NOTIFY needsBriefAlarmChanged FINAL)
    Q_PROPERTY(bool needsShowBanner READ needsShowBanner WRITE setNeedsShowBanner NOTIFY needsShowBannerChanged FINAL)
    Q_PROPERTY(bool needsShowsFaq READ needsShowsFaq WRITE setNeedsShowsFaq NOTIFY needsShowsFaqChanged FINAL)
    Q_PROPERTY(bool needsShowReportMailView READ needsShowReportMailView WRITE setNeedsShowReportMailView NOTIFY
                   needsShowReportMailViewChanged FINAL)
    Q_PROPERTY(bool needsShowMailFailure READ needsShowMailFailure WRITE setNeedsShowMailFailure NOTIFY
                   needsShowMailFailureChanged FINAL)
    Q_PROPERTY(QString supportAddress READ supportAddress CONSTANT FINAL)

public:
    // The maker's profile, in the social app when the desktop can open it, else on the web.
    static inline const QString instagramAppUrl = QStringLiteral("instagram://user?username=zorim.todo");
    static inline const QString instagramWebUrl = QStringLiteral("https://www.instagram.com/zorim.todo");

    explicit SettingViewModel(QObject* parent = nullptr);
    SettingViewModel(ZorimControl* control, ZorimCoreData* coreData, ZorimUserDefaultState* userDefaultState,
                     QObject* parent = nullptr);

    ZorimControl* control() const { return m_control; }
    void setControl(ZorimControl* control);
    ZorimCoreData* coreData() const { return m_coreData; }
    void setCoreData(ZorimCoreData* coreData);
    ZorimUserDefaultState* userDefaultState() const { return m_userDefaultState; }
    void setUserDefaultState(ZorimUserDefaultState* userDefaultState);

    bool needsStartWithMonday() const { return m_needsStartWithMonday; }
    void setNeedsStartWithMonday(bool value);
    bool needsReorderCompleteTodoToLast() const { return m_needsReorderCompleteTodoToLast; }
    void setNeedsReorderCompleteTodoToLast(bool value);
    bool needsFillRedColorLastTodo() const { return m_needsFillRedColorLastTodo; }
    void setNeedsFillRedColorLastTodo(bool value);
    bool needsPinSomedayTodoToTopSide() const { return m_needsPinSomedayTodoToTopSide; }
    void setNeedsPinSomedayTodoToTopSide(bool value);
    bool needsUseICloudSync() const { return m_needsUseICloudSync; }
    void setNeedsUseICloudSync(bool value);
    bool needsShowCountBadge() const { return m_needsShowCountBadge; }
    void setNeedsShowCountBadge(bool value);
    bool needsBriefAlarm() const { return m_needsBriefAlarm; }
    void setNeedsBriefAlarm(bool value);
    bool needsShowBanner() const { return m_needsShowBanner; }
    void setNeedsShowBanner(bool value);

    bool needsShowsFaq() const { return m_needsShowsFaq; }
    void setNeedsShowsFaq(bool value);
    bool needsShowReportMailView() const { return m_needsShowReportMailView; }
    void setNeedsShowReportMailView(bool value);
    // Where the feedback mail goes.
    static QString supportAddress();
    // The notice that no mail program took the feedback mail.
    bool needsShowMailFailure() const { return m_needsShowMailFailure; }
    void setNeedsShowMailFailure(bool value);

    Q_INVOKABLE void showFaq();
    // Opens the mail sheet when the desktop has a mail program, else tells the user so.
    Q_INVOKABLE void showMailView();
    // Puts the support address on the clipboard and shows the notice that says where to
    // write instead.
    Q_INVOKABLE void showMailFailure();
    // Without a program for either address, a toast says so.
    Q_INVOKABLE void showInstagram();
    // The banner's app has no page to open here: a toast says so.
    Q_INVOKABLE void openStorePage();

signals:
    void controlChanged();
    void coreDataChanged();
    void userDefaultStateChanged();
    void needsStartWithMondayChanged();
    void needsReorderCompleteTodoToLastChanged();
    void needsFillRedColorLastTodoChanged();
    void needsPinSomedayTodoToTopSideChanged();
    void needsUseICloudSyncChanged();
    void needsShowCountBadgeChanged();
    void needsBriefAlarmChanged();
    void needsShowBannerChanged();
    void needsShowsFaqChanged();
    void needsShowReportMailViewChanged();
    void needsShowMailFailureChanged();

private:
    // Stores the flag, writes it through the mirror, then announces it.
    void assignFlag(bool& flag, bool value, ZorimUserDefaultState::Type (*change)(bool),
                    void (SettingViewModel::*changed)());

    QPointer<ZorimControl> m_control;
    QPointer<ZorimCoreData> m_coreData;
    QPointer<ZorimUserDefaultState> m_userDefaultState;
    bool m_needsStartWithMonday;
    bool m_needsReorderCompleteTodoToLast;
    bool m_needsFillRedColorLastTodo;
    bool m_needsPinSomedayTodoToTopSide;
    bool m_needsUseICloudSync;
    bool m_needsShowCountBadge;
    bool m_needsBriefAlarm;
    bool m_needsShowBanner;
    bool m_needsShowsFaq = false;
    bool m_needsShowReportMailView = false;
    bool m_needsShowMailFailure = false;
};
