#pragma once

#include <QByteArray>
#include <QtGlobal>

// A size that the kernel gives for this process in /proc/self/status ("VmRSS", "RssAnon",
// "VmHWM"...), in bytes; 0 when it cannot be read.
qint64 processStatusBytes(const QByteArray& key);

// Lowers the peak resident size ("VmHWM") to the present one; false when it cannot.
bool resetPeakResidentSize();
