#pragma once

#include "FreedHeap.h"
#include "ZorimAppExport.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

// Hands the heap that the start freed back to the system once the app is idle: after the
// launch, when the window has drawn no frame for a quiet while. Happens once.
class ZORIM_APP_EXPORT IdleHeapTrim : public QObject
{
    Q_OBJECT

public:
    using Trim = std::function<void()>;

    explicit IdleHeapTrim(std::chrono::milliseconds quietTime, Trim trim = Platform::FreedHeap::release,
                          QObject* parent = nullptr);

public slots:
    void frameDrawn();
    void launchEnded();

private:
    Trim m_trim;
    QTimer m_quiet;
    bool m_launchEnded = false;
    bool m_hasTrimmed = false;
};
