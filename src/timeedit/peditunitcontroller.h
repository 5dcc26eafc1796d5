// PEditUnitController, one edited group of a time editor window: the edit range it contributes, its
// header and right-area widths, its event viewer and lane control strip, and its time views' cursors.
#pragma once

#include <cstdint>

#include "frame/graphed/edit/geditunit.h"
#include "transport/ttime.h"

class URect;
class UView;

// Reference counted like every unit; owned by its time edit controller. Its views live in the
// window's view tree. Main thread.
class PEditUnitController : public GEditUnitController {
    OX_CLASS(PEditUnitController, GEditUnitController)
public:
    // Unit flags: a time axis linear in musical time is allowed; the standard layout (ruler, bottom
    // bar) is used.
    static constexpr int32_t kAllowsMusicalLinear = 0x1;
    static constexpr int32_t kStandardLayout = 0x2;
    static constexpr int32_t kLaneControlHeight = 24;

    PEditUnitController() = default;
    explicit PEditUnitController(int32_t flags) : flags_(flags) {}

    int32_t getUnitFlags() const { return flags_; }
    void setUnitFlags(int32_t flags) { flags_ = flags; }

    // The part of the edit range the unit's data covers; false when it has none.
    virtual bool getRangeStart(TTime& out);
    virtual bool getRangeEnd(TTime& out);
    // Widths left and right of the time axis in every lane.
    virtual int32_t getHeaderSize() { return 0; }
    virtual int32_t getRightAreaSize() { return 0; }
    static int32_t getLaneControlHeight() { return kLaneControlHeight; }

    // The unit's event viewer for the event area (time axis from left to right edge); the caller
    // owns it. Null in this class.
    virtual UView* createEventViewer(const URect& rect, int32_t left, int32_t right);
    // The strip above the viewer in a lane: a plain view in this class; the caller owns it.
    virtual UView* createLaneControlView(const URect& rect);
    void setLaneControlView(UView* view) { laneControl_ = view; }
    UView* getLaneControlView() const { return laneControl_; }
    // The overview strip; null in this class. forced: the unit wants it shown.
    virtual UView* createOverview(const URect& rect, bool& forced);
    // Corner views beside the ruler and the bottom bar; null in this class.
    virtual UView* createTopLeftView(const URect&) { return nullptr; }
    virtual UView* createBottomLeftView(const URect&) { return nullptr; }
    virtual UView* createTopRightView(const URect&) { return nullptr; }
    virtual UView* createBottomRightView(const URect&) { return nullptr; }

    // Sizes the unit's time views to the edit range and places both cursors.
    virtual void updateTimeViews(bool notify, int32_t cursorX, int32_t secondX);
    virtual void setCursorPosition(int32_t x);
    virtual void setSecondCursorPosition(int32_t x, bool redraw);
    // The header or right area of the other lanes changed width by these amounts; the unit's views
    // follow (nothing in this class).
    virtual void applyInsets(int32_t deltaLeft, int32_t deltaRight);

private:
    int32_t flags_ = kStandardLayout;
    UView* laneControl_ = nullptr; // the lane row's
};
