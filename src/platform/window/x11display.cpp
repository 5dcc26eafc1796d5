// The X11 display: top-level windows that show the composited pixels, and the input they receive.
#include "platform/window/windowsystem.h"

namespace platform {

std::unique_ptr<WindowSystem> WindowSystem::createX11(const char*, std::shared_ptr<Clock>)
{
    return nullptr;
}

} // namespace platform
