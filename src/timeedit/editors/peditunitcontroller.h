// PEditUnitController, one edited group of a time editor window: the edit range it contributes, its
// header and right-area widths, the views it gives the window's frame (event viewer, header and
// right-column cells, overview, lane control strip), its scrolled event area, and its time views'
// cursors and time scale.
#pragma once

#include <cstdint>

#include "frame/graphed/edit/geditunit.h"
#include "transport/ttime.h"

class GToolGroup;
class PTimeView;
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

    // Options of buildEditArea: a vertical scroll bar; a vertical zoom slider; the scroll view
    // stretches with its parent horizontally only.
    static constexpr int32_t kAreaVerticalBar = 0x1;
    static constexpr int32_t kAreaZoomSlider = 0x2;
    static constexpr int32_t kAreaHorizontalOnly = 0x4;
    static constexpr int32_t kZoomSliderHeight = 80;

    PEditUnitController() = default;
    explicit PEditUnitController(int32_t flags) : flags_(flags) {}

    int32_t getUnitFlags() const { return flags_; }
    void setUnitFlags(int32_t flags) { flags_ = flags; }

    void update(CmObject* sender, int32_t code) override;
    // "Editor Broadcast" is taken (2) whatever it carries; the rest as any unit.
    int32_t handleMessage(FMessage& message) override;
    // The window title, then the lane strip's active look and the focus view's selection display.
    void updateTitle(bool active) override;
    // A time view joins sized to the edit range, with the controller's cursors and its position
    // cursor shown.
    bool addView(GViewer* viewer) override;
    int32_t getDefaultHeight() override { return 100; }

    // The part of the edit range the unit's data covers; false when it has none. This class has
    // no data: it answers false and leaves 0 and 10 in the time's own domain.
    virtual bool getRangeStart(TTime& out);
    virtual bool getRangeEnd(TTime& out);
    // Widths left and right of the time axis in every lane.
    virtual int32_t getHeaderSize() { return 0; }
    virtual int32_t getRightSize() { return 0; }
    int32_t getRightAreaSize() { return getRightSize(); }
    static int32_t getLaneControlHeight() { return kLaneControlHeight; }

    // The unit's event viewer for the event area (time axis from left to right edge); the caller
    // owns it. Null in this class.
    virtual UView* createEventViewer(const URect& rect, int32_t left, int32_t right);
    // The strip above the viewer in a lane: a PLaneControlView in this class; the caller owns it.
    virtual UView* createLaneControlView(const URect& rect);
    void setLaneControlView(UView* view) { laneControl_ = view; }
    UView* getLaneControlView() const { return laneControl_; }
    // The overview strip; null in this class. forced: the unit wants it shown.
    virtual UView* createOverview(const URect& rect, bool& forced);
    // The header column's cells beside the ruler and at the foot, and the right column's; null in
    // this class. The caller owns what comes back.
    virtual UView* createTopView(const URect&) { return nullptr; }
    virtual UView* createHeaderView(const URect&) { return nullptr; }
    virtual UView* createRightTopView(const URect&) { return nullptr; }
    virtual UView* createRightBottomView(const URect&) { return nullptr; }
    UView* createTopLeftView(const URect& rect) { return createTopView(rect); }
    UView* createBottomLeftView(const URect& rect) { return createHeaderView(rect); }
    UView* createTopRightView(const URect& rect) { return createRightTopView(rect); }
    UView* createBottomRightView(const URect& rect) { return createRightBottomView(rect); }

    // The unit's tools into the window's tool group; false when it has none (this class).
    virtual bool installTools(GToolGroup* tools);
    // The unit's share of a window layout; nothing in this class.
    virtual void restoreLayout() {}
    virtual void storeLayout() {}

    // The scrolled event area in the parent: a scroll view around the event viewer over the
    // rectangle, with the options above; the viewer shares the controller's time scale and
    // horizontal scroll value and joins the unit's views. Always true.
    bool buildEditArea(UView* parent, PTimeView* eventViewer, const URect& rect, int32_t options);

    // The unit's time views in step with the controller.
    virtual void setSecondCursorsVisible(bool show);
    virtual void setSecondCursorPositions(int32_t x, bool redraw);
    virtual void setCursorPositions(int32_t x, bool redraw);
    // Sized to the edit range with the controller's cursors; a time edit controller's units only.
    virtual void syncTimeViews(bool redraw);
    // The same with the cursors given.
    virtual void updateTimeViews(bool notify, int32_t cursorX, int32_t secondX);
    void setCursorPosition(int32_t x) { setCursorPositions(x, true); }
    void setSecondCursorPosition(int32_t x, bool redraw) { setSecondCursorPositions(x, redraw); }

    // The header or right column of the other lanes changed width by these amounts: the views of
    // the unit's frame follow (header cells widen, right cells move, the event area narrows).
    // False without a frame.
    virtual bool changeWorkAreaInsets(int32_t deltaLeft, int32_t deltaRight);
    void applyInsets(int32_t deltaLeft, int32_t deltaRight) { (void)changeWorkAreaInsets(deltaLeft, deltaRight); }

private:
    int32_t flags_ = kStandardLayout;
    UView* laneControl_ = nullptr; // the lane row's
};
