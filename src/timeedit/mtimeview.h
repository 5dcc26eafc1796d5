// MTimeView, the editing view of a time-based editor: a viewer over a list of edit contexts, whose
// events it draws along the time axis through its event image and finds under the mouse.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "frame/base/fref.h"
#include "frame/graphed/edit/gview.h"
#include "frame/gui/core/urect.h"
#include "timeedit/meditcontextowner.h"

class MContext;
class MEvent;
class MEventImage;
class PTimeEditController;
class PTimeScale;
class PTimeSnapper;
class TTime;
class UDrawPort;

// Lives in its window's view tree; holds one reference to each of its contexts and owns its event
// image. Main thread.
class MTimeView : public GViewer, public MEditContextOwner {
    OX_CLASS(MTimeView, GViewer)
public:
    // View flags.
    static constexpr uint32_t kTakesTool = 0x1;
    static constexpr uint32_t kShowSelection = 0x10;
    // Events are being drawn for a drag: no selection marks.
    static constexpr uint32_t kDrawingDrag = 0x200;
    // An event lasts until the start of the following one (controller lanes, tempo).
    static constexpr uint32_t kUntilNext = 0x1000;
    // Events are drawn and hit in the order of value, priority and start (track rows).
    static constexpr uint32_t kValueOrdered = 0x2000;

    MTimeView();
    MTimeView(const URect& rect, CmObject* model);
    MTimeView(const URect& rect, MContext* context, CmObject* model);
    MTimeView(const MTimeView& other);
    ~MTimeView() override;

    UView* getView() override { return this; }

    uint32_t getFlags() const { return flags_; }
    void setFlag(uint32_t flag, bool on) { flags_ = on ? (flags_ | flag) : (flags_ & ~flag); }

    // The view's own scale when it has one, else its edit controller's.
    PTimeScale* getTimeScale() const;
    // Retains the scale.
    void setTimeScale(PTimeScale* scale);
    PTimeEditController* getTimeEditController() const;
    PTimeSnapper* getSnapper() const;
    int32_t timeToX(const TTime& time) const;
    // The time at x, in seconds.
    double xToSeconds(int32_t x) const;
    // The range selection's rectangle in the view; empty without one.
    const URect& getRangeRect() const { return rangeRect_; }
    void setRangeRect(const URect& rect) { rangeRect_ = rect; }

    virtual void drawEventBackground(UDrawPort& port, const URect& update);
    virtual void drawEvents(UDrawPort& port, const URect& update);
    virtual void drawEvent(MEvent* event, MContext* context, UDrawPort& port, const URect& rect, const URect& update,
                           const URect& visible);
    MEventImage* getEventImage() const { return image_.get(); }
    // The view owns the image from now on; the old one is deleted.
    void setEventImage(MEventImage* image);
    // The rectangle of an event of a context in the view; false when the event is not shown. No
    // event is shown by the base.
    virtual bool getEventRect(MEvent* event, MContext* context, URect& out);
    // Pixels left and right of an update span within which events are still drawn.
    virtual bool getDrawMargins(int32_t& left, int32_t& right);
    // The topmost editable event under the point and its context.
    virtual bool findEventAt(const UPoint& where, MEvent*& event, MContext*& context);
    int32_t getSizingMode() const { return sizingMode_; }
    void setSizingMode(int32_t mode) { sizingMode_ = mode; }

    // Keeps the rectangles of the events drawn so far in a pass, for overlap shading.
    void enableOverlapMarking();
    const std::vector<URect>* getOverlapRects() const { return overlaps_.get(); }

    bool draw(const URect& update) override;
    bool onMouseMove(const UPoint& where) override;
    GManipulator* forwardToViewerAt(GTool* tool, const UPoint& where) override;
    CmObject* findObjectAt(const UPoint& where) override;
    bool getObjectRect(CmObject* object, URect& out) override;

private:
    FRef<PTimeScale> scale_;
    std::unique_ptr<std::vector<URect>> overlaps_;
    std::unique_ptr<MEventImage> image_;
    URect rangeRect_;
    uint32_t flags_ = 0;
    int32_t sizingMode_ = 0;
};
