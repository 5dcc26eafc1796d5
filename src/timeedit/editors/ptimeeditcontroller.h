// PTimeEditController, the controller of a time-based editor window: its time scale (ruler model),
// the scroll, visible-range, auto-scroll, snap and time values, zoom, the position cursor, state flags,
// the snapper its tools snap through, and the zoom, snap and view commands.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/fref.h"
#include "frame/graphed/edit/geditctrler.h"
#include "transport/ttime.h"

class FDefaults;
class GAction;
class PTimeScale;
class PTimeSnapper;
class TTimeValue;
class UScrollValue;
class UScrollView;
class UValue;
class UView;
class URect;
class UPoint;
class CmLinkedList;
class PEditUnitController;

// Reference counted like every edit controller; owns its time scale, values and snapper (one
// reference each). Main thread.
class PTimeEditController : public GEditController {
    OX_ABSTRACT_CLASS(PTimeEditController, GEditController)
public:
    // Options: with a modifier (Alt, Ctrl or the next bit) held, the selection stays among snap
    // candidates.
    static constexpr uint32_t kSnapToSelectionWithModifier = 0x8;

    // Value tags.
    static constexpr int32_t kScrollTag = 1000;
    static constexpr int32_t kVisibleRangeTag = 1001;
    static constexpr int32_t kAutoScrollTag = 1003;
    static constexpr int32_t kSnapStateTag = 1004;
    static constexpr int32_t kZoomInTag = 1005;
    static constexpr int32_t kZoomOutTag = 1006;
    static constexpr int32_t kTimeValueTag = 1500;
    static constexpr int32_t kOverviewTag = 1501;
    static constexpr int32_t kInfoLineTag = 20000;

    // State flags.
    static constexpr uint32_t kBusy = 0x1;
    static constexpr uint32_t kForceShow = 0x2;
    static constexpr uint32_t kDetached = 0x4;
    static constexpr uint32_t kManipulating = 0x8;
    static constexpr uint32_t kSuspended = 0x10;
    static constexpr uint32_t kAutoScrollParked = 0x20;
    static constexpr uint32_t kJustRestored = 0x40;
    static constexpr uint32_t kZooming = 0x80;
    static constexpr uint32_t kRedrawPendingZooming = 0x100;
    static constexpr uint32_t kRedrawPending = 0x200;
    static constexpr uint32_t kNoInfoLine = 0x400;
    static constexpr uint32_t kSingleLane = 0x800;
    static constexpr uint32_t kSizing = 0x1000;
    static constexpr uint32_t kMaximized = 0x2000;
    static constexpr uint32_t kTrackDragging = 0x4000;

    // The layout of the window (pixels).
    static constexpr int32_t kInfoLineHeight = 28;
    static constexpr int32_t kOverviewHeight = 38;
    static constexpr int32_t kRulerRowHeight = 20;
    static constexpr int32_t kRulerHeight = 16;
    static constexpr int32_t kZoomSliderWidth = 80;
    static constexpr int32_t kLanesMinimumBottom = 50;

    // One zoom step: zooming out multiplies the zoom by it, zooming in divides.
    static constexpr float kZoomStepFactor = 1.2f;

    PTimeEditController();
    ~PTimeEditController() override;

    void update(CmObject* sender, int32_t code) override;
    int32_t handleMessage(FMessage& message) override;
    // Window layouts: the time-line attributes while the window manager handles a layout, then the
    // units' states. Values outside their range are ignored on restore.
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    // The time-line attributes of a window layout alone.
    void storeTimeLine(FAttributes& attributes);
    void restoreTimeLine(FAttributes& attributes);
    void setManipulating(bool manipulating) override;
    void windowResized(const URect& oldSize, const URect& bounds) override { frameResized(oldSize, bounds); }

    // Time scale, snap and snapper.
    PTimeScale* getTimeScale() const { return timeScale_.get(); }
    // Retains the scale.
    void setTimeScale(PTimeScale* scale);
    // The snap switch.
    UValue* getSnapState() const { return snapState_.get(); }
    bool isSnapOn() const;
    // Retains the snapper; the previous one is released.
    void setSnapper(PTimeSnapper* snapper);
    PTimeSnapper* getSnapper() const { return snapper_.get(); }
    uint32_t getOptions() const { return options_; }
    void setOptions(uint32_t options) { options_ = options; }

    // The position cursor.
    const TTime& getCursorTime() const { return cursor_; }
    void setCursorTime(const TTime& time) { cursor_ = time; }
    int32_t getCursorX() const { return cursorX_; }

    // The global transport is playing (its state is "started"); false without one.
    virtual bool isTransportRunning() const;
    // The keyboard modifiers held now.
    virtual int32_t getModifiersNow() const;

    // Zoom and the visible range. Each answers false without a scroll view.
    virtual bool zoomToRange(const TTime& start, const TTime& end, bool notify, bool margin);
    virtual bool zoomBy(const TTime& origin, float factor, bool notify, bool centre);
    virtual bool setZoom(const TTime& origin, float zoom, bool notify, bool centre);
    virtual bool zoomStep(bool zoomIn);
    virtual bool getVisibleRange(TTime& start, TTime& end);
    virtual TTimeValue* getVisibleStartValue() const { return visibleStart_.get(); }
    virtual TTimeValue* getVisibleEndValue() const { return visibleEnd_.get(); }
    virtual void getStartTime(TTime& out) const;
    virtual void getEndTime(TTime& out) const;
    // Sizes the time views of every unit to the edit range and places their cursors.
    virtual void updateUnits(bool notify);
    virtual bool getTimeRange(TTime& start, TTime& end);
    virtual void setZooming(bool on);
    bool isZooming() const { return (stateFlags_ & kZooming) != 0; }
    // Set while tracks are dragged in the project window's track column.
    void setTrackDragging(bool on) { setStateFlag(kTrackDragging, on); }
    bool isTrackDragging() const { return (stateFlags_ & kTrackDragging) != 0; }
    // The edit range from the units that give one (none: from 86400 s to 0 s); then the cursor xs.
    virtual void updateScaleRange();
    // Zooms out to the edit range when the ruler is narrower than the visible area.
    virtual void fillVisibleArea();
    // The full redraw that waits for a pause after zooming (one idle tick of 10 ms).
    virtual void onIdle();
    // The second cursor follows where the user points.
    virtual void moveTimeValueCursor(const TTime& time);
    int32_t getTimeValueX() const { return timeValueX_; }
    // The end of a zoom operation: the full redraw waits for a pause from now.
    void noteZoomDone();
    // The song position follows: moves the cursor of every time view, paging or centring the view.
    virtual void setPosition(const TTime& time);

    // Preferences shared by all editors.
    static bool isStationaryCursors();
    static void setStationaryCursors(bool on);
    // "Colorize Event Background": events are filled in their colours (else their content is).
    static bool isColorizeEventBackground();
    static void setColorizeEventBackground(bool on);
    static bool isQuickZoom();
    // Registers the three preferences with the preference manager and the default keys; start-up.
    static bool registerPreferences();
    // Every time view on the desktop draws again.
    static void invalidateAllEditors();

    // Switches and values.
    virtual UValue* getSwitchValue() const { return autoScroll_.get(); }
    virtual void setSwitchValue(int32_t value);
    virtual void enableTimeValue(bool on);
    TTimeValue* getTimeValue() const { return timeValue_.get(); }
    bool isTimeValueEnabled() const;
    TTime getTimeValueTime() const;
    // Clamped to the edit range; the time value's target hears of it.
    void setTimeValueTime(const TTime& time);
    UScrollValue* getScrollValue() const { return scrollValue_.get(); }
    UValue* getInfoVisibleValue();
    UValue* getOverviewVisibleValue();

    // The scroll view whose visible area is the visible range (the ruler's, once a frame is built).
    // Not counted: it lives in the window's view tree.
    void setScrollView(UScrollView* scrollView) { scrollView_ = scrollView; }
    UScrollView* getScrollView() const { return scrollView_; }

    // Editor settings, kept in the editor kind's settings section (may be null). Values read from
    // the section that lie outside their range are ignored.
    static void registerDefaults(FDefaults* settings, int32_t flags);
    // The default keys of the time-line commands: F "Autoscroll", J "Snap On/Off", H "Zoom In",
    // G "Zoom Out", registered with the global command manager at start-up.
    static void registerDefaultKeyCommands();
    virtual void restoreLayout(FDefaults* settings);
    virtual void storeLayout(FDefaults* settings);

    // The window's frame: info line, overview, ruler row, event area (one viewer or a column of
    // lanes) and bottom bar. The views belong to the frame; the controller points to them.
    UView* createFrame(const URect& rect) override;
    virtual UView* createRulerRow(const URect& rect);
    virtual bool buildBottomBar(const URect& eventArea, UView* frame);
    // The info line; none in this class.
    virtual UView* createInfoView(const URect& rect);
    UView* getFrameView() const { return frame_; }
    UView* getInfoView() const { return infoView_.get(); }
    UView* getOverview() const { return overview_.get(); }
    UView* getRulerView() const { return rulerView_; }
    UView* getBottomBar() const { return bottomBar_; }
    int32_t getInsetLeft() const { return insetLeft_; }
    int32_t getInsetRight() const { return insetRight_; }

    // Lanes of a window with several units: a row per unit (a lane control strip above the unit's
    // event viewer), separated by draggable bars.
    virtual UView* createLaneRow(const URect& rect, GEditUnitController* unit, int32_t left, int32_t right,
                                 UView* viewer);
    void takeLaneRows(UView* container, std::vector<UView*>& rows);
    void insertSeparators(UView* container, const std::vector<UView*>& rows);
    void collectLaneViews(UView* container, std::vector<UView*>& rows);
    void distributeLaneHeights(UView* container, std::vector<UView*>& rows, bool reset);
    // 1 done, 0 nothing to do, -1 refused (no such lane).
    virtual int32_t removeLane(GEditUnitController* unit);
    virtual int32_t moveLane(GEditUnitController* unit, int32_t index);
    // Takes over the references of the units in the list.
    virtual int32_t insertLanes(int32_t index, const std::vector<GEditUnitController*>& units);
    virtual int32_t replaceLane(GEditUnitController* old, GEditUnitController* replacement);
    UView* getLaneRow(GEditUnitController* unit) const;
    UView* getLanesContainer() const;
    int32_t countLanes() const;
    UView* findLaneAt(const UPoint& where, int32_t& index) const;
    int32_t getLaneIndex(GEditUnitController* unit) const;
    // The window changed size; during a live resize the lanes share the height change.
    virtual void frameResized(const URect& oldSize, const URect& newSize);
    void frameHeightChanged(int32_t delta);
    void spreadHeightChange(int32_t delta);
    // Headers or right areas changed width: ruler row, bottom bar and the other units follow.
    int32_t applyWorkAreaInsets(int32_t left, int32_t right, CmObject* sender);

    // What the zoom tool needs to zoom back: the range before its drag zoom, the undo object of its
    // vertical zoom (retained) and whether the last zoom was such a drag zoom.
    bool getZoomUndo(TTime& start, TTime& end, CmObject*& object) const;
    void setZoomUndoRange(const TTime& start, const TTime& end);
    void setZoomUndoObject(CmObject* object);
    bool isZoomUndoSet() const { return zoomUndo_; }
    void setZoomUndo(bool on) { zoomUndo_ = on; }
    // Detached from the transport, the cursor no longer follows the song position; false when it
    // already was (or was not).
    bool setTransportDetached(bool detached);

    // State.
    uint32_t getStateFlags() const { return stateFlags_; }
    void setStateFlag(uint32_t flag, bool on) { stateFlags_ = on ? (stateFlags_ | flag) : (stateFlags_ & ~flag); }
    bool isDetached() const { return (stateFlags_ & kDetached) != 0; }
    void suspendAutoScroll(bool on);
    bool isRedrawPending() const { return (stateFlags_ & (kRedrawPending | kRedrawPendingZooming)) != 0; }

protected:
    // A command (message 2000 executes, 2001 asks): 1 done or enabled, -1 refused, 0 not handled here.
    virtual int32_t handleCommand(GAction& action, bool query);
    // The transport device is in edit mode and stopped (the cursor may move while manipulating).
    virtual bool isTransportEditStopped() const;
    // Milliseconds of the user-interface clock.
    virtual int32_t getTicksNow() const;
    // The scroll position to x as a user change (kept at 0 or above).
    void scrollToX(int32_t x);
    // The cursor of every time unit at x.
    void placeCursors(int32_t x, bool redraw);
    void placeSecondCursors(int32_t x, bool redraw);
    void timeValueChanged();
    void toggleSwitch(UValue* value);
    // Installs a tool bar when the window has one (none: the frame stays as it is).
    void installToolBarIfAny(UView* toolBar, UView* baseView);
    // Shows or hides the info line or the overview, moving the views below.
    void showStripView(UView* view, bool show);
    // Lets go of the info line and the overview (the controller keeps one reference on each, so
    // that the frame and the controller may go in either order).
    void releaseStripViews();

private:
    FRef<PTimeScale> timeScale_;
    FRef<UValue> snapState_;
    FRef<PTimeSnapper> snapper_;
    FRef<TTimeValue> timeValue_;
    FRef<TTimeValue> visibleStart_;
    FRef<TTimeValue> visibleEnd_;
    FRef<UScrollValue> scrollValue_;
    FRef<UValue> autoScroll_;
    FRef<UValue> infoVisible_;
    FRef<UValue> overviewVisible_;
    UScrollView* scrollView_ = nullptr; // not counted
    uint32_t options_ = 0;
    uint32_t stateFlags_ = 0;
    int32_t cursorX_ = -1000;
    int32_t timeValueX_ = -1000;
    UView* frame_ = nullptr;     // the window's
    FRef<UView> infoView_; // the frame holds another reference while it shows
    FRef<UView> overview_; // likewise
    bool infoShown_ = false;
    bool zoomUndo_ = false;
    TTime zoomUndoStart_;
    TTime zoomUndoEnd_;
    FRef<CmObject> zoomUndoObject_;
    bool overviewShown_ = false;
    UView* rulerView_ = nullptr; // the frame's
    UView* bottomBar_ = nullptr; // the frame's
    int32_t insetLeft_ = 0;
    int32_t insetRight_ = 0;
    static int32_t lastZoomTicks_; // one for all editors
    TTime cursor_;
};
