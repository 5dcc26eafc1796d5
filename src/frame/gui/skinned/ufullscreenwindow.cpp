// The full-screen window: its rectangle, plane and hidden cursor.
#include "frame/gui/skinned/ufullscreenwindow.h"

#include "frame/base/fclass.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/upopupwindow.h"
#include "platform/window/wintypes.h"

OX_REGISTER_CLASS(UFullScreenWindow, 0)

UFullScreenWindow::UFullScreenWindow(int32_t flags)
    : UWindow(URect(0, 0, UDesktop::getScreenBounds().getWidth(), UDesktop::getScreenBounds().getHeight()),
              kPopupKind | (flags & 0xffff), "FullScreen")
{
    createLayerWindow(true);
    updateSize();
    updateClientRect();
    UPopupWindow::placeOnScreen(*this, UPoint(UDesktop::getScreenBounds().left, UDesktop::getScreenBounds().top));
    if (UDesktop* desktop = UDesktop::get())
        desktop->addToPlane(UDesktop::kFullScreenPlane, this);
}

UFullScreenWindow::~UFullScreenWindow() { UView::removed(nullptr); }

void UFullScreenWindow::applyCursor()
{
    if (!hidesCursor())
        return;
    if (UController* controller = UController::get())
        if (UMessageSource* source = controller->getMessageSource())
            source->showCursor(static_cast<int32_t>(platform::PointerShape::Hidden));
}

bool UFullScreenWindow::onMouseEnter(const UPoint& where)
{
    applyCursor();
    return UWindow::onMouseEnter(where);
}

bool UFullScreenWindow::onMouseMove(const UPoint& where)
{
    applyCursor();
    return UWindow::onMouseMove(where);
}
