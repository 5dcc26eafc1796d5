// The group view's drag loops: separators followed by an outline sprite or moved live, and groups
// dragged as an outline or as a moving picture of themselves; Escape cancels each.
#include <memory>

#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/usprite.h"
#include "frame/gui/core/utransform2d.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/skinned/udesktopoutline.h"
#include "frame/gui/skinned/ugroupborder.h"
#include "frame/gui/skinned/ugroupview.h"
#include "frame/values/uvalue.h"

namespace {

constexpr int kSeparatorBrush = 9;
constexpr int kPictureFramePen = 9;

void drawSeparatorOutline(UDrawPort& port, USprite& sprite)
{
    port.setBrush(UBrush(kSeparatorBrush));
    port.fillRect(sprite.getRect());
}

// The picture taken when the drag started (the sprite's owner), framed two pixels wide.
void drawGroupPicture(UDrawPort& port, USprite& sprite)
{
    const URect& r = sprite.getRect();
    if (auto* picture = fCast<UBitmap>(sprite.getOwner()))
        port.drawBitmap(picture, URect(r.getWidth(), r.getHeight()), r, UBitmap::kCopyMode);
    UPen pen(kPictureFramePen);
    pen.width = 2;
    port.setPen(pen);
    port.frameRect(URect(r.left + 1, r.top + 1, r.right, r.bottom));
}

URect toDevice(UDrawPort& port, const URect& r)
{
    const UTransform2D& t = port.getTransform();
    return URect(r.left * t.scaleX + t.offsetX, r.top * t.scaleY + t.offsetY, r.right * t.scaleX + t.offsetX,
                 r.bottom * t.scaleY + t.offsetY);
}

// What the loop drew straight into the window's pixels goes to the screen.
void present(UView* view)
{
    if (auto* window = view ? fCast<UWindow>(view->getWindow()) : nullptr)
        window->presentToLayer();
}

URect toView(const UView* from, const UView* to, const URect& r)
{
    UPoint topLeft(r.left, r.top);
    from->localToScreen(topLeft);
    to->screenToLocal(topLeft);
    return URect(topLeft, r.getWidth(), r.getHeight());
}

} // namespace

void UGroupView::trackSeparator(UGroup* group, const UPoint& start, bool live)
{
    UNestedLoop& loop = UNestedLoop::get();
    auto offsetNow = [&] {
        UPoint p = loop.getMousePosition();
        screenToLocal(p);
        return isHorizontal() ? p.x - start.x : p.y - start.y;
    };
    auto paintNow = [this] {
        if (auto* window = fCast<UWindow>(getWindow()))
            window->paint(true);
    };
    if (live) {
        int32_t applied = 0;
        while (loop.getMouseButtons() != 0 && loop.flushPaintAndTimers() && !loop.isEscapePressed()) {
            int32_t step = offsetNow() - applied;
            if (step != 0 && resizeGroup(group, step, true)) {
                applied += step;
                paintNow();
            }
        }
        return;
    }
    // Outline mode: a sprite shaped like the separator shows where it would go; the last offset the
    // groups can make is applied when the button goes up.
    FRef<USprite> sprite = FRef<USprite>::adopt(new USprite(getSeparator(group), 0, drawSeparatorOutline, start, this));
    int32_t possible = 0;
    bool cancelled = false;
    {
        UDrawPort port(this);
        sprite->show(port, sprite->getRect());
        present(this);
        while (loop.getMouseButtons() != 0 && loop.flushPaintAndTimers()) {
            if (loop.isEscapePressed()) {
                cancelled = true;
                break;
            }
            int32_t test = offsetNow();
            if (resizeGroup(group, test, false)) {
                possible = test;
                sprite->moveTo(port, isHorizontal() ? UPoint(start.x + possible, start.y)
                                                    : UPoint(start.x, start.y + possible));
                present(this);
            }
        }
        sprite->hide(port);
        present(this);
    }
    if (!cancelled && possible != 0 && resizeGroup(group, possible, true))
        paintNow();
}

// The live picture stays within the group view's window (it is a sprite on that window); the
// outline follows the pointer over every window of the program.
void UGroupView::dragGroup(UGroup* group, const UPoint& grab)
{
    UNestedLoop& loop = UNestedLoop::get();
    UView* window = getWindow();
    UGroupBorder* border = group->getBorderView();
    const URect frame = border ? border->getSize() : URect();
    const bool live = window && border && ((style_ & kLiveDrag) || loop.getModifiers() != 0);
    std::unique_ptr<UDrawPort> port;
    FRef<UBitmap> picture;
    FRef<USprite> sprite;
    UDesktopOutline outline(UPoint(frame.getWidth(), frame.getHeight()), grab);
    if (live) {
        const URect start = toView(this, window, frame);
        port = std::make_unique<UDrawPort>(window);
        picture = FRef<UBitmap>::adopt(new UBitmap(UPoint(start.getWidth(), start.getHeight())));
        picture->createHandle();
        picture->copyFromDevice(port->getDevice(), toDevice(*port, start), URect(start.getWidth(), start.getHeight()),
                                UBitmap::kCopyMode);
        sprite = FRef<USprite>::adopt(
            new USprite(start, 0, drawGroupPicture, UPoint(start.left + grab.x, start.top + grab.y), picture.get()));
        sprite->show(*port, sprite->getRect());
        present(window);
    }
    bool cancelled = false;
    while (loop.getMouseButtons() != 0 && loop.flushPaintAndTimers()) {
        if (loop.isEscapePressed()) {
            cancelled = true;
            break;
        }
        UPoint pointer = loop.getMousePosition();
        if (sprite) {
            window->screenToLocal(pointer);
            sprite->moveTo(*port, pointer);
            present(window);
        } else if (border) {
            outline.moveTo(pointer);
        }
    }
    if (sprite) {
        sprite->hide(*port);
        present(window);
    }
    outline.hide();
    if (cancelled)
        return;
    const UPoint screen = loop.getMousePosition();
    UPoint local = screen;
    screenToLocal(local);
    URect bounds;
    getBounds(bounds);
    if (bounds.pointInside(local)) {
        if (style_ & kMoveInside)
            moveGroupTo(group, local);
        return;
    }
    UDesktop* desktop = UDesktop::get();
    if (UWindow* under = desktop ? desktop->findViewAt(screen) : nullptr) {
        UPoint inWindow = screen;
        under->screenToLocal(inWindow);
        UView* hit = under->findViewAt(inWindow, true);
        UGroupView* target = fCast<UGroupView>(hit);
        if (!target && hit)
            target = static_cast<UGroupView*>(hit->findParentOfClass("UGroupView"));
        if (target && target != this) {
            UPoint inTarget = screen;
            target->screenToLocal(inTarget);
            transferGroup(group, target, inTarget);
        }
        return;
    }
    if (group->getFlags() & UGroup::kFloatable) {
        group->hide();
        group->setState(UGroup::kFloating);
        group->openFloating(UPoint(screen.x - grab.x, screen.y - grab.y), this);
        group->getVisibleValue()->setValue(1);
    }
}
