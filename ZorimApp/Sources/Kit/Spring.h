#pragma once

#include "ZorimAppExport.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QAbstractAnimation;

// A number that moves towards `to` like a damped spring. The spring is given the way the
// interface describes motion: `response` is the period, in seconds, of the undamped
// oscillation and `dampingFraction` the share of critical damping (1 settles without
// overshoot; values above 1 act as 1). A new `to` while moving keeps the current velocity,
// so an interrupted motion turns smoothly. The value set up before the component completes
// is where it starts, without motion.
class ZORIM_APP_EXPORT Spring : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(qreal to READ to WRITE setTo NOTIFY toChanged FINAL)
    Q_PROPERTY(qreal value READ value NOTIFY valueChanged FINAL)
    Q_PROPERTY(bool moving READ isMoving NOTIFY movingChanged FINAL)
    Q_PROPERTY(qreal response READ response WRITE setResponse NOTIFY responseChanged FINAL)
    Q_PROPERTY(qreal dampingFraction READ dampingFraction WRITE setDampingFraction NOTIFY dampingFractionChanged FINAL)

public:
    explicit Spring(QObject* parent = nullptr);
    ~Spring() override;

    qreal to() const { return m_to; }
    void setTo(qreal to);
    qreal value() const { return m_value; }
    bool isMoving() const;
    qreal response() const { return m_response; }
    void setResponse(qreal response);
    qreal dampingFraction() const { return m_dampingFraction; }
    void setDampingFraction(qreal dampingFraction);

    // Puts the value at `value` at once and makes it the destination, ending any motion.
    Q_INVOKABLE void jump(qreal value);

    // Displacement from the destination and its velocity, `seconds` after a motion that
    // started at displacement `start` with velocity `velocity`.
    struct State
    {
        qreal displacement;
        qreal velocity;
    };
    static State stateAt(qreal response, qreal dampingFraction, qreal start, qreal velocity, qreal seconds);

    void classBegin() override { }
    void componentComplete() override;

signals:
    void toChanged();
    void valueChanged();
    void movingChanged();
    void responseChanged();
    void dampingFractionChanged();

private:
    void advance(int milliseconds);
    void setValue(qreal value);

    qreal m_to = 0;
    qreal m_value = 0;
    qreal m_velocity = 0;
    qreal m_response = 0.55;
    qreal m_dampingFraction = 0.825;
    qreal m_startDisplacement = 0;
    qreal m_startVelocity = 0;
    qreal m_restDistance = 0;
    bool m_completed = false;
    std::unique_ptr<QAbstractAnimation> m_clock;
};
