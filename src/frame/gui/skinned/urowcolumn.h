// URowColumn: a view that lines up its children in a row or a column, or flows them into wrapping
// lines, and sizes itself to them; URackView, a column of expandable sections opened singly or all
// together; USlotRack, a column showing the used slots of a slot provider and one empty slot.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/gui/core/uview.h"

class CmBitSet;
class UExpandableView;

// Reference counted like every view; main thread. Layout runs at once after every change of the
// children or the spacing.
class URowColumn : public UView {
    OX_CLASS(URowColumn, UView)
public:
    static constexpr int32_t kHorizontal = 0x1;
    static constexpr int32_t kVertical = 0x2;
    static constexpr int32_t kFramed = 0x4;
    static constexpr int32_t kNoAutoSize = 0x8;
    static constexpr int32_t kWordWrap = 0x10;
    static constexpr int32_t kClip = 0x20;

    URowColumn() = default;
    URowColumn(const URect& rect, int32_t style) : UView(rect, nullptr), style_(style) {}
    URowColumn(const URowColumn& other) = default;

    void setStyle(int32_t style) { style_ = style; }
    int32_t getStyle() const { return style_; }
    void setSpacing(int32_t xMargin, int32_t yMargin, int32_t horizontalGap, int32_t verticalGap);
    void setSpacing(int32_t horizontal, int32_t vertical) { setSpacing(horizontal, vertical, horizontal, vertical); }
    bool addViewBefore(UView* child, UView* before);
    bool insertViewAt(UView* child, int32_t index);
    // Gives the parent this view's size (keeping the parent's top-left corner).
    void fitParent();
    // While suspended, layoutChildren does nothing: many changes are laid out once afterwards.
    void setLayoutSuspended(bool suspended) { layoutSuspended_ = suspended; }
    bool isLayoutSuspended() const { return layoutSuspended_; }

    bool drawFrame(const URect& update) override;
    bool addView(UView* child) override;
    bool removeView(UView* child) override;
    void sizeChanged(const URect& oldClientRect) override;
    bool setChildSize(UView* child, const URect& frame, bool invalidate) override;
    void autoSize(int32_t rightMargin, int32_t bottomMargin) override;
    virtual void layoutChildren();

protected:
    void layoutWrapped();
    // Moves a child within the child list so that it stands at the index.
    void moveChildTo(UView* child, int32_t index);

private:
    int32_t xMargin_ = 0;
    int32_t yMargin_ = 0;
    int32_t horizontalGap_ = 0;
    int32_t verticalGap_ = 0;
    int32_t style_ = 0;
    bool layingOut_ = false;
    bool layoutSuspended_ = false;
};

// A vertical row-column that knows the expandable sections added to it (not retained: the view tree
// owns them). Main thread.
class URackView : public URowColumn {
    OX_CLASS(URackView, URowColumn)
public:
    URackView() = default;
    explicit URackView(const URect& rect) : URowColumn(rect, kVertical) {}
    URackView(const URackView& other) = default;

    bool addView(UView* child) override;
    // A section removed from the rack is no longer listed, so that nothing reaches a dead view.
    bool removeView(UView* child) override;
    void expandOnly(UExpandableView* view, bool open);
    void setAllExpanded(bool open);
    void saveExpansion(CmBitSet& bits) const;
    void restoreExpansion(const CmBitSet& bits);
    int32_t countSections() const { return static_cast<int32_t>(sections_.size()); }

private:
    std::vector<UExpandableView*> sections_;
};

// The source of a slot rack's views: a plain interface of whoever owns the slots.
class USlotProvider {
public:
    virtual ~USlotProvider() = default;
    virtual int32_t countSlots(void* context) = 0;
    virtual bool isSlotEmpty(int32_t index, void* context) = 0;
    // A new view for the slot (the rack takes it over), or null.
    virtual UView* createSlotView(int32_t index, void* context) = 0;
};

// A vertical row-column whose child i shows slot i: the used slots and one empty slot after the last
// used one. Not registered: answers to the name "URowColumn". Main thread; the provider outlives it.
class USlotRack : public URowColumn {
public:
    USlotRack(const URect& rect, void* context, USlotProvider* provider);

    int32_t handleMessage(FMessage& message) override;
    bool updateSlot(int32_t index);

private:
    void* context_;
    USlotProvider* provider_;
};
