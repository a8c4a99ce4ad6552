#pragma once

#include "HomePopupComponents.h"
#include "ZorimAppExport.h"

#include <QObject>
#include <QQmlComponent>
#include <QtQml/qqmlregistration.h>

// The views the home screen presents over itself or pushes, one component for each, and
// its popups. Their file (HomePresentedViews.qml) is read when the screen first presents
// one, so that none of their types loads with the screen; the screen knows them through
// this type, which loads with it.
class ZORIM_APP_EXPORT HomePresentationComponents : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQmlComponent* settingView MEMBER m_settingView NOTIFY componentsChanged FINAL)
    Q_PROPERTY(QQmlComponent* todoOptionView MEMBER m_todoOptionView NOTIFY componentsChanged FINAL)
    Q_PROPERTY(QQmlComponent* dateSelectView MEMBER m_dateSelectView NOTIFY componentsChanged FINAL)
    Q_PROPERTY(QQmlComponent* repeatSettingView MEMBER m_repeatSettingView NOTIFY componentsChanged FINAL)
    Q_PROPERTY(QQmlComponent* timelinePage MEMBER m_timelinePage NOTIFY componentsChanged FINAL)
    Q_PROPERTY(QQmlComponent* backupPage MEMBER m_backupPage NOTIFY componentsChanged FINAL)
    Q_PROPERTY(HomePopupComponents* popups MEMBER m_popups NOTIFY componentsChanged FINAL)

public:
    explicit HomePresentationComponents(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

signals:
    void componentsChanged();
    // The settings view asked to be closed; the screen clears its flag.
    void settingDismissRequested();

private:
    QQmlComponent* m_settingView = nullptr;
    QQmlComponent* m_todoOptionView = nullptr;
    QQmlComponent* m_dateSelectView = nullptr;
    QQmlComponent* m_repeatSettingView = nullptr;
    QQmlComponent* m_timelinePage = nullptr;
    QQmlComponent* m_backupPage = nullptr;
    HomePopupComponents* m_popups = nullptr;
};
