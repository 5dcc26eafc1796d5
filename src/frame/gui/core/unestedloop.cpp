// The nested-loop primitives answered by the platform controller, and the installed stand-in.
#include "frame/gui/core/unestedloop.h"

#include "frame/base/fdependencies.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ukeytable.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/uwindow.h"
#include "platform/window/displaybackend.h"
#include "platform/window/windowsystem.h"

namespace {
UNestedLoop* gNestedLoopInstalled = nullptr;
UNestedLoop gControllerLoop;
} // namespace

// Buttons and pointer are read from the window layer as they are now, not as the last message
// left them: a loop that does not take input still sees the release.
int32_t UNestedLoop::getMouseButtons()
{
    UController* controller = UController::get();
    if (!controller)
        return 0;
    // The layer reads what the display has sent (a release among it) into its input state; the
    // events stay queued for the loop.
    if (platform::WindowSystem* layer = UWindow::getLayer())
        layer->backend().pump();
    if (UMessageSource* source = controller->getMessageSource())
        return source->getMouseButtonsNow();
    return controller->getMouseButtons();
}

int32_t UNestedLoop::getClickButton()
{
    UController* controller = UController::get();
    return controller ? controller->getClickButton() : 0;
}

UPoint UNestedLoop::getMousePosition()
{
    UController* controller = UController::get();
    if (!controller)
        return UPoint();
    if (UMessageSource* source = controller->getMessageSource())
        return source->getMousePositionNow();
    return controller->getMousePosition();
}

int32_t UNestedLoop::getTicks() { return UController::getTicks(); }

int32_t UNestedLoop::getModifiers()
{
    UController* controller = UController::get();
    return controller ? controller->getModifiers() : 0;
}

bool UNestedLoop::isEscapePressed()
{
    platform::WindowSystem* layer = UWindow::getLayer();
    if (!layer)
        return false;
    // The loop takes no key messages itself: the press waits in the queue for the main loop, or
    // has already been read into the layer's key state.
    platform::Event key;
    if (layer->peekEvent(key, platform::EventType::KeyDown, false) && key.keyCode == UKeys::kEscape) {
        layer->peekEvent(key, platform::EventType::KeyDown, true);
        return true;
    }
    return layer->isKeyDown(UKeys::kEscape);
}

bool UNestedLoop::flushPaintAndTimers()
{
    UController* controller = UController::get();
    if (!controller)
        return false;
    controller->flushPaintAndTimers();
    // One waiting paint, and no other input: windows show what changed while the loop holds on.
    if (platform::WindowSystem* layer = UWindow::getLayer()) {
        platform::Event paint;
        if (layer->peekEvent(paint, platform::EventType::Paint, true))
            for (platform::WindowHandle h = paint.window; h; h = layer->getParent(h))
                if (UWindow* window = UWindow::fromHandle(static_cast<intptr_t>(layer->getUserData(h)))) {
                    if (window->getLayerWindow())
                        window->paintForLayer();
                    break;
                }
        // Drag feedback is drawn straight into the windows between paints: it shows now.
        layer->presentAll();
    }
    return !UController::isQuitting();
}

bool UNestedLoop::processMessage()
{
    UController* controller = UController::get();
    return controller && controller->processMessage();
}

void UNestedLoop::sleep(int32_t milliseconds) { UController::sleep(milliseconds); }

int32_t UNestedLoop::popupMenu(UMenu* menu, const UPoint& where, int32_t* tagOut)
{
    return menu ? menu->popup(where, -1, tagOut, 0) : -1;
}

UNestedLoop& UNestedLoop::get() { return gNestedLoopInstalled ? *gNestedLoopInstalled : gControllerLoop; }

UNestedLoop* UNestedLoop::install(UNestedLoop* loop)
{
    UNestedLoop* previous = gNestedLoopInstalled;
    gNestedLoopInstalled = loop;
    return previous;
}

namespace {
// Both start at 0, so the first call after start-up takes a message.
int32_t gLastMessageTime = 0;
int32_t gLastFlushTime = 0;
constexpr int32_t kMessageInterval = 250;
constexpr int32_t kFlushInterval = 30;
} // namespace

void processUIEvents()
{
    UNestedLoop& loop = UNestedLoop::get();
    const int32_t now = loop.getTicks();
    const int32_t sinceMessage = UNestedLoop::ticksBetween(gLastMessageTime, now);
    const int32_t sinceFlush = UNestedLoop::ticksBetween(gLastFlushTime, now);
    UController* controller = UController::get();
    const bool wasSuspended = controller ? controller->setIdleSuspended(true) : false;
    // A negative difference means the counter wrapped since: take it as long overdue.
    if (sinceMessage > kMessageInterval || sinceMessage < 0) {
        loop.processMessage();
        gLastMessageTime = loop.getTicks();
    } else if (sinceFlush > kFlushInterval || sinceFlush < 0) {
        FDependencies::flushDeferred(nullptr);
        loop.flushPaintAndTimers();
        gLastFlushTime = loop.getTicks();
    }
    if (controller)
        controller->setIdleSuspended(wasSuspended);
}

void processUIPaint() { UNestedLoop::get().flushPaintAndTimers(); }
