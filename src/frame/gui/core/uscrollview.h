// UScrollView: a view that shows a larger client inside a clip view (UScrollClient), moved by two
// scroll values that the bars, the wheel, the page keys, a middle-button drag or program code set.
#pragma once

#include <cstdint>

#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/uview.h"

class UScrollValue;
class UScrollClient;

// A view like any other (reference counted, main thread). It holds one reference to each scroll
// value and is its dependent; the clip view, the bars and the header view are its children, the
// client is the clip view's child.
class UScrollView : public UView {
    OX_CLASS(UScrollView, UView)
public:
    static constexpr int32_t kHorizontalBar = 0x1;
    static constexpr int32_t kVerticalBar = 0x2;
    static constexpr int32_t kTopInset = 0x8;
    static constexpr int32_t kBorder = 0x10;
    static constexpr int32_t kHeaderScrolls = 0x20;
    static constexpr int32_t kNoBackground = 0x40;
    static constexpr int32_t kFillAroundClient = 0x80;
    static constexpr int32_t kFrozenRanges = 0x100;
    static constexpr int32_t kNeverBlit = 0x200;

    // A bare container: no clip view, no bars; the creator sets values and steps. Views put inside
    // it directly scroll only through the values (page keys, makeRectVisible).
    UScrollView() = default;
    UScrollView(const URect& sizeRect, const char* name) : UView(sizeRect, name) {}
    // The full scroll view: clip view, values and, with the bar flags, bars from the scheme.
    UScrollView(const URect& frame, int32_t flags, UView* client, int32_t insetHeight);
    UScrollView(const UScrollView& other);
    ~UScrollView() override;

    UView* getClient() const { return client_; }
    UScrollClient* getClipView() const { return clip_; }
    // The client's reference passes to the clip view; the old client is released.
    bool setClient(UView* client);
    UView* getHeaderView() const { return header_; }
    // Only with a top inset; the caller places the header view.
    bool setHeaderView(UView* header);

    URect& getVisibleArea(URect& out);
    URect& getHorizontalBarRect(URect& out);
    URect& getVerticalBarRect(URect& out);
    int32_t getBarWidth();
    bool isCornerReserved() const { return reserveCorner_; }

    UScrollValue* getVerticalScrollValue() const { return vertical_; }
    UScrollValue* getHorizontalScrollValue() const { return horizontal_; }
    // Retains the new value (becoming its dependent) and releases the old one; null removes it.
    void setVerticalScrollValue(UScrollValue* value);
    void setHorizontalScrollValue(UScrollValue* value);
    // Pixels per scroll unit of each axis; 0 or less means the value counts pixels.
    bool setScrollSteps(int32_t horizontal, int32_t vertical);
    int32_t getVerticalStep() const { return verticalStep_; }
    int32_t getHorizontalStep() const { return horizontalStep_; }
    void setHorizontalPosition(int32_t position);
    void setVerticalPosition(int32_t position);
    int32_t getHorizontalPosition() const;
    int32_t getVerticalPosition() const;
    int32_t getHorizontalOffset() const { return horizontalOffset_; }
    int32_t getVerticalOffset() const { return verticalOffset_; }
    void setInsetHeight(int32_t height);
    // Each argument above -2 replaces the stored inset (-1 clears it, -2 keeps it).
    void setHorizontalBarInsets(int32_t left, int32_t right);
    void setVerticalBarInsets(int32_t top, int32_t bottom);
    const URect& getBarInsets() const { return barInsets_; }
    void setBackgroundBrush(const UBrush& brush) { backgroundBrush_ = brush; }
    const UBrush& getBackgroundBrush() const { return backgroundBrush_; }
    int32_t getScrollFlags() const { return scrollFlags_; }
    UView* getHorizontalBar() const { return horizontalBar_; }
    UView* getVerticalBar() const { return verticalBar_; }

    // ±1 moves the horizontal value, ±2 the vertical one, by a page or a line; false without a
    // scroll value on that axis.
    bool scrollPage(int32_t direction);
    bool scrollStep(int32_t direction);
    bool pageScroll(int32_t direction) { return scrollPage(direction); }
    void updateScrollRanges();

    // The values moved: the client follows, blitting what stays visible.
    void update(CmObject* sender, int32_t code) override;
    int32_t handleMessage(FMessage& message) override;
    bool drawFrame(const URect& update) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;
    void sizeChanged(const URect& oldClientRect) override;
    void updateClientRect() override;

    // The container shows the focus mark of the views inside it.
    bool showFocus(bool show) override;
    bool isFocusShown() const { return focusShown_; }

protected:
    // For subclasses that take on a behaviour bit after construction.
    void setScrollFlag(int32_t flag) { scrollFlags_ |= flag; }

private:
    void replaceValue(UScrollValue*& slot, UScrollValue* value, UView* bar);
    void updateRange(UScrollValue* value, int32_t step, int32_t visible, int32_t total);
    bool decideCornerReserved();
    bool moveValue(int32_t direction, bool page);
    // Draws the area of the view at once through the window's buffer.
    void paintNow(UView* view, const URect& area);
    bool middleDrag(const UPoint& where);

    int32_t scrollFlags_ = 0;
    bool reserveCorner_ = false;
    UView* client_ = nullptr;          // a child of clip_
    UScrollClient* clip_ = nullptr;    // a child
    UView* header_ = nullptr;          // a child
    int32_t insetHeight_ = 0;
    URect barInsets_{-1, -1, -1, -1};
    UView* horizontalBar_ = nullptr;   // a child
    UView* verticalBar_ = nullptr;     // a child
    UScrollValue* horizontal_ = nullptr;
    UScrollValue* vertical_ = nullptr;
    int32_t horizontalOffset_ = 0;
    int32_t verticalOffset_ = 0;
    int32_t horizontalStep_ = -1;
    int32_t verticalStep_ = -1;
    UBrush backgroundBrush_;
    bool focusShown_ = false;
};

// The clip view of a scroll view: fills the visible area, holds the client as its first child and
// hands the context-menu request on to it. Owned by its scroll view; main thread.
class UScrollClient : public UView {
    OX_CLASS(UScrollClient, UView)
public:
    UScrollClient() = default;
    explicit UScrollClient(const URect& frame) : UView(frame, nullptr) {}

    int32_t handleMessage(FMessage& message) override;
    bool draw(const URect& update) override;
    bool redraw(const URect& rect) override;
    bool setChildSize(UView* child, const URect& frame, bool invalidate) override;

private:
    UScrollView* scrollView() const;
};
