// The document window: creation in the normal plane, activation that brings it to the front, and what
// presses on its drawn frame do: the buttons act, caption and edges move and size it.
#include "frame/gui/core/udocwindow.h"

#include "frame/base/fclass.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindowplane.h"
#include "platform/window/windowsystem.h"

OX_REGISTER_CLASS(UDocWindow, 0)

namespace {

// The scheme colour of window grounds.
constexpr int32_t kWindowBack = 13;

} // namespace

UDocWindow::UDocWindow(const URect& sizeRect, int32_t style, const char* name) : UWindow(sizeRect, style, name)
{
    if (sizeRect.getWidth() <= 0 || sizeRect.getHeight() <= 0)
        UView::setSize(URect(50, 50, 500, 400), false);
    onBeforeCreate();
    createNativeWindow();
    updateSize();
    updateClientRect();
    if (UDesktop* desktop = UDesktop::get())
        desktop->addToPlane(UDesktop::kNormalPlane, this);
    // Whatever the views leave unpainted shows the scheme's window ground.
    if (!(style & kKeepBrush))
        if (UScheme* scheme = getScheme())
            scheme->applyBackground(*this, kWindowBack);
}

bool UDocWindow::createNativeWindow()
{
    // The size rectangle is the client area; the window rectangle grows by the frame around it.
    const URect client = getSize();
    URect borders;
    getFrameBorders(borders);
    URect outer(client);
    if (!(getStyle() & kPopupKind))
        outer = URect(client.left, client.top, client.right + borders.left + borders.right,
                      client.bottom + borders.top + borders.bottom);
    UView::setSize(outer, false);
    createLayerWindow(!(getStyle() & kPopupKind));
    updateClientRect();
    return true;
}

bool UDocWindow::onActivate()
{
    UDesktop* desktop = UDesktop::get();
    if (desktop && desktop->getFrontNormalWindow() != this) {
        desktop->getNormalPlane()->bringViewToFront(this);
        if (UView* focus = checkFocusView(); focus && UController::get())
            UController::get()->setFocusView(focus);
    }
    if (getLayerWindow() && getLayer())
        getLayer()->bringToTop(getLayerWindow());
    return UWindow::onActivate();
}

// ---- The drawn frame ----------------------------------------------------------------------------

void UDocWindow::drawLayerFrame(platform::DrawSurface& surface) { frame_.draw(surface); }

bool UDocWindow::onMouseDown(const UPoint& where)
{
    UDesktop* desktop = UDesktop::get();
    if (!desktop || desktop->getActiveWindow() != this || !isFrontWindow())
        bringToFront();
    return frame_.onMouseDown(where) || UWindow::onMouseDown(where);
}

bool UDocWindow::onMouseMove(const UPoint& where)
{
    return frame_.onMouseMove(where) || UWindow::onMouseMove(where);
}

bool UDocWindow::onMouseUp(const UPoint& where)
{
    const FramePart part = frame_.onMouseUp();
    if (part == kClient)
        return UWindow::onMouseUp(where);
    // A button acts when the press ends on it.
    if (part != getFramePart(where))
        return true;
    switch (part) {
    case kCloseButton:
        onCloseRequest(); // may close and release the window: nothing of it is used after this
        return true;
    case kMaximizeButton:
        if (isMinimized())
            minimize(false);
        else
            maximize(!isMaximized());
        return true;
    case kMinimizeButton:
        minimize(!isMinimized());
        return true;
    default:
        return true;
    }
}
