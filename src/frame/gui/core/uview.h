// UView: the node of the view tree behind everything drawn on screen: flags, frame and client
// rectangles, children, coordinate conversions, visibility, invalidation, drawing order, layout,
// and the passing of mouse presses, keys and focus down the tree.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/urect.h"

class CmContainer;
class CmIterator;
class CmLinkedList;
class UDrawDevice;
class UDragPack;
class UScheme;
struct UKeyCode;

// Reference counted (created with one reference). A parent holds one reference to each child;
// addView takes over the caller's reference and removeView hands it back. Lives on the main
// thread. The root of a shown tree is a window, which overrides the operations that end at the
// root (visibility, attachment, deferred drawing, window offsets, invalidation).
//
// Coordinates: sizeRect (the frame) is in the parent's local coordinates; clientRect is in frame
// coordinates; a view draws, invalidates and receives mouse points in local coordinates, whose
// origin is the client area's top-left corner.
class UView : public FShared {
    OX_CLASS(UView, FShared)
public:
    static constexpr uint32_t kVisible = 0x1;
    static constexpr uint32_t kWantsFocus = 0x4;
    static constexpr uint32_t kHilited = 0x10;
    static constexpr uint32_t kFixedChildren = 0x20;
    static constexpr uint32_t kPropagateResize = 0x40;
    static constexpr uint32_t kDisabled = 0x80;
    static constexpr uint32_t kAttachLeft = 0x100;
    static constexpr uint32_t kAttachTop = 0x200;
    static constexpr uint32_t kAttachRight = 0x400;
    static constexpr uint32_t kAttachBottom = 0x800;
    // A child with any of these changes with its parent's size.
    static constexpr uint32_t kFollowsParent = kPropagateResize | kAttachLeft | kAttachTop | kAttachRight | kAttachBottom;
    static constexpr uint32_t kMarked = 0x4000;
    // Stacking modes of insertViewShifting and removeViewShifting.
    static constexpr int32_t kStackVertical = 0x1;
    static constexpr int32_t kStackForward = 0x2;

    // A test of the searches: a view and the caller's data.
    using ViewTest = bool (*)(UView* view, void* data);

    // Hidden, no frame.
    UView();
    // Visible, with the given frame and name.
    UView(const URect& sizeRect, const char* name);
    // The copy takes the flags, both rectangles, the name and the tooltip; it has no parent, no
    // children and no draw device of its own.
    UView(const UView& other);
    UView& operator=(const UView&) = delete;
    // Releases the children, makes the controller forget the view, then announces code 2.
    ~UView() override;

    // A view whose draw device (an off-screen buffer) is still installed is not deleted by its
    // last release: it is deleted when the buffer takes itself away (setDrawDevice (null)).
    void release() override;
    void dump(std::ostream& out) const override;

    virtual bool draw(const URect& update);
    virtual bool drawFrame(const URect& update);
    virtual void setHilite(bool hilite);
    virtual void setMarked(bool marked);
    virtual bool activate(bool active);
    virtual bool invalidate(const URect& rect);
    virtual bool validate(const URect& rect);
    virtual bool redraw(const URect& rect);
    virtual bool isDrawingDeferred() const;
    virtual bool isVisible() const;
    virtual bool show();
    virtual bool hide();
    virtual bool onMouseDown(const UPoint& where);
    virtual bool onMouseUp(const UPoint& where);
    virtual bool onMouseMove(const UPoint& where);
    virtual bool onMouseEnter(const UPoint& where);
    virtual bool onMouseExit(const UPoint& where);
    virtual void enable(bool enabled);
    virtual bool onKeyDown(const UKeyCode& key);
    virtual bool onKeyUp(const UKeyCode& key);
    virtual bool wantsFocus() const;
    virtual void onFocusGained();
    virtual void onFocusLost();
    virtual bool showFocus(bool show);
    virtual bool onIdle();
    virtual bool onDragEnter(UDragPack* pack, const UPoint& where);
    virtual bool onDragLeave(UDragPack* pack, const UPoint& where);
    virtual bool onDragOver(const UPoint& where, UDragPack* pack);
    virtual bool onDrop(const UPoint& where, UDragPack* pack);
    virtual bool addView(UView* child);
    virtual bool removeView(UView* child);
    virtual bool hasView(const UView* view) const;
    virtual bool bringViewToFront(UView* child);
    virtual void setName(const char* name);
    virtual bool setSize(const URect& frame, bool invalidate);
    virtual bool moved();
    virtual void sizeChanged(const URect& oldClientRect);
    virtual bool setChildSize(UView* child, const URect& frame, bool invalidate);
    virtual void autoSize(int32_t rightMargin, int32_t bottomMargin);
    virtual void updateSize();
    virtual void updateClientRect();
    virtual void collectViews(const char* className, CmContainer& into);
    // The window at the root (a window answers itself); null outside any window.
    virtual UView* getWindow();
    virtual bool isAttached() const;
    virtual void enableControls(bool enabled);
    virtual bool onFrameMouseDown(const UPoint& where);
    virtual bool localToWindowOffset(UPoint& offset) const;
    // The device that draws this view, retained for the caller, with `offset` grown by the way
    // from this view to the device's owner; null when no view up the tree has one.
    virtual UDrawDevice* getDrawDevice(UPoint& offset);
    virtual void removed(UView* parent);
    virtual void attached(UView* parent);
    // The colour scheme the view draws with: its parent's, and the default scheme at the top of
    // the tree (modal dialogs answer the dialog scheme). Not retained for the caller.
    virtual UScheme* getScheme();

    // Tree.
    UView* getParent() const { return parent_; }
    UView* findParentOfClass(const char* className) const;
    bool isDescendantOf(const UView* view) const;
    CmIterator* newChildIterator() const; // null without a child list; the caller deletes it
    UView* getFirstView() const;
    UView* getLastView() const;
    UView* getNextView(const UView* child) const;
    UView* getPreviousView(const UView* child) const;
    int32_t getViewCount() const;
    // The children in order, walked once (stepping with getNextView searches the list each step).
    std::vector<UView*> listChildren() const;

    // Names, flags and rectangles.
    const char* getName() const { return name_.getText(); }
    const char* getTooltip() const { return tooltip_.getText(); }
    void setTooltip(const char* tooltip) { tooltip_.assign(tooltip); }
    uint32_t getFlags() const { return flags_; }
    bool isHilited() const { return (flags_ & kHilited) != 0; }
    bool isMarked() const { return (flags_ & kMarked) != 0; }
    bool isEnabled() const { return (flags_ & kDisabled) == 0; }
    void setAttachment(int32_t bits);
    uint32_t getAttachment() const { return flags_ & 0xf00; }
    void setFixedChildren(bool fixed) { setFlag(kFixedChildren, fixed); }
    void setPropagateResize(bool propagate) { setFlag(kPropagateResize, propagate); }
    int32_t getWidth() const { return clientRect_.getWidth(); }
    int32_t getHeight() const { return clientRect_.getHeight(); }
    const URect& getClientRect() const { return clientRect_; }
    const URect& getSize() const { return sizeRect_; }
    URect& getBounds(URect& out) const;
    URect& getFrameBounds(URect& out) const;
    bool isInsideClient(const UPoint& where) const;
    bool getVisibleRect(URect& out) const;
    bool getVisibleFrameRect(URect& out) const;

    // Repainting.
    bool invalidate();
    bool invalidateInParent();
    bool redraw();
    bool drawView(const URect& update);
    UDrawDevice* getOwnDrawDevice() const { return drawDevice_; }
    // Installed and taken away by the off-screen buffer that draws the view; not retained.
    void setDrawDevice(UDrawDevice* device);

    // Coordinate conversions: the point is changed in place and returned.
    UPoint& localToParent(UPoint& p) const;
    UPoint& parentToLocal(UPoint& p) const;
    UPoint& frameToParent(UPoint& p) const;
    UPoint& parentToFrame(UPoint& p) const;
    UPoint& localToWindow(UPoint& p) const;
    UPoint& windowToLocal(UPoint& p) const;
    UPoint& frameToWindow(UPoint& p) const;
    UPoint& windowToFrame(UPoint& p) const;
    // Screen coordinates: window coordinates moved by the root window's place on the screen.
    UPoint& localToScreen(UPoint& p) const;
    UPoint& screenToLocal(UPoint& p) const;
    // Where a root view's local (0, 0) lies on the screen; (0, 0) unless the view is a window that
    // the window layer shows.
    virtual UPoint getScreenOrigin() const { return UPoint(); }
    UPoint& frameToScreen(UPoint& p) const;
    UPoint& screenToFrame(UPoint& p) const;
    // A point of this view's local coordinates in another view's of the same window.
    UPoint localToOther(UPoint p, const UView* other) const;

    // Stacked rows or columns: the views on the pushed side make room for, or close the gap of, v.
    bool insertViewShifting(UView* child, int32_t gap, int32_t mode);
    bool removeViewShifting(UView* child, int32_t gap, int32_t mode);

    // Searches. findView walks depth first, each child's subtree before the child itself.
    UView* findChild(ViewTest test, void* data) const;
    UView* findChildBackward(ViewTest test, void* data) const;
    UView* findChildAfter(ViewTest test, void* data, const UView* child) const;
    UView* findChildBefore(ViewTest test, void* data, const UView* child) const;
    UView* findView(ViewTest test, void* data) const;
    UView* findViewBackward(ViewTest test, void* data) const;
    UView* findViewAfter(ViewTest test, void* data, const UView* view) const;
    UView* findViewBefore(ViewTest test, void* data, const UView* view) const;
    UView* findFirstFocusable() const;
    UView* findLastFocusable() const;

    // Focus and input (the controller keeps the focus view and the mouse state).
    void setWantsFocus(bool wants) { setFlag(kWantsFocus, wants); }
    bool hasFocus() const;
    bool acceptsFocus() const { return wantsFocus() && isEnabled(); }
    bool canTakeFocus() const;
    UView* findViewAt(const UPoint& where, bool deep);
    void setWantsIdle(bool wants);
    UPoint& getMousePosition(UPoint& out) const;
    int32_t getMouseButtons() const;
    // The nearest scrolling container among the parent, grandparent and great-grandparent.
    UView* getScrollView() const;
    bool makeRectVisible(const URect& rect);
    bool makePointVisible(const UPoint& where);

protected:
    // Moves a child to an index of the child list (the end for an index past it), without
    // detaching it: its place in the list only, in one pass.
    bool moveChildInList(UView* child, int32_t index);
    // For subclasses that leave a border in updateClientRect.
    void setClientRect(const URect& rect) { clientRect_ = rect; }
    void setFlag(uint32_t flag, bool on) { flags_ = on ? (flags_ | flag) : (flags_ & ~flag); }
    // The nearest scrolling container at any level up, and how many levels above the parent.
    UView* findScrollView(int32_t* levels) const;

    uint32_t flags_ = kPropagateResize;

private:
    struct Walk;
    // The children first to last (or last to first), so that a handler may change the list.
    bool forChildren(bool backward, const std::function<bool(UView*)>& visit) const;
    // Clips the rectangle (offset from this view's coordinates by `offset`) by every ancestor's
    // client area and moves it back; false when nothing is left.
    bool clipByAncestors(URect& out, UPoint offset) const;
    // The first child met past `mark` in that direction that passes the test.
    UView* findChildPast(ViewTest test, void* data, const UView* mark, bool backward) const;
    std::vector<UView*> collectShifted(UView* v, int32_t mode, bool& overlapsAny) const;
    bool findIn(ViewTest test, void* data, bool backward, const UView* after, bool& passed, UView*& found) const;

    UView* parent_ = nullptr;
    CmLinkedList* children_ = nullptr; // owned; ownership mode none: references are counted here
    UDrawDevice* drawDevice_ = nullptr;
    URect clientRect_;
    URect sizeRect_;
    CmCString name_;
    CmCString tooltip_;
    bool releasePending_ = false;
};
