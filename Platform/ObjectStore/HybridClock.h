#pragma once

#include <QString>
#include <QtGlobal>
#include <utility>

namespace Platform {

// Orders the changes of installations whose clocks disagree: a stamp is the wall time in
// milliseconds shifted left by counterBits, plus a counter, and is raised past every stamp
// seen, so a change made after seeing another always stamps later, and a clock running
// ahead wins only until its stamps have been seen once. The installation's identifier
// breaks ties.
class HybridClock
{
public:
    static constexpr int counterBits = 16;

    // A stamp of the earlier form, wall time alone.
    static qint64 fromMilliseconds(qint64 milliseconds) { return milliseconds << counterBits; }

    qint64 last() const { return m_last; }
    void observe(qint64 stamp) { m_last = qMax(m_last, stamp); }
    qint64 tick(qint64 nowMilliseconds)
    {
        m_last = qMax(m_last + 1, fromMilliseconds(nowMilliseconds));
        return m_last;
    }

private:
    qint64 m_last = 0;
};

// A change's stamp and the installation that made it, compared in that order.
using Stamp = std::pair<qint64, QString>;

} // namespace Platform
