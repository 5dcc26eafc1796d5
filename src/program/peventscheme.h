// POxbeamEventImageScheme: the program's look of events in the time views (bodies, name bars with
// lock and shared-copy icons, range overlay, fade handles) and its two event display preferences.
#pragma once

#include "engine/editor/meventimagescheme.h"

// Made once per skin load and installed as the global event image scheme; main thread.
class POxbeamEventImageScheme : public MEventImageScheme {
public:
    // The name bar is the event's lowest rows, at most this high.
    static constexpr int32_t kNameBarHeight = 15;

    // Takes the range colours from the skin and hands them to the range selection; switches on
    // the time views' grid and the track rows' separator line.
    POxbeamEventImageScheme();

    bool drawBackground(UDrawPort& port, bool selected, bool muted, const URect& rect, const UColor& color) override;
    void drawBevel(UDrawPort& port, const URect& rect) override;
    void drawHeader(UDrawPort& port, MEvent* event, MContext* context, bool selected, const URect& rect,
                    const URect& clip, const URect* range = nullptr) override;
    bool getDataRect(const URect& rect, URect& out) override;
    void drawRange(UDrawPort& port, const URect* range, const URect& rect, const URect& clip, bool muted) override;
    void drawHandle(UDrawPort& port, const URect& rect, int32_t side, bool muted) override;
    void getDefaultColor(UColor& out) override;

    // The two preferences' flags ("Transparent Events", "Show Data on Small Track Heights ").
    static bool transparentEvents();
    static bool showDataOnSmallHeights();
    // What the preferences' change callback does: tag 123 transparent events, 124 show data; the
    // editors are redrawn only when the flag changed.
    static void setOption(int32_t tag, bool on);
};
