// MEventImage, how a time view draws one event and what a click of the current tool on an event
// does; MCreateEventFeedbackSource, the text shown while a new event's length is drawn.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"
#include "frame/graphed/edit/gmanipulator.h"
#include "transport/ttime.h"

class GManipulator;
class GTool;
class MContext;
class MEvent;
class MTimeView;
class UBitmap;
class UColor;
class UDrawDevice;
class UPoint;
class URect;

// Owned by its view (deleted with it); the view is not counted. Main thread.
class MEventImage : public CmObject {
    OX_CLASS(MEventImage, CmObject)
public:
    // Handle codes of getSizeHandleAt.
    static constexpr int32_t kStartHandle = 1;
    static constexpr int32_t kEndHandle = 2;
    // The grab point moves onto the event's real edge.
    static constexpr int32_t kGrabAtEdge = 4;

    explicit MEventImage(MTimeView* view = nullptr) : view_(view) {}
    MEventImage(const MEventImage& other) = default;

    virtual void draw(MEvent* event, MContext* context, UDrawDevice& port, const URect& rect, const URect& update,
                      const URect& visible);
    // What the event contains (notes, waveforms); nothing in the base.
    virtual void drawContent(MEvent* event, MContext* context, UDrawDevice& port, const URect& rect,
                             const URect& update, const URect& visible);
    // Side 1 the start, 2 the end.
    virtual bool hasSizeHandle(MEvent* event, int16_t side);
    virtual GManipulator* createManipulator(GTool* tool, const UPoint& where);
    virtual GManipulator* createNewEvent(GTool* tool, const UPoint& where);
    // Shows the sizing cursor over a handle (true); else the tool's cursor.
    virtual bool onMouseMove(const UPoint& where);
    virtual GManipulator* createSizeManipulator(GTool* tool, const UPoint& where);
    // The slip drag of the event under the point (the select tool's "Slip Event" keys held); a
    // manipulator that ends at once when the event or its track cannot slip.
    virtual GManipulator* createSlipManipulator(const UPoint& where);
    virtual bool isOverSizeHandle(const UPoint& where);
    // 0, or the handle bits with kGrabAtEdge; the event's rectangle goes to out when given.
    virtual int32_t getSizeHandleAt(MContext* context, MEvent* event, const UPoint& where, URect* out);

    // Valid until the next call.
    const UColor& getBodyColor(MEvent* event, MContext* context);
    const UColor& getContentColor(MEvent* event, MContext* context);
    // The event's own colour, else that of the event its context shows, up the parent contexts.
    bool findEventColor(UColor& out, MEvent* event, MContext* context);
    // The "Colr" colour of the event, else its "Farb" entry of the project's event colours.
    bool readEventColor(UColor& out, MEvent* event, MContext* context);
    bool hasCustomBodyColor(MEvent* event, MContext* context);
    // Sides: bit 1 the start, bit 2 the end.
    void drawSizeHandles(UDrawDevice& port, MEvent* event, const URect& rect, const URect& visible, int16_t sides);

    MTimeView* getView() const { return view_; }
    void setView(MTimeView* view) { view_ = view; }

    // The lock mark drawn on locked events: "bmEventLock" of the skin unless one was given.
    static UBitmap* getLockBitmap();
    // Retained; null forgets it.
    static void setLockBitmap(UBitmap* bitmap);

    static const uint32_t kColorId;
    static const uint32_t kColorIndexId;

private:
    bool isSelectedForDrawing(MEvent* event) const;

    MTimeView* view_; // not counted
};

// The text of a new event's position and length while it is drawn; owned by its hook.
class MCreateEventFeedbackSource : public GStringFeedbackProvider {
public:
    explicit MCreateEventFeedbackSource(const TTime& start) : start_(start) {}
    bool getFeedbackString(UView* view, const UPoint& where, CmCString& out) override;

private:
    TTime start_;
};
