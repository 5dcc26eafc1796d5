// PTimeView, the base of every view whose horizontal axis is time: the shared time scale, an optional
// vertical scale, the position cursor and a second cursor line, the range rectangle, grid and
// background drawing, snapping hooks, selection at the cursor, and the wheel, vertical zoom and
// navigation messages.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/graphed/edit/gview.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/urect.h"
#include "transport/ttime.h"

class PTimeEditController;
class PTimeScale;
class PTimeSnapper;
class UColor;
class UDrawDevice;
class UScale;

// Lives in its window's view tree; retains its time scale and vertical scale. Main thread.
class PTimeView : public GViewer {
    OX_CLASS(PTimeView, GViewer)
public:
    // Viewer flags (beside those of GViewer).
    static constexpr uint32_t kSelectsAtCursor = 0x4;
    static constexpr uint32_t kCursorShown = 0x8;
    static constexpr uint32_t kSelectionShown = 0x10;
    static constexpr uint32_t kSecondCursorShown = 0x20;
    static constexpr uint32_t kClickKeepsCursor = 0x40;
    static constexpr uint32_t kSelectionChangePending = 0x80;

    static constexpr int32_t kCursorOff = -100000;

    PTimeView();
    PTimeView(const URect& rect, CmObject* model);
    PTimeView(const PTimeView& other);
    ~PTimeView() override;

    void update(CmObject* sender, int32_t code) override;
    int32_t handleMessage(FMessage& message) override;
    bool draw(const URect& update) override;
    bool onMouseUp(const UPoint& where) override;
    bool onIdle() override;
    void setUnitController(GEditUnitController* unit) override;
    bool snapPoint(UPoint& where, CmObject* source) override;
    bool getSelectionRect(GSelection* selection, URect& out) override;
    // Hides (shows) a range selection's highlight or the object selection's marks; null: the view's own.
    virtual bool hideSelection(GSelection* selection);
    virtual bool showSelection(GSelection* selection);

    virtual UScale* getScale() const { return scale_.get(); }
    virtual bool setScale(UScale* scale);
    virtual PTimeScale* getTimeScale() const { return timeScale_.get(); }
    virtual bool setTimeScale(PTimeScale* scale);
    // Gives the view the width of the scale's start to end; true when it was resized.
    virtual bool sizeToTimeRange();
    virtual bool drawGrid(UDrawDevice& port, const URect& rect);
    virtual bool drawExtras(UDrawDevice& port, const URect& rect);
    virtual bool drawBackground(UDrawDevice& port, const URect& rect);
    virtual void setCursorVisible(bool visible);
    virtual void setCursorPosition(int32_t x, bool redraw);
    virtual void drawCursor(const URect& rect, int32_t x);
    virtual void setSecondCursorVisible(bool visible);
    virtual void setSecondCursorPosition(int32_t x, bool redraw);
    virtual void drawSecondCursor(const URect& rect, int32_t x);
    virtual void selectAtPosition(int32_t x, bool forced);
    virtual bool timeToX(const TTime& time, int32_t& x) const;
    virtual bool xToTime(int32_t x, TTime& out) const;
    virtual const UColor& getBackgroundColor() const;
    virtual bool isTimeBased() const { return true; }
    using GViewer::selectionChanged;
    // Runs once at the idle step after a selection change was noted (flag 0x80).
    virtual void selectionChanged() {}
    virtual bool isSnapOn() const;
    virtual bool getSnapLength(TTime& out) const;
    // Snaps a time (snap mode 1 down, 2 up, else nearest) when snapping is on; y and the caller's
    // source are for subclasses.
    virtual bool snapTime(TTime& time, int32_t y, CmObject* source, int32_t mode);
    virtual bool snapToScale(int32_t& y, int32_t mode);
    virtual bool getRangeRect(URect& out);
    virtual bool setRangeRect(const URect& rect);
    virtual bool collectRangeObjects(CmContainer& into);

    PTimeEditController* getTimeEditController() const;
    PTimeSnapper* getSnapper() const;
    static void setGridVisible(bool visible);
    static bool isGridVisible();
    // The "Cursor Width" preference, 1 to 4 pixels.
    static int32_t getCursorWidth();
    static void setCursorWidth(int32_t width);
    // The "Auto Select Events under Cursor" preference.
    static bool isAutoSelectAtCursor();
    static void setAutoSelectAtCursor(bool on);
    void setBackgroundBrush(const UBrush& brush) { backgroundBrush_ = brush; }
    const UBrush& getBackgroundBrush() const { return backgroundBrush_; }
    bool scrollToObject(CmObject* object, bool horizontally, bool vertically);
    // The snapped position at or left of x, found by stepping left one pixel at a time through the
    // snapper. The walk ends at the view's left edge or one grid step left of x, so that a snapper
    // that keeps answering a point to the right cannot run it away; false (out = x) when nothing
    // at or left of x was found.
    bool snapAtOrLeftOf(int32_t x, int32_t& out) const;
    int32_t getCursorX() const { return cursorX_; }
    int32_t getSecondCursorX() const { return secondCursorX_; }
    int32_t getGridLevel() const { return gridLevel_; }
    void setGridLevel(int32_t level) { gridLevel_ = level; }
    bool hasViewerFlag(uint32_t flag) const { return (getViewerFlags() & flag) != 0; }
    void setViewerFlag(uint32_t flag, bool on)
    {
        setViewerFlags(on ? (getViewerFlags() | flag) : (getViewerFlags() & ~flag));
    }
    // As a ruler: what it shows of the transport (7 in an editor of the active project, whose
    // ruler binds the locators; 4 in the others).
    uint32_t getDisplayFlags() const { return displayFlags_; }
    void setDisplayFlags(uint32_t flags) { displayFlags_ = flags; }

private:
    void init();
    // The column the cursor covers at x, cursor width wide.
    URect cursorColumn(int32_t x) const;
    void redrawBand(int32_t x);
    int32_t handleAction(FMessage& message);

    int32_t gridLevel_ = 2;
    FRef<PTimeScale> timeScale_;
    FRef<UScale> scale_;
    URect rangeRect_;
    UBrush backgroundBrush_;
    int32_t cursorX_ = kCursorOff;
    int32_t secondCursorX_ = kCursorOff;
    uint32_t displayFlags_ = 7;
};
