#pragma once

#include "ZorimAppExport.h"

#include <thread>

// The first OpenGL context a process makes loads and sets up the graphics driver: on a
// software renderer tens of milliseconds, which the window's first frame waits for while the
// interface thread stands still. Made once on a thread of its own while the QML loads, that
// work is done by the time the window's render thread makes its context. Nothing is drawn,
// and where the scene graph draws otherwise, or no context can be made, nothing happens.
class ZORIM_APP_EXPORT GraphicsWarmUp
{
public:
    GraphicsWarmUp();
    // Waits for the thread, if it still runs.
    ~GraphicsWarmUp();

    GraphicsWarmUp(const GraphicsWarmUp&) = delete;
    GraphicsWarmUp& operator=(const GraphicsWarmUp&) = delete;

private:
    std::thread m_thread;
};
