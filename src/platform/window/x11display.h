// The X11 display's window ids, for code that must hand a real X11 window to someone else (a plug-in
// editor's parent) and for tests that talk to the X server directly.
#pragma once

#include "platform/window/windowsystem.h"

namespace platform {

// The X11 window of a top-level window of an X11 window system; 0 for others.
unsigned long x11WindowId(WindowSystem& system, WindowHandle window);

// How many requests an X11 window system has sent to its server so far; 0 for others.
unsigned long x11RequestCount(WindowSystem& system);

} // namespace platform
