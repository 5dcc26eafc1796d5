// The in-memory display: one 1024 x 768 monitor unless a test sets others, and injected input.
#include "platform/window/headlessdisplay.h"

#include <poll.h>

#include "platform/window/windowsystem.h"

namespace platform {

HeadlessDisplay::HeadlessDisplay()
{
    MonitorInfo m;
    m.bounds = {0, 0, 1024, 768};
    m.workArea = {0, 0, 1024, 740};
    m.primary = true;
    monitors_.push_back(m);
}

void HeadlessDisplay::wait(int wakeFd, int timeoutMs)
{
    pollfd p{wakeFd, POLLIN, 0};
    ::poll(&p, 1, timeoutMs);
}

void HeadlessDisplay::moveMouse(int32_t screenX, int32_t screenY)
{
    x_ = screenX;
    y_ = screenY;
    RawInput in;
    in.kind = RawInput::Kind::Move;
    in.screenX = x_;
    in.screenY = y_;
    system_->deliverInput(in);
}

void HeadlessDisplay::pressButton(int32_t button)
{
    RawInput in;
    in.kind = RawInput::Kind::ButtonDown;
    in.screenX = x_;
    in.screenY = y_;
    in.button = button;
    system_->deliverInput(in);
}

void HeadlessDisplay::releaseButton(int32_t button)
{
    RawInput in;
    in.kind = RawInput::Kind::ButtonUp;
    in.screenX = x_;
    in.screenY = y_;
    in.button = button;
    system_->deliverInput(in);
}

void HeadlessDisplay::click(int32_t screenX, int32_t screenY, int32_t button)
{
    moveMouse(screenX, screenY);
    pressButton(button);
    releaseButton(button);
}

void HeadlessDisplay::turnWheel(int32_t delta)
{
    RawInput in;
    in.kind = RawInput::Kind::Wheel;
    in.screenX = x_;
    in.screenY = y_;
    in.wheelDelta = delta;
    system_->deliverInput(in);
}

void HeadlessDisplay::pressKey(uint32_t keySym)
{
    RawInput in;
    in.kind = RawInput::Kind::KeyDown;
    in.keySym = keySym;
    system_->deliverInput(in);
}

void HeadlessDisplay::releaseKey(uint32_t keySym)
{
    RawInput in;
    in.kind = RawInput::Kind::KeyUp;
    in.keySym = keySym;
    system_->deliverInput(in);
}

void HeadlessDisplay::endSession()
{
    system_->postEndSession();
}

} // namespace platform
