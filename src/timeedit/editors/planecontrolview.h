// PLaneControlView, the strip at the top of an edit lane: shows whether its unit is the active one;
// a click activates the unit, a double click opens the lane in its own window (with Alt: removes
// it), a drag moves the lane among the others.
#pragma once

#include <cstdint>

#include "frame/gui/core/uview.h"

class GEditController;
class PEditUnitController;

// A view in the lane row (reference counted like every view); it points to its unit without
// counting it. It only sends actions; the unit's controller carries them out. Main thread.
class PLaneControlView : public UView {
    OX_CLASS(PLaneControlView, UView)
public:
    static constexpr int32_t kHeight = 24;

    PLaneControlView() = default;
    PLaneControlView(const URect& rect, PEditUnitController* unit);

    static int32_t getHeight() { return kHeight; }
    PEditUnitController* getUnit() const { return unit_; }
    bool isActive() const { return active_; }
    // Stores the state and draws the strip again.
    void setActive(bool active);

    bool draw(const URect& update) override;
    bool onMouseDown(const UPoint& where) override;

    // What a double click with these modifiers (1 Shift, 2 Alt) does: "OwnWindow" is sent to the
    // controller at once, "Cut EditLane" posted; false when the modifiers ask for nothing.
    bool sendDoubleClickAction(int32_t modifiers);
    // Follows the mouse while its button is held, showing where the lane would go, and posts
    // "Move EditLane" when it is released over another lane. False without a lane container.
    bool trackLaneMove();
    // Where the insertion bar stands for a drop on the lane with this rectangle: its top edge when
    // the lane lies above the dragged one, else its bottom edge.
    static int32_t insertionBarY(const URect& lane, int32_t targetIndex, int32_t sourceIndex);

private:
    GEditController* getEditController() const;

    PEditUnitController* unit_ = nullptr; // not counted: the unit outlives its lane's views
    bool active_ = false;
};
