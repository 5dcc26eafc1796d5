// MEventImageScheme: how the time views draw an event's body, name bar, range overlay and fade
// handles; one global scheme that a program may replace with its own look.
#pragma once

#include <cstdint>

#include "frame/gui/core/ucolor.h"
#include "frame/gui/core/urect.h"

class MContext;
class MEvent;
class UDrawPort;

// A plain polymorphic drawing policy; the global one is owned by this class. Main thread.
class MEventImageScheme {
public:
    MEventImageScheme() = default;
    MEventImageScheme(const MEventImageScheme&) = delete;
    MEventImageScheme& operator=(const MEventImageScheme&) = delete;
    virtual ~MEventImageScheme() = default;

    // The installed scheme; a plain one is made on first use when none was installed.
    static MEventImageScheme* getDefault();
    // Installs the scheme (ownership passes here) and deletes the previous one; null only deletes.
    static void setDefault(MEventImageScheme* scheme);
    // The "Show Names" event option: whether the name bars carry the events' names.
    static bool* showNamesSetting();

    // The event body (one pixel wider than rect to the right); false when nothing of it was drawn.
    virtual bool drawBackground(UDrawPort& port, bool selected, bool muted, const URect& rect, const UColor& color);
    // The shadow along the bottom and right edges.
    virtual void drawBevel(UDrawPort& port, const URect& rect);
    // The name bar with its icons and name. range is the view's range selection (null: none).
    virtual void drawHeader(UDrawPort& port, MEvent* event, MContext* context, bool selected, const URect& rect,
                            const URect& clip, const URect* range = nullptr);
    // Where the event's own data (notes, waveform) goes; false when the event is too low for any.
    virtual bool getDataRect(const URect& rect, URect& out);
    // The range overlay: the view's range selection over the event.
    virtual void drawRange(UDrawPort& port, const URect* range, const URect& rect, const URect& clip, bool muted);
    // The fade handle of a side (1 left, 2 right) at the event's lower corners; false when it does not fit.
    virtual bool getHandleRect(const URect& rect, int32_t side, URect& out);
    virtual void drawHandle(UDrawPort& port, const URect& rect, int32_t side, bool muted);
    // The colour of events without a colour of their own.
    virtual void getDefaultColor(UColor& out);

    // The colours of the range selection: its overlay over events and its background in the views.
    static void setRangeColors(const UColor& object, const UColor& back);
    static const UColor& getRangeObjectColor();
    static const UColor& getRangeBackColor();
    // What redraws every open time editor when an event display option changes; the editors' owner
    // installs it (none: nothing is open to redraw).
    static void setRedrawEditors(void (*redraw)());
    static void redrawEditors();
};
