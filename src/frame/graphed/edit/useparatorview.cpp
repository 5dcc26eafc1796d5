// The separator bar: construction between two views, dragging with a ghost or live, moving the
// views along, pushing the other bars of a stack, and keeping the least extents.
#include "frame/graphed/edit/useparatorview.h"

#include <algorithm>
#include <cstdlib>

#include "collect/cmlinkedlist.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/graphed/edit/grubberband.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"

OX_REGISTER_CLASS(USeparatorView, 0)

namespace {

void sendToWindow(UView* window, const char* name)
{
    FRef<FMessage> message = FRef<FMessage>::adopt(new FMessage(name));
    window->handleMessage(*message);
}

} // namespace

USeparatorView::USeparatorView(UView* a, UView* b, uint32_t flags) : UView(URect(), "Separator"), flags_(flags)
{
    if (!a || !b)
        return;
    firstViews_.push_back(a);
    secondViews_.push_back(b);
    // The open question of flags 0x2 and 0x4 on stacked bars is settled by the drag axis.
    if (flags_ & kFixedSecondLimit)
        secondLimit_ = stacked() ? a->getSize().getHeight() : a->getSize().getWidth();
    else if (flags_ & kFixedFirstLimit)
        firstLimit_ = stacked() ? b->getSize().getHeight() : b->getSize().getWidth();
    URect ra = a->getSize(), rb = b->getSize();
    int32_t& aEnd = stacked() ? ra.bottom : ra.right;
    int32_t& bStart = stacked() ? rb.top : rb.left;
    const int32_t attach = stacked() ? 0x700 : 0xB00;
    a->setAttachment(attach);
    setAttachment(attach);
    int32_t gap = bStart - aEnd;
    if (gap < 0) {
        if (flags_ & kKeepFirst)
            bStart = aEnd;
        else if (flags_ & kKeepSecond)
            aEnd = bStart;
        else {
            const int32_t half = -gap / 2;
            aEnd -= half;
            bStart += -gap - half;
        }
        gap = 0;
    }
    if (gap < getThickness()) {
        if (flags_ & kKeepFirst) {
            bStart += getThickness();
        } else if (flags_ & kKeepSecond) {
            aEnd -= getThickness();
        } else {
            const int32_t middle = bStart - gap / 2;
            aEnd = middle - 2;
            bStart = middle + 2;
        }
    }
    if (!(flags_ & kKeepFirst))
        a->setSize(ra, true);
    if (!(flags_ & kKeepSecond))
        b->setSize(rb, true);
    b->setAttachment(0xF00);
    URect bar = stacked() ? URect(std::max(ra.left, rb.left), aEnd, std::min(ra.right, rb.right), bStart)
                          : URect(aEnd, std::max(ra.top, rb.top), bStart, std::min(ra.bottom, rb.bottom));
    setSize(bar, false);
}

UView* USeparatorView::at(const std::vector<UView*>& list, int32_t index)
{
    return index < 0 || index >= static_cast<int32_t>(list.size()) ? nullptr : list[static_cast<size_t>(index)];
}

bool USeparatorView::removeView(UView* view)
{
    for (auto* list : {&firstViews_, &secondViews_, &partnerViews_}) {
        auto found = std::find(list->begin(), list->end(), view);
        if (found != list->end()) {
            list->erase(found);
            return true;
        }
    }
    return UView::removeView(view);
}

bool USeparatorView::containsView(const UView* view) const
{
    for (const auto* list : {&firstViews_, &secondViews_, &partnerViews_})
        if (std::find(list->begin(), list->end(), view) != list->end())
            return true;
    return false;
}

void USeparatorView::setFirstLimit(int32_t extent)
{
    if (!(flags_ & kFixedFirstLimit))
        firstLimit_ = extent;
}

void USeparatorView::setSecondLimit(int32_t extent)
{
    if (!(flags_ & kFixedSecondLimit))
        secondLimit_ = extent;
}

int32_t USeparatorView::startOf(UView* view) const
{
    UPoint p(0, 0);
    view->frameToWindow(p);
    return stacked() ? p.y : p.x;
}

int32_t USeparatorView::endOf(UView* view) const { return startOf(view) + extentOf(view); }

int32_t USeparatorView::extentOf(UView* view) const
{
    return stacked() ? view->getSize().getHeight() : view->getSize().getWidth();
}

bool USeparatorView::draw(const URect&)
{
    UDrawPort port(this);
    getScheme()->drawSeparator(port, URect(0, 0, getWidth(), getHeight()));
    return true;
}

bool USeparatorView::onMouseEnter(const UPoint&)
{
    if (UController* controller = UController::get())
        controller->setCursor(UCursor::get(stacked() ? 9 : 8), this);
    return true;
}

bool USeparatorView::onMouseExit(const UPoint&)
{
    if (!(flags_ & kDragging))
        if (UController* controller = UController::get())
            controller->setCursor(nullptr, nullptr);
    return true;
}

bool USeparatorView::onMouseDown(const UPoint& where)
{
    UView* window = getWindow();
    UController* controller = UController::get();
    UView* first = getFirstView();
    UView* second = getSecondView();
    if (!window || !controller || !first || !second)
        return false;
    sendToWindow(window, "Begin Manipulation");
    flags_ |= kDragging;
    UPoint pressed(where);
    localToWindow(pressed);
    const int32_t grab = stacked() ? where.y : where.x;
    int32_t position = (stacked() ? pressed.y : pressed.x) - grab;
    int32_t lower = startOf(first) + firstLimit_;
    int32_t upper = endOf(second) - secondLimit_;
    if (flags_ & kFixedSecondLimit)
        upper = lower + secondLimit_;
    else if (flags_ & kFixedFirstLimit)
        lower = upper - firstLimit_;
    const bool live = (flags_ & kLive) != 0;
    FRef<GRubberBand> ghost;
    if (!live) {
        UPoint corner(0, 0);
        frameToWindow(corner);
        const URect start(corner.x, corner.y, corner.x + getSize().getWidth(), corner.y + getSize().getHeight());
        ghost = FRef<GRubberBand>::adopt(new GRubberBand(window, start, UPoint(corner.x, corner.y), GRubberBand::kMoveAll));
        ghost->show();
    }
    int32_t total = 0;
    while (controller->getMouseButtons() != 0 && !UController::isQuitting()) {
        controller->flushPaintAndTimers();
        UPoint mouse;
        window->getMousePosition(mouse);
        const int32_t now = std::clamp((stacked() ? mouse.y : mouse.x) - grab, lower, std::max(lower, upper));
        if (now == position)
            continue;
        const int32_t step = now - position;
        position = now;
        total += step;
        if (live) {
            moveBy(step, true, true);
        } else {
            UPoint anchor(0, 0);
            frameToWindow(anchor);
            ghost->trackTo(stacked() ? UPoint(anchor.x, anchor.y + total) : UPoint(anchor.x + total, anchor.y));
        }
    }
    if (!live) {
        ghost->hide();
        if (total != 0)
            moveBy(total, true, true);
    }
    flags_ &= ~kDragging;
    sendToWindow(window, "End Manipulation");
    return true;
}

void USeparatorView::resize(UView* view, const URect& frame, bool redraw)
{
    if (UView* parent = view->getParent())
        parent->setChildSize(view, frame, redraw);
    else
        view->setSize(frame, redraw);
}

bool USeparatorView::pushOthers(int32_t& delta, bool)
{
    UView* parent = getParent();
    if (!stacked() || !parent)
        return false;
    CmLinkedList found;
    parent->collectViews("USeparatorView", found);
    std::vector<USeparatorView*> bars;
    for (int32_t i = 0; i < found.getCount(); ++i) {
        auto* bar = static_cast<USeparatorView*>(found.at(i));
        if (!bar->stacked())
            continue;
        auto at = std::find_if(bars.begin(), bars.end(), [&](USeparatorView* b) { return b->getSize().top >= bar->getSize().top; });
        bars.insert(at, bar);
    }
    if (bars.size() < 2)
        return false;
    auto self = std::find(bars.begin(), bars.end(), this);
    if (self == bars.end() || self == bars.begin())
        return false;
    USeparatorView* stretching = nullptr;
    for (auto it = bars.begin(); it != self; ++it)
        if (UView* first = (*it)->getFirstView(); first && (first->getAttachment() & 0xA00) == 0xA00)
            stretching = *it;
    if (!stretching)
        stretching = bars.front();
    bool reduced = false;
    if (delta < 0) {
        UView* first = stretching->getFirstView();
        const int32_t room = first ? std::max(0, first->getSize().getHeight() - stretching->firstLimit_) : 0;
        if (room < -delta) {
            delta = -room;
            reduced = true;
        }
    }
    auto from = std::find(bars.begin(), bars.end(), stretching);
    if (delta < 0) {
        for (auto it = from; it != self; ++it)
            (*it)->moveBy(delta, true, false);
    } else if (delta > 0) {
        for (auto it = self; it != from;) {
            --it;
            (*it)->moveBy(delta, true, false);
        }
    }
    return reduced;
}

void USeparatorView::moveBy(int32_t delta, bool redraw, bool cascade)
{
    UView* window = getWindow();
    UWindow* shown = fCast<UWindow>(window);
    const bool wasDeferred = shown && shown->isDrawingDeferred();
    if (shown)
        shown->setDeferDrawing(true);
    if (cascade && delta < 0)
        pushOthers(delta, true);
    for (UView* view : firstViews_) {
        URect r = view->getSize();
        (stacked() ? r.bottom : r.right) += delta;
        resize(view, r, redraw);
    }
    for (UView* view : secondViews_) {
        URect r = view->getSize();
        (stacked() ? r.top : r.left) += delta;
        resize(view, r, redraw);
    }
    for (UView* view : partnerViews_) {
        URect r = view->getSize();
        r.offset(stacked() ? 0 : delta, stacked() ? delta : 0);
        resize(view, r, redraw);
    }
    URect own = getSize();
    own.offset(stacked() ? 0 : delta, stacked() ? delta : 0);
    resize(this, own, redraw);
    if (cascade && delta > 0)
        pushOthers(delta, false);
    if (shown && !wasDeferred) {
        FDependencies::flushDeferred();
        shown->setDeferDrawing(false);
        shown->invalidate();
        shown->paint(true);
    }
}

void USeparatorView::sizeChanged(const URect& oldClientRect)
{
    const URect before = getSize();
    UView::sizeChanged(oldClientRect);
    UView* first = getFirstView();
    UView* second = getSecondView();
    if (!first || !second || (flags_ & kDragging))
        return;
    const int32_t e1 = extentOf(first), e2 = extentOf(second);
    int32_t move = 0;
    bool allowed = true;
    if (e1 < firstLimit_) {
        move = firstLimit_ - e1;
        allowed = e1 + e2 - firstLimit_ >= secondLimit_;
    }
    if (e2 < secondLimit_) {
        const bool firstHeld = move == 0 || allowed;
        move = -(secondLimit_ - e2);
        allowed = firstHeld && e1 + secondLimit_ - e2 >= firstLimit_;
    }
    if (allowed && move != 0)
        moveBy(move, true, true);
    if (!before.isEqual(getSize()))
        invalidate();
}
