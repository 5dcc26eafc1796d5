// The view tree: construction and destruction, children, visibility, visible rectangles,
// invalidation, drawing order, coordinate conversions and searches.
#include "frame/gui/core/uview.h"

#include <memory>
#include <ostream>
#include <vector>

#include "collect/cmcontainer.h"
#include "collect/cmlinkedlist.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawdevice.h"
#include "frame/gui/core/udrawviewlink.h"
#include "frame/gui/core/uieventcollection.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uphysicaldrawdevice.h"
#include "frame/gui/core/uscheme.h"

OX_REGISTER_CLASS(UView, 0)

UView::UView() = default;

UView::UView(const URect& sizeRect, const char* name) : flags_(kVisible | kPropagateResize), sizeRect_(sizeRect), name_(name)
{
    clientRect_ = URect(sizeRect_.getWidth(), sizeRect_.getHeight());
}

UView::UView(const UView& other)
    : FShared(other), flags_(other.flags_), clientRect_(other.clientRect_), sizeRect_(other.sizeRect_),
      name_(other.name_), tooltip_(other.tooltip_)
{
}

UView::~UView()
{
    if (children_) {
        CmAutoPtr<CmIterator> walk(children_->createIterator());
        while (!walk->isDone()) {
            auto* child = static_cast<UView*>(walk->next());
            child->parent_ = nullptr;
            child->release();
        }
        delete children_;
        children_ = nullptr;
    }
    if (UController* controller = UController::get())
        controller->forgetView(this);
    if (UIEventCollection* events = UIEventCollection::peekInstance())
        events->removeView(this);
    CmObject::changed(2);
    FDependencies::removeDependent(this, nullptr);
}

void UView::release()
{
    // The buffer in drawDevice_ still points here; it deletes us when it takes itself away.
    if (drawDevice_ && getRetainCount() == 1) {
        releasePending_ = true;
        return;
    }
    FShared::release();
}

void UView::setDrawDevice(UDrawDevice* device)
{
    drawDevice_ = device;
    if (!device && releasePending_) {
        releasePending_ = false;
        FShared::release();
    }
}

void UView::dump(std::ostream& out) const
{
    out << getClassName() << " \"" << getName() << "\" (" << sizeRect_.left << ", " << sizeRect_.top << ", "
        << sizeRect_.right << ", " << sizeRect_.bottom << ")\n";
}

// ---- Children -----------------------------------------------------------------------------------

bool UView::forChildren(bool backward, const std::function<bool(UView*)>& visit) const
{
    if (!children_)
        return false;
    std::vector<UView*> children;
    CmAutoPtr<CmIterator> walk(children_->createIterator());
    if (backward)
        walk->last();
    while (!walk->isDone())
        children.push_back(static_cast<UView*>(backward ? walk->previous() : walk->next()));
    // Kept alive while they are visited, so a handler may take them out of the list.
    for (UView* child : children)
        child->retain();
    bool stopped = false;
    for (UView* child : children)
        if (!stopped && visit(child))
            stopped = true;
    for (UView* child : children)
        child->release();
    return stopped;
}

bool UView::addView(UView* child)
{
    if (!child)
        return false;
    if (child->parent_)
        child->parent_->removeView(child); // a view is in one child list only
    if (!children_)
        children_ = new CmLinkedList;
    children_->append(child);
    child->parent_ = this;
    child->updateClientRect();
    if (isVisible()) {
        child->attached(this);
        invalidate(child->sizeRect_);
    }
    return true;
}

bool UView::moveChildInList(UView* child, int32_t index)
{
    if (!children_ || !child || child->parent_ != this || !children_->removeObject(child))
        return false;
    if (index < 0 || index >= children_->getCount())
        return children_->append(child);
    return children_->insertAt(index, child);
}

std::vector<UView*> UView::listChildren() const
{
    std::vector<UView*> children;
    std::unique_ptr<CmIterator> walk(newChildIterator());
    while (walk && !walk->isDone())
        children.push_back(static_cast<UView*>(walk->next()));
    return children;
}

bool UView::removeView(UView* child)
{
    if (!children_ || !child || child->parent_ != this)
        return false;
    if (isVisible()) {
        child->removed(this);
        invalidate(child->sizeRect_);
    }
    children_->removeObject(child);
    child->parent_ = nullptr;
    return true;
}

bool UView::hasView(const UView* view) const
{
    if (!children_ || !view)
        return false;
    return forChildren(false, [view](UView* child) { return child == view || child->hasView(view); });
}

bool UView::bringViewToFront(UView* child)
{
    if (!children_)
        return false;
    if (child && children_->removeObject(child))
        children_->append(child);
    return true;
}

UView* UView::findParentOfClass(const char* className) const
{
    for (UView* view = parent_; view; view = view->parent_)
        if (view->isClass(className))
            return view;
    return nullptr;
}

bool UView::isDescendantOf(const UView* view) const
{
    for (UView* ancestor = parent_; ancestor; ancestor = ancestor->parent_)
        if (ancestor == view)
            return true;
    return false;
}

CmIterator* UView::newChildIterator() const { return children_ ? children_->createIterator() : nullptr; }

UView* UView::getFirstView() const { return children_ ? static_cast<UView*>(children_->at(0)) : nullptr; }

UView* UView::getLastView() const
{
    return children_ && children_->getCount() > 0 ? static_cast<UView*>(children_->at(children_->getCount() - 1)) : nullptr;
}

UView* UView::getNextView(const UView* child) const
{
    if (!children_)
        return nullptr;
    const int32_t index = children_->indexOf(child);
    return index < 0 ? nullptr : static_cast<UView*>(children_->at(index + 1));
}

UView* UView::getPreviousView(const UView* child) const
{
    if (!children_)
        return nullptr;
    const int32_t index = children_->indexOf(child);
    return index <= 0 ? nullptr : static_cast<UView*>(children_->at(index - 1));
}

int32_t UView::getViewCount() const { return children_ ? children_->getCount() : 0; }

void UView::collectViews(const char* className, CmContainer& into)
{
    forChildren(false, [&](UView* child) {
        if (child->isKindOf(className))
            into.add(child);
        child->collectViews(className, into);
        return false;
    });
}

// ---- Flags, names, rectangles ---------------------------------------------------------------------

void UView::setName(const char* name) { name_.assign(name); }

void UView::setHilite(bool hilite)
{
    if (isHilited() == hilite)
        return;
    setFlag(kHilited, hilite);
    invalidate();
}

void UView::setMarked(bool marked)
{
    if (isMarked() == marked)
        return;
    setFlag(kMarked, marked);
    invalidate();
}

void UView::enable(bool enabled) { setFlag(kDisabled, !enabled); }

void UView::setAttachment(int32_t bits)
{
    // The low byte stays; every higher bit comes from the 16-bit argument, sign-extended.
    const auto extended = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(bits)));
    flags_ = (flags_ & 0xff) | (extended & ~0xffu);
}

URect& UView::getBounds(URect& out) const
{
    out = URect(getWidth(), getHeight());
    return out;
}

URect& UView::getFrameBounds(URect& out) const
{
    out = URect(sizeRect_.getWidth(), sizeRect_.getHeight());
    return out;
}

bool UView::isInsideClient(const UPoint& where) const
{
    URect bounds;
    return getBounds(bounds).pointInside(where);
}

void UView::updateClientRect() { clientRect_ = URect(sizeRect_.getWidth(), sizeRect_.getHeight()); }
void UView::updateSize() {}

// Both walk up to the root, clipping by each ancestor's client area, and keep the sum of the
// offsets on the way so that the answer can be moved back into the view's own coordinates.
bool UView::getVisibleRect(URect& out) const
{
    out = clientRect_;
    out.offset(sizeRect_.left, sizeRect_.top);
    return clipByAncestors(out, sizeRect_.getTopLeft() + clientRect_.getTopLeft());
}

bool UView::getVisibleFrameRect(URect& out) const
{
    out = sizeRect_;
    return clipByAncestors(out, sizeRect_.getTopLeft());
}

bool UView::clipByAncestors(URect& out, UPoint offset) const
{
    for (const UView* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        out.offset(ancestor->clientRect_.left, ancestor->clientRect_.top);
        out.intersect(ancestor->clientRect_);
        out.offset(ancestor->sizeRect_.left, ancestor->sizeRect_.top);
        offset += ancestor->clientRect_.getTopLeft() + ancestor->sizeRect_.getTopLeft();
    }
    out.offset(-offset.x, -offset.y);
    return !out.isEmpty();
}

// ---- Visibility and attachment ------------------------------------------------------------------

bool UView::isDrawingDeferred() const { return parent_ ? parent_->isDrawingDeferred() : true; }
bool UView::isVisible() const { return (flags_ & kVisible) && parent_ && parent_->isVisible(); }
bool UView::isAttached() const { return parent_ ? parent_->isAttached() : false; }
UView* UView::getWindow() { return parent_ ? parent_->getWindow() : nullptr; }

UScheme* UView::getScheme() { return parent_ ? parent_->getScheme() : UScheme::getDefaultScheme(); }

bool UView::show()
{
    if (flags_ & kVisible)
        return true;
    flags_ |= kVisible;
    if (isAttached())
        attached(parent_);
    invalidateInParent();
    return true;
}

bool UView::hide()
{
    if (!(flags_ & kVisible))
        return true;
    if (isAttached())
        removed(parent_);
    flags_ &= ~kVisible;
    invalidateInParent();
    return true;
}

void UView::attached(UView*)
{
    forChildren(false, [this](UView* child) {
        if (child->isVisible())
            child->attached(this);
        return false;
    });
}

void UView::removed(UView*)
{
    forChildren(false, [this](UView* child) {
        if (child->isVisible())
            child->removed(this);
        return false;
    });
}

// ---- Invalidation and drawing -------------------------------------------------------------------

bool UView::invalidate(const URect& rect)
{
    UView* window = getWindow();
    if (!window)
        return false;
    URect visible;
    getVisibleRect(visible);
    URect area(rect);
    area.intersect(visible);
    UPoint offset;
    localToWindowOffset(offset);
    area.offset(offset);
    return window->invalidate(area);
}

bool UView::validate(const URect& rect)
{
    UView* window = getWindow();
    if (!window)
        return false;
    URect area(rect);
    UPoint offset;
    localToWindowOffset(offset);
    area.offset(offset);
    return window->validate(area);
}

bool UView::invalidate()
{
    URect bounds;
    return invalidate(getBounds(bounds));
}

bool UView::invalidateInParent() { return parent_ ? parent_->invalidate(sizeRect_) : false; }

bool UView::draw(const URect& update)
{
    if (!children_)
        return false;
    forChildren(false, [&update](UView* child) {
        URect area(child->sizeRect_);
        if ((child->flags_ & kVisible) && area.intersect(update)) {
            area.offset(-child->sizeRect_.left, -child->sizeRect_.top);
            child->drawView(area);
        }
        return false;
    });
    return true;
}

bool UView::drawFrame(const URect&) { return true; }

bool UView::drawView(const URect& update)
{
    drawFrame(update);
    URect area(update);
    area.intersect(clientRect_);
    area.offset(-clientRect_.left, -clientRect_.top);
    draw(area);
    if (wantsFocus())
        showFocus(hasFocus());
    return true;
}

bool UView::redraw(const URect& rect)
{
    if (!isVisible())
        return true;
    if (isDrawingDeferred()) {
        invalidate(rect);
        return true;
    }
    // Erased with the background of the device that draws the view, then drawn at once.
    UPoint offset;
    if (UDrawDevice* device = getDrawDevice(offset)) {
        URect area(rect);
        area.offset(offset);
        device->eraseRect(area);
        device->release();
    }
    draw(rect);
    return true;
}

bool UView::redraw()
{
    URect visible;
    return getVisibleRect(visible) ? redraw(visible) : true;
}

UDrawDevice* UView::getDrawDevice(UPoint& offset)
{
    if (drawDevice_) {
        drawDevice_->retain();
        return drawDevice_;
    }
    if (!parent_)
        return nullptr;
    UPoint step;
    offset += localToParent(step);
    return parent_->getDrawDevice(offset);
}

// ---- Coordinate conversions ---------------------------------------------------------------------

bool UView::localToWindowOffset(UPoint& offset) const
{
    if (parent_)
        parent_->localToWindowOffset(offset);
    offset += sizeRect_.getTopLeft() + clientRect_.getTopLeft();
    return true;
}

UPoint& UView::localToParent(UPoint& p) const { return p += sizeRect_.getTopLeft() + clientRect_.getTopLeft(); }
UPoint& UView::parentToLocal(UPoint& p) const { return p -= sizeRect_.getTopLeft() + clientRect_.getTopLeft(); }
UPoint& UView::frameToParent(UPoint& p) const { return p += sizeRect_.getTopLeft(); }
UPoint& UView::parentToFrame(UPoint& p) const { return p -= sizeRect_.getTopLeft(); }

UPoint& UView::localToWindow(UPoint& p) const
{
    UPoint offset;
    localToWindowOffset(offset);
    return p += offset;
}

UPoint& UView::windowToLocal(UPoint& p) const
{
    UPoint offset;
    localToWindowOffset(offset);
    return p -= offset;
}

UPoint& UView::frameToWindow(UPoint& p) const { return localToWindow(p) -= clientRect_.getTopLeft(); }

UPoint& UView::windowToFrame(UPoint& p) const
{
    UPoint origin;
    return p -= frameToWindow(origin);
}

// The window's place on the screen belongs to the window layer; a window the layer does not show
// answers (0, 0), so that its screen coordinates are its window coordinates.
UPoint& UView::localToScreen(UPoint& p) const
{
    localToWindow(p);
    const UView* root = this;
    while (root->parent_)
        root = root->parent_;
    return p += root->getScreenOrigin();
}

UPoint& UView::screenToLocal(UPoint& p) const
{
    UPoint origin;
    return p -= localToScreen(origin);
}

UPoint& UView::frameToScreen(UPoint& p) const { return localToScreen(p) -= clientRect_.getTopLeft(); }

UPoint& UView::screenToFrame(UPoint& p) const
{
    UPoint origin;
    return p -= frameToScreen(origin);
}

UPoint UView::localToOther(UPoint p, const UView* other) const
{
    localToWindow(p);
    return other ? other->windowToLocal(p) : p;
}

// ---- Searches -----------------------------------------------------------------------------------

UView* UView::findChild(ViewTest test, void* data) const
{
    UView* found = nullptr;
    forChildren(false, [&](UView* child) { return test(child, data) && (found = child); });
    return found;
}

UView* UView::findChildBackward(ViewTest test, void* data) const
{
    UView* found = nullptr;
    forChildren(true, [&](UView* child) { return test(child, data) && (found = child); });
    return found;
}

UView* UView::findChildPast(ViewTest test, void* data, const UView* mark, bool backward) const
{
    UView* found = nullptr;
    bool passed = false;
    forChildren(backward, [&](UView* child) {
        if (!passed) {
            passed = child == mark;
            return false;
        }
        return test(child, data) && (found = child);
    });
    return found;
}

UView* UView::findChildAfter(ViewTest test, void* data, const UView* after) const
{
    return findChildPast(test, data, after, false);
}

UView* UView::findChildBefore(ViewTest test, void* data, const UView* before) const
{
    return findChildPast(test, data, before, true);
}

// Depth first: each child's subtree, then the child. Only views met after `after` count (all when
// `after` is null); `after` itself never does.
bool UView::findIn(ViewTest test, void* data, bool backward, const UView* after, bool& passed, UView*& found) const
{
    return forChildren(backward, [&](UView* child) {
        if (child->findIn(test, data, backward, after, passed, found))
            return true;
        if (child == after) {
            passed = true;
            return false;
        }
        if (passed && test(child, data)) {
            found = child;
            return true;
        }
        return false;
    });
}

UView* UView::findView(ViewTest test, void* data) const
{
    bool passed = true;
    UView* found = nullptr;
    findIn(test, data, false, nullptr, passed, found);
    return found;
}

UView* UView::findViewBackward(ViewTest test, void* data) const
{
    bool passed = true;
    UView* found = nullptr;
    findIn(test, data, true, nullptr, passed, found);
    return found;
}

UView* UView::findViewAfter(ViewTest test, void* data, const UView* view) const
{
    bool passed = false;
    UView* found = nullptr;
    findIn(test, data, false, view, passed, found);
    return found;
}

UView* UView::findViewBefore(ViewTest test, void* data, const UView* view) const
{
    bool passed = false;
    UView* found = nullptr;
    findIn(test, data, true, view, passed, found);
    return found;
}

namespace {
bool takesFocus(UView* view, void*) { return view->canTakeFocus(); }
} // namespace

UView* UView::findFirstFocusable() const { return findView(takesFocus, nullptr); }
UView* UView::findLastFocusable() const { return findViewBackward(takesFocus, nullptr); }

// ---- How draw ports and off-screen buffers reach views ------------------------------------------

namespace {
UPhysicalDrawDevice* viewDrawDevice(UView* view, UPoint& offset)
{
    // getDrawDevice already retained the device for us.
    UDrawDevice* device = view->getDrawDevice(offset);
    if (device && !device->isKindOf<UPhysicalDrawDevice>()) {
        device->release();
        return nullptr;
    }
    return static_cast<UPhysicalDrawDevice*>(device);
}

UPoint viewWindowOffset(UView* view)
{
    UPoint offset;
    view->localToWindowOffset(offset);
    return offset;
}

URect viewVisibleRect(UView* view)
{
    URect rect;
    view->getVisibleRect(rect);
    return rect;
}

URect viewVisibleFrameRect(UView* view)
{
    URect rect;
    view->getVisibleFrameRect(rect);
    return rect;
}

[[maybe_unused]] const bool gDrawViewLinked = [] {
    UDrawViewLink link;
    link.getDrawDevice = viewDrawDevice;
    link.localToWindowOffset = viewWindowOffset;
    link.getVisibleRect = viewVisibleRect;
    link.getVisibleFrameRect = viewVisibleFrameRect;
    link.getClientRect = [](UView* view) { return view->getClientRect(); };
    link.getParent = [](UView* view) { return view->getParent(); };
    link.setDrawDevice = [](UView* view, UDrawDevice* device) { view->setDrawDevice(device); };
    setDrawViewLink(link);
    return true;
}();
} // namespace
