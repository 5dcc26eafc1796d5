// The window procedure: presses, releases, moves, the wheel, paints, close requests and activation.
#include "frame/gui/core/uwindowproc.h"

#include "frame/base/fcast.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uwindow.h"

UWindow* UWindowProc::windowOf(const UNativeMessage& message)
{
    UView* window = message.window ? message.window->getWindow() : nullptr;
    return fCast<UWindow>(window);
}

namespace {

// A modal window other than w stands in front, and w is not the window made modal without a loop.
bool isBehindModal(UWindow* w)
{
    UDesktop* desktop = UDesktop::get();
    UController* controller = UController::get();
    UWindow* modal = desktop ? desktop->getFrontModalWindow() : nullptr;
    return modal && modal != w && !(controller && controller->getModalWindow() == w);
}

} // namespace

bool UWindowProc::routeWheel(const UPoint& screen, int32_t delta)
{
    FRef<FMessage> wheel = FRef<FMessage>::adopt(new FMessage("Wheel"));
    wheel->setInt("Distance", delta / 120); // a partial notch gives 0, which is still sent
    UController* controller = UController::get();
    if (controller && controller->getTextEditView() && controller->getTextEditView()->handleMessage(*wheel) != 0)
        return true;
    UDesktop* desktop = UDesktop::get();
    UWindow* window = desktop ? desktop->findViewAt(screen) : nullptr;
    if (!window)
        return false;
    UPoint local = screen;
    window->screenToLocal(local);
    // The wheel goes to the view under the pointer, not to the window with the keyboard focus.
    UView* view = window->findViewAt(local, true);
    for (UView* v = view ? view : window; v; v = v->getParent())
        if (v->handleMessage(*wheel) == 1)
            return true;
    return false;
}

intptr_t UWindowProc::handle(const UNativeMessage& message)
{
    UWindow* w = windowOf(message);
    if (!w)
        return kDefault;
    UController* controller = UController::get();
    // Points reach the window in its own coordinates; its view tree passes them on.
    UPoint local = message.where;
    w->screenToLocal(local);

    switch (message.kind) {
    case UNativeMessage::kMouseMove:
        w->onMouseMove(local);
        return kDefault;
    case UNativeMessage::kMouseDown:
    case UNativeMessage::kDoubleClick:
        if (isBehindModal(w))
            return kNoActivateAndEat;
        if (controller) {
            controller->setClickButton(message.button);
            controller->resetDoubleClick();
            controller->setLastClickPosition(message.where);
        }
        w->onMouseDown(local);
        return kDefault;
    case UNativeMessage::kMouseUp:
        if (isBehindModal(w) && !(controller && controller->isModal()))
            return kDefault; // the release of a click that was eaten
        if (controller) {
            controller->setClickButton(message.button);
            controller->setLastClickPosition(message.where);
        }
        w->onMouseUp(local);
        return kDefault;
    case UNativeMessage::kMouseWheel:
        routeWheel(message.where, message.wheelDelta);
        return kDefault;
    case UNativeMessage::kPaint:
        if (w->getLayerWindow()) { // the layer's surface wants all of it, frame and client
            w->paintForLayer();
            return 0;
        }
        if (w->getUpdateRect().isEmpty())
            return 0;
        w->setDeferDrawing(false); // a paint that arrives while drawing is deferred still paints
        w->paint(false);
        return 0;
    case UNativeMessage::kClose:
        w->onCloseRequest();
        return 0;
    case UNativeMessage::kActivate:
        if (message.clickActivate) {
            w->activate(true);
            return kDefault;
        }
        w->onActivate();
        return 0;
    case UNativeMessage::kDeactivate:
        w->onDeactivate();
        return 0;
    default:
        return kDefault;
    }
}
