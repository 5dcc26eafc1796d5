// The outline drawn with the inverting pen, so that drawing it again puts the pixels back.
#include "frame/gui/skinned/udesktopoutline.h"

#include "frame/base/fcast.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/uwindow.h"

void UDesktopOutline::draw()
{
    {
        UDrawPort port(window_);
        UPen pen(UColor(0));
        pen.mode = UPen::kModeNotXor;
        pen.width = 2;
        port.setPen(pen);
        port.frameRect(rect_);
    }
    if (auto* window = fCast<UWindow>(window_))
        window->presentToLayer();
}

void UDesktopOutline::hide()
{
    if (!window_)
        return;
    draw();
    window_ = nullptr;
}

void UDesktopOutline::moveTo(const UPoint& screen)
{
    if (window_ && screen.x == pointer_.x && screen.y == pointer_.y)
        return;
    hide();
    pointer_ = screen;
    UDesktop* desktop = UDesktop::get();
    UWindow* window = desktop ? desktop->findViewAt(screen) : nullptr;
    if (!window)
        return;
    UPoint topLeft(screen.x - grab_.x, screen.y - grab_.y);
    window->screenToLocal(topLeft);
    window_ = window;
    rect_ = URect(topLeft, size_.x, size_.y);
    draw();
}

URect UDesktopOutline::getScreenRect() const
{
    if (!window_)
        return URect();
    UPoint topLeft(rect_.left, rect_.top);
    window_->localToScreen(topLeft);
    return URect(topLeft, rect_.getWidth(), rect_.getHeight());
}
