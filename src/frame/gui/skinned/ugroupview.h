// UGroupView: a row or column of named groups that are shown and hidden from the context menu or
// their visible values, resized by the separators between them, reordered, moved between group
// views and floated out; its layout is stored and restored.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/gui/core/uview.h"
#include "frame/gui/skinned/ugroup.h"

// Reference counted like every view; it holds one reference to each of its groups. Main thread.
class UGroupView : public UView {
    OX_CLASS(UGroupView, UView)
public:
    static constexpr int32_t kHorizontal = 0x1;
    static constexpr int32_t kVertical = 0x2;
    static constexpr int32_t kMoveInside = 0x4;
    static constexpr int32_t kSeparators = 0x8;
    static constexpr int32_t kLiveDrag = 0x10;
    static constexpr int32_t kGap = 8;

    UGroupView() = default;
    UGroupView(const URect& rect, const char* name, int32_t style);
    UGroupView(const UGroupView& other);
    ~UGroupView() override;

    virtual UGroup* addGroup(const char* name, UGroupContentMaker* maker, bool show);
    virtual bool canAcceptGroup(UGroup*, UGroupView*, const UPoint&) { return true; }
    // Takes over one reference to the group.
    virtual void insertGroup(UGroup* group, UGroupView* source, const UPoint& where);
    virtual bool canReleaseGroup(UGroup*, UGroupView*) { return true; }

    void update(CmObject* sender, int32_t code) override;
    // The layout: the order of the groups, which are shown (docked or floating) and their sizes.
    [[nodiscard]] bool store(FAttributes& attributes) override;
    [[nodiscard]] bool restore(FAttributes& attributes) override;
    int32_t handleMessage(FMessage& message) override;
    bool draw(const URect& update) override;
    bool onMouseDown(const UPoint& where) override;
    bool onMouseMove(const UPoint& where) override;
    bool onMouseEnter(const UPoint&) override { return (style_ & kSeparators) != 0; }
    bool onMouseExit(const UPoint&) override { return true; }
    void sizeChanged(const URect& oldClientRect) override;
    bool setChildSize(UView* child, const URect& frame, bool invalidate) override;

    bool showGroup(UGroup* group);
    void hideGroup(UGroup* group);
    void layoutGroups();
    bool resizeGroup(UGroup* group, int32_t& delta, bool apply);
    void moveGroupTo(UGroup* group, const UPoint& where);
    bool transferGroup(UGroup* group, UGroupView* target, const UPoint& where);
    // The mouse loops of a press that started a drag, until the buttons are let go or Escape.
    // A separator pressed at `start` (local): live, the groups follow at once and what was done
    // stays on Escape; else an outline follows and the change is made at the release.
    void trackSeparator(UGroup* group, const UPoint& start, bool live);
    // A group grabbed at `grab` (in its border's frame): an outline, or in live mode a picture of
    // the group, follows the pointer; the release decides where it goes, Escape leaves it.
    void dragGroup(UGroup* group, const UPoint& grab);
    UGroup* findGroupOfView(const UView* view) const;
    UGroup* findGroup(const char* name) const;
    // The group of this view at that address, without looking into the object.
    UGroup* groupAt(const CmObject* object) const;
    bool hasNoShownGroup() const;

    int32_t getGroupCount() const { return static_cast<int32_t>(groups_.size()); }
    UGroup* getGroup(int32_t index) const;
    int32_t indexOf(const UGroup* group) const;
    int32_t getStyle() const { return style_; }
    bool isHorizontal() const { return (style_ & kHorizontal) != 0; }
    int32_t getGap() const { return (style_ & kSeparators) ? kGap : 0; }
    // The separator after a shown group, in local coordinates; empty when no shown group follows.
    URect getSeparator(const UGroup* group) const;
    int32_t getDropIndex(const UGroup* moving, const UPoint& where) const;

    // Lengths along the layout axis.
    int32_t lengthOf(const UGroup* group) const;
    int32_t minLengthOf(const UGroup* group) const;
    int32_t maxLengthOf(const UGroup* group) const;

private:
    enum class Side { kBefore, kAfter, kAll };
    void setLengthOf(UGroup* group, int32_t length);
    void setCrossOf(UGroup* group, int32_t cross);
    int32_t viewLength() const;
    int32_t viewCross() const;
    bool shrinkDistribute(int32_t& amount, UGroup* group, Side side);
    bool growDistribute(int32_t& amount, UGroup* excluded);
    void beginBatch();
    void endBatch();
    void takeGroup(UGroup* group); // the array takes over one reference

    std::vector<UGroup*> groups_; // one reference each; the order is the layout order
    int32_t style_ = 0;
};
