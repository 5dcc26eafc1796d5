// The document window: creation in the normal plane, and activation that brings it to the front.
#include "frame/gui/udocwindow.h"

#include "frame/base/fclass.h"
#include "frame/gui/uctrler.h"
#include "frame/gui/udesktop.h"
#include "frame/gui/uwindowplane.h"

OX_REGISTER_CLASS(UDocWindow, 0)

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
    createLayerWindow();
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
    return UWindow::onActivate();
}
