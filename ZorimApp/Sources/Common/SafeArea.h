#pragma once

#include "ZorimAppExport.h"

#include <QObject>
#include <QQmlEngine>

// The safe-area insets of the phone screen the window stands for (390 x 844
// points): 47 at the top and 34 at the bottom. Tests may change them.
class ZORIM_APP_EXPORT SafeArea : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal top MEMBER m_top NOTIFY insetsChanged FINAL)
    Q_PROPERTY(qreal leading MEMBER m_leading NOTIFY insetsChanged FINAL)
    Q_PROPERTY(qreal bottom MEMBER m_bottom NOTIFY insetsChanged FINAL)
    Q_PROPERTY(qreal trailing MEMBER m_trailing NOTIFY insetsChanged FINAL)

public:
    explicit SafeArea(QObject* parent = nullptr);

signals:
    void insetsChanged();

private:
    qreal m_top = 47;
    qreal m_leading = 0;
    qreal m_bottom = 34;
    qreal m_trailing = 0;
};
