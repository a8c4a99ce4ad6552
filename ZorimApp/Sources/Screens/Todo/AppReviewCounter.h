#pragma once

#include "Common/ZorimUserDefaultState.h"
#include "ZorimAppExport.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The counters behind the app-review request: new to-dos and completions the user made on
// the to-do page. Each step goes through the settings mirror, which raises the request the
// first time a counter reaches its threshold. Without a mirror it counts nothing.
class ZORIM_APP_EXPORT AppReviewCounter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ZorimUserDefaultState* userDefaults READ userDefaults WRITE setUserDefaults NOTIFY userDefaultsChanged)

public:
    explicit AppReviewCounter(QObject* parent = nullptr);

    ZorimUserDefaultState* userDefaults() const { return m_userDefaults; }
    void setUserDefaults(ZorimUserDefaultState* userDefaults);

    // One more to-do written. The count climbs one step past the threshold and stays there.
    Q_INVOKABLE void countCreatedTodo();
    // A to-do completed (true) or reopened (false). From the threshold on nothing changes.
    Q_INVOKABLE void countCompletion(bool isCompleted);

signals:
    void userDefaultsChanged();

private:
    QPointer<ZorimUserDefaultState> m_userDefaults;
};
