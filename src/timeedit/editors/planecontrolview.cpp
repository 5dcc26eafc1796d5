// PLaneControlView: the lane strip's look, its clicks and double clicks, and the drag that moves a
// lane, shown by a bar over the lanes.
#include "timeedit/editors/planecontrolview.h"

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/geditctrler.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/uscroller.h"
#include "frame/gui/core/usprite.h"
#include "frame/gui/core/uwindow.h"
#include "timeedit/editors/peditunitcontroller.h"
#include "timeedit/editors/ptimeeditcontroller.h"

OX_REGISTER_CLASS(PLaneControlView, 0)

namespace {

constexpr int kBackgroundColor = 0;
constexpr int kActiveFrameColor = 12;
constexpr int kDragBarColor = 12;
constexpr int kInsertionBarColor = 15;
constexpr int32_t kActiveFrameWidth = 5;
constexpr int32_t kScrollMargin = 10;
constexpr int32_t kSpriteHalfHeight = 10;

void fillBar(UDrawPort& port, const URect& r, int32_t halfHeight, int color)
{
    const int32_t centre = r.top + r.getHeight() / 2;
    port.setBrush(UBrush(color));
    port.fillRect(URect(r.left, centre - halfHeight, r.right, centre + halfHeight));
}

// The lane being dragged: a thin bar where the mouse is.
void drawDragBar(UDrawPort& port, USprite& sprite) { fillBar(port, sprite.getRect(), 1, kDragBarColor); }

// The place the lane would go: a thicker bar at a lane's edge.
void drawInsertionBar(UDrawPort& port, USprite& sprite) { fillBar(port, sprite.getRect(), 2, kInsertionBarColor); }

// What the loop drew straight into the window's pixels goes to the screen.
void present(UView* view)
{
    if (auto* window = view ? fCast<UWindow>(view->getWindow()) : nullptr)
        window->presentToLayer();
}

FMessage* actionMessage(const char* name, PEditUnitController* unit, GAction*& action)
{
    action = new GAction("Edit", name);
    action->addObject("Controller", unit, false);
    auto* message = new FMessage(kActionExecute);
    message->setObject("Action", action, true);
    return message;
}

} // namespace

PLaneControlView::PLaneControlView(const URect& rect, PEditUnitController* unit)
    : UView(rect, "Lane Control"), unit_(unit), active_(unit && unit->isActive())
{
}

GEditController* PLaneControlView::getEditController() const { return unit_ ? unit_->getController() : nullptr; }

void PLaneControlView::setActive(bool active)
{
    active_ = active;
    invalidate();
}

bool PLaneControlView::draw(const URect& update)
{
    {
        UDrawPort port(this);
        const URect client(0, 0, getWidth(), getHeight());
        port.setBrush(UBrush(kBackgroundColor));
        port.fillRect(client);
        if (active_) {
            UPen pen = port.getPen();
            pen.color = UPen(kActiveFrameColor).color;
            pen.width = kActiveFrameWidth;
            port.setPen(pen);
            port.frameRect(client);
        }
    }
    return UView::draw(update);
}

bool PLaneControlView::onMouseDown(const UPoint& where)
{
    const int32_t modifiers = UNestedLoop::get().getModifiers() & 3;
    if (!unit_)
        return false;
    unit_->activate();
    if (UController* controller = UController::get()) {
        if (controller->detectDoubleClick())
            sendDoubleClickAction(modifiers);
        else if (controller->detectDrag())
            trackLaneMove();
    }
    return UView::onMouseDown(where);
}

bool PLaneControlView::sendDoubleClickAction(int32_t modifiers)
{
    GEditController* controller = getEditController();
    if (!controller)
        return false;
    const bool shift = (modifiers & 1) != 0;
    const bool alt = (modifiers & 2) != 0;
    GAction* action = nullptr;
    if (!shift && !alt) {
        FRef<FMessage> message = FRef<FMessage>::adopt(actionMessage("OwnWindow", unit_, action));
        controller->handleMessage(*message);
        return true;
    }
    if (alt && !shift) {
        FMessenger::postMessage(controller, actionMessage("Cut EditLane", unit_, action));
        return true;
    }
    return false;
}

int32_t PLaneControlView::insertionBarY(const URect& lane, int32_t targetIndex, int32_t sourceIndex)
{
    return targetIndex < sourceIndex ? lane.top : lane.bottom;
}

bool PLaneControlView::trackLaneMove()
{
    auto* controller = fCast<PTimeEditController>(getEditController());
    UView* container = controller ? controller->getLanesContainer() : nullptr;
    if (!container)
        return false;
    const int32_t source = controller->getLaneIndex(unit_);
    UNestedLoop& loop = UNestedLoop::get();
    auto mouseInContainer = [&] {
        UPoint p = loop.getMousePosition();
        container->screenToLocal(p);
        return p;
    };
    UScroller scroller(kScrollMargin);
    scroller.reset();
    const UPoint start = mouseInContainer();
    const int32_t width = container->getSize().getWidth();
    FRef<USprite> sprite = FRef<USprite>::adopt(new USprite(
        URect(0, start.y - kSpriteHalfHeight, width, start.y + kSpriteHalfHeight), 0, drawDragBar, start, this));
    int32_t target = -1;
    {
        UDrawPort port(container);
        sprite->show(port, sprite->getRect());
        present(container);
        while (loop.getMouseButtons() != 0 && loop.flushPaintAndTimers()) {
            const bool scrolls = scroller.check(container);
            if (scrolls) {
                sprite->hide(port);
                scroller.scroll();
            }
            const UPoint mouse = mouseInContainer();
            UView* lane = controller->findLaneAt(mouse, target);
            if (target == source) {
                sprite->setDrawCallback(drawDragBar);
                sprite->moveTo(port, UPoint(start.x, mouse.y));
            } else if (lane && target >= 0) {
                sprite->setDrawCallback(drawInsertionBar);
                sprite->moveTo(port, UPoint(start.x, insertionBarY(lane->getSize(), target, source)));
            }
            if (scrolls)
                sprite->show(port, sprite->getRect());
            present(container);
        }
        sprite->hide(port);
        present(container);
    }
    if (target >= 0 && target != source) {
        GAction* action = nullptr;
        FMessage* message = actionMessage("Move EditLane", unit_, action);
        action->addInt("NewIndex", target);
        FMessenger::postMessage(controller, message);
    }
    return true;
}
