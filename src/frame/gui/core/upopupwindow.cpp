// The popup window: its layer window in the popup plane and its closing on deactivation.
#include "frame/gui/core/upopupwindow.h"

#include "frame/base/fclass.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uscheme.h"
#include "platform/window/windowsystem.h"

OX_REGISTER_CLASS(UPopupWindow, 0)

namespace {
constexpr int32_t kPopupBrush = 15;

URect usableRect(const URect& rect)
{
    return (rect.getWidth() == 0 || rect.getHeight() == 0) ? URect(50, 50, 100, 100) : rect;
}
} // namespace

UPopupWindow::UPopupWindow(const URect& rect, int32_t style, const char* name)
    : UWindow(URect(0, 0, usableRect(rect).getWidth(), usableRect(rect).getHeight()), style | kPopupKind, name)
{
    const URect place = usableRect(rect);
    createLayerWindow(true);
    updateSize();
    updateClientRect();
    if (UDesktop* desktop = UDesktop::get())
        desktop->addToPlane(UDesktop::kPopupPlane, this);
    setBackgroundBrush(getScheme()->getBrush(kPopupBrush));
    placeOnScreen(*this, UPoint(place.left, place.top));
    // Without a layer the window keeps the screen rectangle as its own.
    if (!getLayer())
        UView::setSize(place, false);
}

UPopupWindow::~UPopupWindow() { UView::removed(nullptr); }

bool UPopupWindow::onDeactivate()
{
    if (state_ & kCloseOnDeactivate) {
        close();
        return true;
    }
    return UWindow::onDeactivate();
}

void UPopupWindow::placeOnScreen(UWindow& window, const UPoint& screen)
{
    UPoint place(screen);
    if (platform::WindowSystem* system = getLayer()) {
        const platform::PixelRect client = system->getWindowRect(static_cast<platform::WindowHandle>(getLayerClient()));
        place.x -= client.left;
        place.y -= client.top;
    } else {
        return;
    }
    setPositionCheckSkipped(true);
    window.setPosition(place);
    setPositionCheckSkipped(false);
}
