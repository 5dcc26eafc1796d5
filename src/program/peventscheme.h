// POxbeamEventImageScheme: the program's look of events in the time views (bodies, name bars with
// lock and shared-copy icons, range overlay, fade handles) and its two event display preferences.
#pragma once

#include "timeedit/editors/meventimagescheme.h"

class MContext;
class MEvent;
class MTimeView;
class UColor;
class UDrawDevice;
class URect;

// Made once per skin load and installed as the global event image scheme; main thread.
class POxbeamEventImageScheme : public MEventImageScheme {
public:
    // The name bar is the event's lowest rows, at most this high.
    static constexpr int32_t kNameBarHeight = 15;

    // Takes the range colours from the skin and hands them to the range selection; switches on
    // the time views' grid and the track rows' separator line.
    POxbeamEventImageScheme();

    // The scheme's operations, in the program's look.
    bool drawBody(UDrawDevice& port, bool selected, bool muted, URect& rect, const UColor& color) override;
    void drawBevel(UDrawDevice& port, const URect& rect) override;
    void drawLabels(UDrawDevice& port, MEvent* event, MContext* context, bool selected, const URect& rect,
                    const URect& visible) override;
    bool getContentRect(const URect& rect, URect& out) override;
    void drawRangeSelection(UDrawDevice& port, MTimeView* view, const URect& rect, const URect& update,
                            bool muted) override;
    void drawHandle(UDrawDevice& port, const URect& rect, int16_t side, bool muted) override;
    bool getDefaultEventColor(UColor& out) override;

    // The body (one pixel wider than rect to the right); false when nothing of it was drawn.
    bool drawBackground(UDrawDevice& port, bool selected, bool muted, const URect& rect, const UColor& color);
    // The name bar with its icons and name. range is the view's range selection (null: none).
    void drawHeader(UDrawDevice& port, MEvent* event, MContext* context, bool selected, const URect& rect,
                    const URect& clip, const URect* range = nullptr);
    // Where the event's own data (notes, waveform) goes; false when the event is too low for any.
    bool getDataRect(const URect& rect, URect& out);
    void drawRange(UDrawDevice& port, const URect* range, const URect& rect, const URect& clip, bool muted);
    void getDefaultColor(UColor& out);

    // The two preferences' flags ("Transparent Events", "Show Data on Small Track Heights ").
    static bool transparentEvents();
    static bool showDataOnSmallHeights();
    // What the preferences' change callback does: tag 123 transparent events, 124 show data; the
    // editors are redrawn only when the flag changed.
    static void setOption(int32_t tag, bool on);
};
