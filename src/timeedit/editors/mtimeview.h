// MTimeView, the editing view of a time-based editor: a time view over a list of edit contexts whose
// events it draws along the time axis, hits at a point or in a rectangle, snaps and follows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "frame/gui/core/urect.h"
#include "timeedit/editors/meditcontextowner.h"
#include "timeedit/editors/meventimage.h"
#include "timeedit/editors/ptimeview.h"

class CmCString;
class GAction;
class GManipulator;
class MAccessor;
class MCommandBuilder;
class MContext;
class MEvent;
class PRangeSelection;
class UDragPack;
class UDrawDevice;

// Lives in its window's view tree; holds one reference to each of its contexts. Main thread.
class MTimeView : public PTimeView, public MEditContextOwner {
    OX_CLASS(MTimeView, PTimeView)
public:
    // Viewer flags read here (beside those of PTimeView).
    static constexpr uint32_t kDragPreview = 0x200;       // a drag preview is being drawn
    static constexpr uint32_t kDragPreviewValues = 0x400; // ... and it changes values
    static constexpr uint32_t kPlayedInEditMode = 0x800;
    static constexpr uint32_t kUntilNext = 0x1000;
    static constexpr uint32_t kValueOrdered = 0x2000;
    // Sizing modes (the select tool's option).
    static constexpr int32_t kNormalSizing = 0;
    static constexpr int32_t kSizingMovesContents = 1;
    static constexpr int32_t kSizingTimeStretch = 2;

    MTimeView() = default;
    MTimeView(const URect& rect, CmObject* model) : PTimeView(rect, model) {}
    MTimeView(const URect& rect, MContext* context, CmObject* model) : PTimeView(rect, model), MEditContextOwner(context) {}
    // A copy has no event image of its own.
    MTimeView(const MTimeView& other);
    ~MTimeView() override;

    UView* getView() override { return this; }
    bool setContext(MContext* context) override;

    void update(CmObject* sender, int32_t code) override;
    bool draw(const URect& update) override;
    bool onMouseDown(const UPoint& where) override;
    const UColor& getBackgroundColor() const override;
    bool snapTime(TTime& time, int32_t y, CmObject* source, int32_t mode) override;
    CmObject* findObjectAt(const UPoint& where) override;
    bool findObjectsInRect(const URect& rect, CmContainer& into) override;
    bool getObjectRect(CmObject* object, URect& out) override;
    bool getSelectionRect(GSelection* selection, URect& out) override;
    // The grab offset: where inside the dragged rectangle (the pack's feedback rectangle) the drag's
    // time reference lies: the pointer in shuffle mode, else the first selected event's snap point.
    bool getDragOffset(const UPoint& where, UDragPack* pack, UPoint& out) override;
    bool hideSelection(GSelection* selection) override;
    bool showSelection(GSelection* selection) override;
    // The event image shows its cursors first; a press on an event asks the image when the
    // framework finds no manipulator.
    bool onMouseMove(const UPoint& where) override;
    GManipulator* forwardToViewerAt(GTool* tool, const UPoint& where) override;

    virtual bool drawEventBackground(UDrawDevice& port, const URect& update);
    virtual bool drawBackgroundExtras(UDrawDevice& port, const URect& update);
    virtual bool drawEvents(UDrawDevice& port, const URect& update);
    virtual bool updateCursors(UDrawDevice& port, const URect& update);
    // Draws one event; the base draws nothing (the event image of a subclass does).
    virtual bool drawEvent(MEvent* event, MContext* context, UDrawDevice& port, const URect& eventRect,
                           const URect& update, const URect& visible);
    virtual void redrawContextArea();
    virtual double getVerticalZoom() const { return 1.0; }
    virtual const UColor& getEventColor() const;
    // The rectangle of an event in view coordinates; false when it is not shown (always here).
    virtual bool getEventRect(MEvent* event, MContext* context, URect& out);
    MEventImage* getEventImage() const { return eventImage_.get(); }
    // The view owns the image from now on (null: none); the old one is deleted.
    void setEventImage(MEventImage* image);
    virtual bool getDrawMargins(int32_t& left, int32_t& right);
    // The topmost editable event under the point, and its context.
    virtual bool findEventAt(const UPoint& where, MEvent*& event, MContext*& context);
    virtual bool getSelectionStart(GSelection* selection, TTime& out);
    virtual bool getSelectionRange(GSelection* selection, TTime& start, TTime& end);
    virtual bool getDataRange(TTime& start, TTime& end);
    virtual int32_t getSizingMode() const { return sizingMode_; }
    void setSizingMode(int32_t mode) { sizingMode_ = mode; }

    // Commands (mtimeviewcommands.cpp): the "Edit" selection commands, the "Transport" commands
    // that use the selection, and the named messages "Snap Time", "Get Object Times" and
    // "ToolConfigure".
    int32_t handleMessage(FMessage& message) override;
    // The nearest event edge after (next) or before the time, in seconds; the time itself when
    // there is none (0 before it). A view holding child time views asks them.
    virtual double findNeighbourEventTime(double time, bool next);
    // The same for the events of the view's own current context.
    virtual double findOwnNeighbourEventTime(double time, bool next);
    // The transport's position follows the mouse while an object is manipulated or dragged in edit mode.
    bool trackManipulation(GManipulator* manipulator, const UPoint& where) override;
    bool onDragOver(const UPoint& where, UDragPack* pack) override;
    // The time at the point, and its distance from the dragged events' snap point.
    virtual bool getDragFeedbackText(const UPoint& where, UDragPack* pack, CmCString& text);
    // The default keys of the time view commands; start-up.
    static bool registerStartup();

    // Range selections (mtimeviewrange.cpp). Each answers 1 or 2 done (or available), 0 nothing to
    // do, -1 refused.
    int32_t moveSelectionSideToCursor(bool left, bool query);
    int32_t selectToCursor(bool fromStart, bool query);
    // "Left", "Right", "Start Left", "Start Right", "End Left", "End Right" by the grid step.
    virtual int32_t nudgeRangeSelection(GAction& action, bool query);
    // Moves the events so that the one starting at earliestStart starts at target and the others
    // keep their distances to it, removing overlaps per context where its edit methods ask for it.
    struct EventInContext {
        MEvent* event;
        MContext* context;
    };
    static void addMovesKeepingDistances(MCommandBuilder& builder, const std::vector<EventInContext>& events,
                                         double earliestStart, double target);
    // Events whose starts and ends lie this close (in seconds) stand in one stack.
    static constexpr double kStackTolerance = 0.01;
    // The events in stacking order (vertical value, then priority, then start), each stack of
    // events with the same extent in the context taking part once, by its last event.
    static std::vector<MEvent*> stackTops(std::vector<MEvent*> events, MContext& context);
    // The event the stack puts right below event among those overlapping it in the accessor's list
    // (touching within the tolerance does not count); skip leaves events out. Null when none is.
    static MEvent* findEventBelow(MAccessor& accessor, MContext& context, MEvent* event, double tolerance,
                                  const std::function<bool(MEvent*)>& skip);
    // After a reorder, the events become the selection so that repeating the command walks on:
    // hidden, replaced, painted, shown and active again (activated before it is shown, or after).
    void reselect(GSelection& selection, const std::vector<MEvent*>& events, bool activateFirst);
    // A drag of an edge by delta, held so that the edge stays between lowest and highest (lowest
    // wins where they cross).
    static double keepEdgeWithin(double delta, double edge, double lowest, double highest);
    // After objects were nudged by step (in the display domain): unless the transport runs, the
    // view shows the selection (or follows by one step when it is too wide) and, in the transport's
    // edit mode, locates to the selection's grab point, start or end.
    void followNudge(const TTimeDomain& display, double step, bool move, bool startEdge);
    // A range dragged inside the view moves (or copies) with its content; -1: not a range drag.
    bool onDrop(const UPoint& where, UDragPack* pack) override;
    virtual int32_t dropRangeSelection(const UPoint& where, UDragPack* pack);
    // Times relative to the editor's start, and back; unchanged without an editor controller.
    void absoluteToRelative(TTime& time) const;
    void relativeToAbsolute(TTime& time) const;

    // Keeps the rectangles of the events drawn so far in a pass, for shading overlaps.
    void enableOverlapMarking() { overlapMarking_ = true; }
    const std::vector<URect>* getOverlapRects() const { return overlapMarking_ ? &overlaps_ : nullptr; }

private:
    int32_t handleEditCommand(GAction& action, bool query);
    int32_t handleTransportCommand(GAction& action, bool query);
    // The editor's cursor time in the range's domain (relative where the range is), 0 without one.
    TTime cursorTimeFor(const PRangeSelection& range) const;

    // An event counts as lasting until the next one in until-next mode.
    bool lastsUntilNext(const MEvent*) const { return hasViewerFlag(kUntilNext); }
    double localAt(MContext* context, int32_t x) const;

    std::unique_ptr<MEventImage> eventImage_;
    bool overlapMarking_ = false;
    std::vector<URect> overlaps_;
    int32_t sizingMode_ = kNormalSizing;
};
