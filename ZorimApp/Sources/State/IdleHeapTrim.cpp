#include "IdleHeapTrim.h"

IdleHeapTrim::IdleHeapTrim(std::chrono::milliseconds quietTime, Trim trim, QObject* parent)
    : QObject(parent)
    , m_trim(std::move(trim))
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietTime);
    connect(&m_quiet, &QTimer::timeout, this, [this] {
        m_hasTrimmed = true;
        m_trim();
    });
}

void IdleHeapTrim::frameDrawn()
{
    if (m_launchEnded && !m_hasTrimmed)
        m_quiet.start();
}

void IdleHeapTrim::launchEnded()
{
    m_launchEnded = true;
    frameDrawn();
}
