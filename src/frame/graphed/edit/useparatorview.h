// USeparatorView: the bar between two groups of views (side by side or stacked) that the user drags
// to share the space between them, keeping each side's least extent.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/gui/core/uview.h"

// In the view tree beside the views it separates, which it only points to. Main thread.
class USeparatorView : public UView {
    OX_CLASS(USeparatorView, UView)
public:
    static constexpr uint32_t kStacked = 0x1;          // views top to bottom; the bar moves vertically
    static constexpr uint32_t kFixedSecondLimit = 0x2; // the drag range ends the first view's extent after its start
    static constexpr uint32_t kFixedFirstLimit = 0x4;  // the drag range starts the second view's extent before its end
    static constexpr uint32_t kKeepFirst = 0x8;        // the first view keeps its rectangle at construction
    static constexpr uint32_t kKeepSecond = 0x10;      // the second view keeps its rectangle at construction
    static constexpr uint32_t kLive = 0x20;            // views follow every mouse step
    static constexpr uint32_t kDragging = 0x100;

    USeparatorView() = default;
    USeparatorView(UView* first, UView* second, uint32_t flags);

    static int32_t getDefaultLimit() { return 35; }
    static int32_t getThickness() { return 4; }

    UView* getFirstView(int32_t index = 0) const { return at(firstViews_, index); }
    UView* getSecondView(int32_t index = 0) const { return at(secondViews_, index); }
    UView* getPartnerView(int32_t index) const { return at(partnerViews_, index); }
    void addFirstView(UView* view) { firstViews_.push_back(view); }
    void addSecondView(UView* view) { secondViews_.push_back(view); }
    void addPartnerView(UView* view) { partnerViews_.push_back(view); }
    bool removeView(UView* view) override;
    bool containsView(const UView* view) const;
    void setFirstLimit(int32_t extent);
    void setSecondLimit(int32_t extent);
    int32_t getFirstLimit() const { return firstLimit_; }
    int32_t getSecondLimit() const { return secondLimit_; }
    uint32_t getSeparatorFlags() const { return flags_; }
    // Moves the bar along its axis, resizing the views; with cascade the other bars of a stack are
    // pushed when needed.
    void moveBy(int32_t delta, bool redraw, bool cascade);

    bool draw(const URect& update) override;
    bool onMouseDown(const UPoint& where) override;
    bool onMouseEnter(const UPoint& where) override;
    bool onMouseExit(const UPoint& where) override;
    void sizeChanged(const URect& oldClientRect) override;

private:
    static UView* at(const std::vector<UView*>& list, int32_t index);
    bool stacked() const { return (flags_ & kStacked) != 0; }
    // The start and end of a view along the axis, in window coordinates.
    int32_t startOf(UView* view) const;
    int32_t endOf(UView* view) const;
    int32_t extentOf(UView* view) const;
    void resize(UView* view, const URect& frame, bool redraw);
    // Pushes the other stacked bars; may reduce a negative delta.
    bool pushOthers(int32_t& delta, bool before);

    std::vector<UView*> firstViews_;   // not owned
    std::vector<UView*> secondViews_;  // not owned
    std::vector<UView*> partnerViews_; // not owned
    uint32_t flags_ = 0;
    int32_t firstLimit_ = 35;
    int32_t secondLimit_ = 35;
};
