// PRangeSelectTool, the tool that draws, extends, resizes and drags range selections in a time view,
// and can swap the range with a stored one.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/gui/core/udragpack.h"

class PRangeSelection;

// The keys that make a range drag copy or keep to one axis, as they stood when the drag started;
// owned by the drag package.
class PRangeDragModifiers : public UDragKeyPolicy {
public:
    PRangeDragModifiers(int32_t copy, int32_t constraint) : copy_(copy), constraint_(constraint) {}
    bool wantsCopy(int32_t modifiers) override { return copy_ != 0 && copy_ == modifiers; }
    bool wantsConstraint(int32_t modifiers) override
    {
        return constraint_ != 0 && (modifiers & constraint_) == constraint_;
    }

private:
    int32_t copy_;
    int32_t constraint_;
};

// Made by an editor for its tool group; each viewer gets its own clone. Main thread.
class PRangeSelectTool : public GTool {
    OX_CLASS(PRangeSelectTool, GTool)
public:
    // Flags (kept in GTool::flags_).
    static constexpr uint32_t kDragMode = 0x1;    // a press inside the range drags its content
    static constexpr uint32_t kDragOutMode = 0x2; // with Ctrl, a press inside drags the material out
    static constexpr uint32_t kHoverInside = 0x4;
    static constexpr uint32_t kHoverTimeEdge = 0x8;
    static constexpr uint32_t kHoverRowEdge = 0x10;
    static constexpr uint32_t kToggled = 0x20;
    static constexpr uint32_t kHoverBits = kHoverInside | kHoverTimeEdge | kHoverRowEdge;

    explicit PRangeSelectTool(GViewer* owner = nullptr) : GTool(owner) {}
    PRangeSelectTool(const PRangeSelectTool& other);

    // Called by the viewer on every mouse move: notes where the pointer is against the range.
    void mouseMoved(const UPoint& where, bool inside) override;
    void activate(const UPoint& where);
    UCursor* getCursor(const UPoint& where) override;
    GManipulator* createManipulator(GViewer* viewer, const UPoint& where) override;
    bool endManipulation(GManipulator* manipulator) override;
    UBitmap* getIcon() override;
    const char* getTitle() override;
    uint32_t getSelectionMask() const override { return 2; }
    const char* getName() const override { return "Range Tool"; }
    static int32_t getToolId() { return 2; }

    void setFlag(uint32_t flag, bool on) { flags_ = on ? (flags_ | flag) : (flags_ & ~flag); }
    // Swaps the range with the stored one; the first call only stores a copy.
    bool toggleStoredSelection();
    PRangeSelection* getStoredSelection() const { return stored_.get(); }

private:
    PRangeSelection* range() const;
    bool selectObjectRange(GViewer* viewer, PRangeSelection& range, const UPoint& where, int32_t keys);
    // Drags the range's content once the mouse moves; false when it is let go first.
    bool dragContent(GViewer* viewer, PRangeSelection& range, int32_t keys);

    FRef<PRangeSelection> stored_;
    FRef<PRangeSelection> before_; // the range at the press, for the undo step
};
