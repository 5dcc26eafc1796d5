// MEventImageScheme, the look of the common parts of an event in the time views: body and bevel,
// overlaps, range shading, marks, name and lock mark, and the size handles. One global scheme that
// the program may replace with its own.
#pragma once

#include <cstdint>

class MContext;
class MEvent;
class MTimeView;
class UColor;
class UDrawDevice;
class URect;

// A plain drawing policy; the global one is owned here and deleted at shut-down. Main thread.
class MEventImageScheme {
public:
    MEventImageScheme() = default;
    MEventImageScheme(const MEventImageScheme&) = delete;
    MEventImageScheme& operator=(const MEventImageScheme&) = delete;
    virtual ~MEventImageScheme() = default;

    // Frames and fills the body; the rectangle comes back inset by 2. False when less than 2
    // pixels of it are left: the event is drawn as its frame only.
    virtual bool drawBody(UDrawDevice& port, bool selected, bool muted, URect& rect, const UColor& color);
    virtual void drawBevel(UDrawDevice& port, const URect& rect);
    // A raised one-pixel frame around the rectangle: pen 3 above and left, pen 9 below and right.
    virtual void drawFrame(UDrawDevice& port, const URect& rect);
    // The shared and grouped marks, the name and the lock mark.
    virtual void drawLabels(UDrawDevice& port, MEvent* event, MContext* context, bool selected, const URect& rect,
                            const URect& visible);
    virtual bool getContentRect(const URect& rect, URect& out);
    // Darkens where the event lies over events drawn before it in this pass.
    virtual void drawOverlaps(UDrawDevice& port, MTimeView* view, const URect& rect);
    virtual void drawRangeSelection(UDrawDevice& port, MTimeView* view, const URect& rect, const URect& update, bool muted);
    // The 8 x 8 square of a side (1 start, 2 end) at the bottom corners; false when the event is
    // too small for handles.
    virtual bool getHandleRect(const URect& rect, int16_t side, URect& out);
    virtual void drawHandle(UDrawDevice& port, const URect& rect, int16_t side, bool muted);
    virtual bool getDefaultEventColor(UColor& out);

    // The installed scheme; a base scheme is made on first use.
    static MEventImageScheme* getDefault();
    // Keeps the given scheme (ownership passes here) and deletes the current one.
    static void setDefault(MEventImageScheme* scheme);
    // The "Show Event Names" preference.
    static bool isShowNames();
    static bool* showNamesSetting();
    // The colour ranges are shaded in over events (the range selections' object colour).
    static const UColor& getRangeColor();
    // Deletes the global scheme.
    static bool releaseDefault();
    // The colours of the range selections: over events and behind them in the views.
    static void setRangeColors(const UColor& object, const UColor& back);
    static const UColor& getRangeObjectColor();
    static const UColor& getRangeBackColor();
    // What redraws every open time editor when an event display option changes; the editors' owner
    // installs it (none: nothing is open to redraw).
    static void setRedrawEditors(void (*redraw)());
    static void redrawEditors();
};
