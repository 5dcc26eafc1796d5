// Window dragging: moving by the body, resizing frameless windows by their edges in a mouse loop.
#include "frame/gui/core/uwindowdragger.h"

#include "frame/base/fclass.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uwindow.h"
#include "platform/window/windowsystem.h"

OX_REGISTER_CLASS(UWindowDragger, 0)

UWindowDragger* UWindowDragger::getInstance()
{
    static UWindowDragger* instance = new UWindowDragger; // lives for the run, like the windows it serves
    return instance;
}

bool UWindowDragger::canResize(UWindow* window)
{
    return window && (window->getStyle() & kFrameless) && (window->getStyle() & kResizable) && !window->isMaximized();
}

void UWindowDragger::findZone(UWindow* window, const UPoint& where, int32_t& dx, int32_t& dy) const
{
    const int32_t w = window->getSize().getWidth(), h = window->getSize().getHeight();
    dx = where.x < border_.x ? -1 : where.x > w - border_.x ? 1 : 0;
    dy = where.y < border_.y ? -1 : where.y > h - border_.y ? 1 : 0;
}

int32_t UWindowDragger::cursorKindFor(int32_t dx, int32_t dy)
{
    if (!dx && !dy)
        return 0;
    if (dx && dy)
        return dx == dy ? 7 : 8;
    return dx ? 5 : 6;
}

bool UWindowDragger::setResizeCursor(UView* view, int32_t dx, int32_t dy)
{
    const int32_t kind = cursorKindFor(dx, dy);
    if (!kind)
        return false;
    if (UController* controller = UController::get())
        controller->setCursor(UCursor::createSystemCursor(kind), view);
    return true;
}

bool UWindowDragger::setCursorForPoint(UWindow* window, const UPoint& where)
{
    if (!canResize(window))
        return false;
    int32_t dx = 0, dy = 0;
    findZone(window, where, dx, dy);
    return setResizeCursor(window, dx, dy);
}

bool UWindowDragger::onMouseDown(UWindow* window)
{
    UController* controller = UController::get();
    if (!window || !controller || controller->getClickButton() != platform::ButtonLeft)
        return false;
    if (canResize(window)) {
        UPoint where = controller->getMousePosition();
        window->screenToLocal(where);
        where.x += window->getClientRect().left; // from client to window coordinates
        where.y += window->getClientRect().top;
        int32_t dx = 0, dy = 0;
        findZone(window, where, dx, dy);
        if (resizeLoop(window, dx, dy))
            return true;
    }
    if ((window->getStyle() & kDraggable) && !window->isMaximized()) {
        startMove(window);
        return true;
    }
    return false;
}

bool UWindowDragger::resizeLoop(UWindow* window, int32_t dx, int32_t dy)
{
    UController* controller = UController::get();
    if ((!dx && !dy) || !window || !controller)
        return false;
    const URect start = window->getSize();
    URect r(start);
    URect limits;
    window->getSizeLimits(limits); // minimum width and height, maximum width and height
    const UPoint origin = controller->getMousePosition();
    const auto sizeTo = [&](const UPoint& m) {
        if (dx < 0)
            r.left = start.left + m.x - origin.x;
        else if (dx > 0)
            r.right = start.right + m.x - origin.x;
        if (dy < 0)
            r.top = start.top + m.y - origin.y;
        else if (dy > 0)
            r.bottom = start.bottom + m.y - origin.y;
        // Below the minimum or above the maximum, the dragged edge stops; the other stays put.
        const auto fit = [](int32_t& low, int32_t& high, int32_t dir, int32_t minimum, int32_t maximum) {
            const int32_t size = high - low;
            const int32_t wanted = size < minimum ? minimum : size > maximum ? maximum : size;
            if (wanted == size)
                return;
            if (dir < 0)
                low = high - wanted;
            else
                high = low + wanted;
        };
        fit(r.left, r.right, dx, limits.left, limits.right);
        fit(r.top, r.bottom, dy, limits.top, limits.bottom);
        window->setSize(r, true);
    };
    UPoint last = origin;
    resizing_ = true;
    while (controller->getMouseButtons() != 0 && controller->processMessage()) {
        const UPoint m = controller->getMousePosition();
        if (m.x == last.x && m.y == last.y)
            continue;
        sizeTo(m);
        last = m;
        controller->flushPaintAndTimers();
        setResizeCursor(window, dx, dy);
    }
    // The release may be known before the moves that led to it were handled: the size is the one
    // where the button went up.
    const UPoint released = controller->getMousePositionNow();
    if (released.x != last.x || released.y != last.y)
        sizeTo(released);
    resizing_ = false;
    controller->setCursor(nullptr, window);
    return true;
}

void UWindowDragger::startMove(UWindow* window)
{
    UController* controller = UController::get();
    if (!window || !controller)
        return;
    UPoint position;
    window->getPosition(position);
    const UPoint m = controller->getMousePosition();
    capturing_ = true;
    dragOffset_ = UPoint(position.x - m.x, position.y - m.y);
    if (platform::WindowSystem* layer = UWindow::getLayer(); layer && window->getLayerWindow())
        layer->setCapture(static_cast<platform::WindowHandle>(window->getLayerWindow()));
}

void UWindowDragger::onMouseMove(UWindow* window)
{
    UController* controller = UController::get();
    if (controller)
        moveTo(window, controller->getMousePosition());
}

void UWindowDragger::moveTo(UWindow* window, UPoint m)
{
    if (!capturing_ || !window)
        return;
    m.clamp(UDesktop::getScreenBounds());
    UWindow::setPositionCheckSkipped(true);
    window->setPosition(UPoint(m.x + dragOffset_.x, m.y + dragOffset_.y));
    UWindow::setPositionCheckSkipped(false);
}

void UWindowDragger::onMouseUp(UWindow* window)
{
    if (!capturing_)
        return;
    // The release may be known before the moves that led to it were handled: the window ends
    // where the button went up.
    if (UController* controller = UController::get())
        moveTo(window, controller->getMousePositionNow());
    capturing_ = false;
    if (platform::WindowSystem* layer = UWindow::getLayer())
        layer->releaseCapture();
}
