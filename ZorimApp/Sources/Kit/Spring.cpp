/*
 * Computes a damped spring's motion in closed form from the time since it started, so dropped
 * frames do not change its path. setTo() records the starting displacement and velocity and starts
 * the clock; each tick runs advance(), which evaluates stateAt() and publishes the value until the
 * motion is at rest.
 */
#include "Spring.h"

#include <QAbstractAnimation>
#include <QtMath>
#include <functional>

namespace {

// Drives a motion from the application's animation timer, so it runs with the frames
// and with the test framework's control of animation time.
class SpringClock final : public QAbstractAnimation
{
public:
    explicit SpringClock(std::function<void(int)> tick)
        : m_tick(std::move(tick))
    {
    }
    // A duration of -1 means undefined, so the clock runs until advance(), setTo() or jump() stops
    // it.
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int currentTime) override { m_tick(currentTime); }

private:
    std::function<void(int)> m_tick;
};

// A motion ends once it is this share of its initial travel away from the destination.
constexpr qreal restShare = 0.001;

} // namespace

Spring::Spring(QObject* parent)
    : QObject(parent)
    , m_clock(std::make_unique<SpringClock>([this](int ms) { advance(ms); }))
{
}

Spring::~Spring() = default;

bool Spring::isMoving() const
{
    return m_clock->state() == QAbstractAnimation::Running;
}

void Spring::setTo(qreal to)
{
    if (m_to == to)
        return;
    m_to = to;
    emit toChanged();
    if (!m_completed) {
        setValue(to);
        return;
    }
    const bool wasMoving = isMoving();
    // Stopping makes the next start count from time zero, which the start values below refer to.
    m_clock->stop();
    m_startDisplacement = m_value - m_to;
    m_startVelocity = m_velocity;
    const qreal omega = 2 * M_PI / m_response;
    // Dividing by omega turns a velocity into a length, so a motion that starts at its destination
    // with speed still gets a threshold. From 0 to 100 at rest, it is 0.001 * 100 = 0.1.
    m_restDistance = restShare * qMax(qAbs(m_startDisplacement), qAbs(m_startVelocity) / omega);
    if (m_restDistance > 0)
        m_clock->start();
    if (wasMoving != isMoving())
        emit movingChanged();
}

void Spring::jump(qreal value)
{
    const bool wasMoving = isMoving();
    m_clock->stop();
    m_velocity = 0;
    if (m_to != value) {
        m_to = value;
        emit toChanged();
    }
    setValue(value);
    if (wasMoving)
        emit movingChanged();
}

void Spring::setResponse(qreal response)
{
    // Zero must not get in, because the period is a divisor in omega.
    if (response <= 0 || response == m_response)
        return;
    m_response = response;
    emit responseChanged();
}

void Spring::setDampingFraction(qreal dampingFraction)
{
    // Without damping the oscillation would not decay and the motion would not come to rest.
    if (dampingFraction <= 0 || dampingFraction == m_dampingFraction)
        return;
    m_dampingFraction = dampingFraction;
    emit dampingFractionChanged();
}

void Spring::componentComplete()
{
    m_completed = true;
}

Spring::State Spring::stateAt(qreal response, qreal dampingFraction, qreal start, qreal velocity, qreal t)
{
    const qreal omega = 2 * M_PI / response;
    const qreal zeta = qMin<qreal>(dampingFraction, 1);
    // Critical damping needs its own formula: the damped frequency below would be 0 and b a
    // division by zero.
    if (zeta >= 1) {
        const qreal decay = qExp(-omega * t);
        const qreal b = velocity + omega * start;
        return {(start + b * t) * decay, (b - omega * (start + b * t)) * decay};
    }
    const qreal damped = omega * qSqrt(1 - zeta * zeta);
    const qreal decay = qExp(-zeta * omega * t);
    // Chosen so that the velocity at t = 0 is the given one.
    const qreal b = (velocity + zeta * omega * start) / damped;
    const qreal c = qCos(damped * t);
    const qreal s = qSin(damped * t);
    const qreal x = decay * (start * c + b * s);
    const qreal dx = decay * (damped * (b * c - start * s)) - zeta * omega * x;
    return {x, dx};
}

void Spring::advance(int milliseconds)
{
    const State state =
        stateAt(m_response, m_dampingFraction, m_startDisplacement, m_startVelocity, milliseconds / 1000.0);
    const qreal omega = 2 * M_PI / m_response;
    // Both must be small, since an overshooting spring passes its destination at speed. With a
    // threshold of 0.1 and a response of 0.55, the speed must fall below about 1.14 per second.
    if (qAbs(state.displacement) < m_restDistance && qAbs(state.velocity) < m_restDistance * omega) {
        m_velocity = 0;
        m_clock->stop();
        // Lands exactly on the destination instead of a fraction beside it.
        setValue(m_to);
        emit movingChanged();
        return;
    }
    m_velocity = state.velocity;
    setValue(m_to + state.displacement);
}

void Spring::setValue(qreal value)
{
    if (m_value == value)
        return;
    m_value = value;
    emit valueChanged();
}
