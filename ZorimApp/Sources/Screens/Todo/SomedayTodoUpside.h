#pragma once

#include "Common/ZorimUserDefaultState.h"
#include "Data/WatchCommandSender.h"
#include "ZorimAppExport.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

// Whether the to-do page shows the someday list above the day's list: the someday-on-top
// setting as the settings mirror holds it. Each time the page applies it, once it is built
// and on every change, the watch is told, so its lists keep the phone's order.
class ZORIM_APP_EXPORT SomedayTodoUpside : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(
        ZorimUserDefaultState* userDefaults READ userDefaults WRITE setUserDefaults NOTIFY userDefaultsChanged FINAL)
    // The watch link to tell; none in scenes without a watch.
    Q_PROPERTY(WatchCommandSender* watchConnection READ watchConnection WRITE setWatchConnection NOTIFY
                   watchConnectionChanged FINAL)
    Q_PROPERTY(bool showsSomedayTodoUpside READ showsSomedayTodoUpside NOTIFY showsSomedayTodoUpsideChanged FINAL)

public:
    explicit SomedayTodoUpside(QObject* parent = nullptr);

    ZorimUserDefaultState* userDefaults() const { return m_userDefaults; }
    void setUserDefaults(ZorimUserDefaultState* userDefaults);
    WatchCommandSender* watchConnection() const { return m_watchConnection; }
    void setWatchConnection(WatchCommandSender* watchConnection);
    bool showsSomedayTodoUpside() const { return m_showsSomedayTodoUpside; }

    void classBegin() override { m_isBuilt = false; }
    void componentComplete() override;

signals:
    void userDefaultsChanged();
    void watchConnectionChanged();
    void showsSomedayTodoUpsideChanged();

private:
    void apply(bool value);

    QPointer<ZorimUserDefaultState> m_userDefaults;
    QPointer<WatchCommandSender> m_watchConnection;
    bool m_showsSomedayTodoUpside = false;
    // Made in QML, it applies the setting once all its properties are set.
    bool m_isBuilt = true;
};
