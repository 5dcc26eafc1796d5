// PTempoViewer, the tempo lane of the tempo track editor: the tempo track as a line over a BPM axis
// from 0 (bottom) to 300 (top), its value controls and notices, and its mouse editing: inserting,
// selecting, dragging, drawing and erasing tempo events, and the tool bar's tempo and kind.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/meventviewer.h"

class MDataNode;
class MTempoEvent;
class MTempoTrackEvent;
class PTempoScale;
class UFloatValue;
class UIntValue;
class UStringListValue;

// Lives in the editor's view tree as long as its edit frame; a dependent of the tempo track event
// while it lives. Holds the unit's values it binds; the tempo scale is borrowed from the frame.
// Main thread.
class PTempoViewer : public MEventViewer {
    OX_CLASS(PTempoViewer, MEventViewer)
public:
    // Tags under which the lane hears its values' user changes.
    static constexpr int32_t kNewKindTag = 100;
    static constexpr int32_t kTempoTag = 101;
    static constexpr int32_t kKindTag = 102;
    // The top of the axis; the bottom is 0.
    static constexpr double kTopBpm = 300.0;
    // Half the side of an event's square handle.
    static constexpr int32_t kHandle = 4;
    // Tempo kinds.
    static constexpr int32_t kJump = 0;
    static constexpr int32_t kRamp = 1;

    PTempoViewer() = default;
    // For an edit context of the tempo track event.
    explicit PTempoViewer(MContext* context);
    PTempoViewer(const PTempoViewer& other);
    ~PTempoViewer() override;

    void update(CmObject* sender, int32_t code) override;
    // ("Edit", "Delete") of one tempo event (the erase tool) becomes its removal; the first event
    // stays.
    int32_t handleMessage(FMessage& message) override;
    bool onMouseMove(const UPoint& where) override;
    bool onMouseExit(const UPoint& where) override;
    void sizeChanged(const URect& oldClientRect) override;
    void setUnitController(GEditUnitController* unit) override;
    GManipulator* forwardToViewerAt(GTool* tool, const UPoint& where) override;
    bool trackManipulation(GManipulator* manipulator, const UPoint& where) override;
    bool manipulateDirect(GManipulator* manipulator, const UPoint& where) override;
    bool snapPoint(UPoint& where, CmObject* source) override;
    bool getFeedbackText(const UPoint& where, UDragPack* pack, CmCString& out) override;
    bool getDragOffset(const UPoint& where, UDragPack* pack, UPoint& out) override;
    bool drawGrid(UDrawDevice& port, const URect& rect) override;
    // The value grid goes with the lane's extras, over the time grid.
    bool drawExtras(UDrawDevice& port, const URect& rect) override { return drawValueGrid(port, rect); }
    bool snapTime(TTime& time, int32_t y, CmObject* source, int32_t mode) override;
    // The tempo track is short and every segment reaches to the next event: drawing and hit tests
    // walk the whole track rather than seeking into it.
    bool drawEvents(UDrawDevice& port, const URect& update) override;
    CmObject* findObjectAt(const UPoint& where) override;
    bool findObjectsInRect(const URect& rect, CmContainer& into) override;
    bool drawEvent(MEvent* event, MContext* context, UDrawDevice& port, const URect& eventRect, const URect& update,
                   const URect& visible) override;
    bool getEventRect(MEvent* event, MContext* context, URect& out) override;
    // The tempo track is no part opened in a track: every tempo event is shown, however long the
    // track event itself is.
    void prepareAccessor(MAccessor*, MContext*) override {}
    // The event viewer's value unit is 1/100 BPM.
    bool yToValue(int32_t y, int32_t& value) override;
    bool valueToY(int32_t value, int32_t& y) override;

    // Horizontal lines at the tempo scale's step (10 BPM without one), stronger every 10 BPM.
    virtual bool drawValueGrid(UDrawDevice& port, const URect& update);
    virtual MDataNode* getTempoNode() const;

    // The axis: y of a tempo (cut to whole pixels) and the tempo at a y, brought to a step that
    // follows the pixels per BPM; never below 1 BPM, not clamped at the top.
    int32_t tempoToY(double bpm) const;
    double yToTempo(int32_t y) const;
    // Shows the tempo at y in "mouseBPM", when bound.
    void updateMouseTempo(int32_t y);
    // "tempo" and "tempoKind" from the selection or the rehearsal tempo.
    void updateValueControls();
    // The lane's height follows the vertical zoom of its scale, and the tempo scale follows it.
    void fitHeightToZoom();

    MTempoTrackEvent* getTempoTrack() const;
    // The one selected event while the selection is shown; null otherwise.
    MTempoEvent* getSingleSelectedEvent();
    bool isRehearsalMode() const;

    void setTempoScale(PTempoScale* scale) { tempoScale_ = scale; }
    PTempoScale* getTempoScale() const { return tempoScale_; }
    UIntValue* getMouseBpmValue() const { return mouseBpm_.get(); }

    // The selected events form a run of n >= 2 neighbours in the track, starting at the selection's
    // first element; `first` receives it.
    bool isContiguousRun(MTempoEvent*& first, int32_t& count);

    // The toolbar changes (also run by the notices of their values).
    void setTempoKind(int32_t kind);
    void setTempo(double bpm);

protected:
    // The x of a tick position on the time scale.
    int32_t tickToX(double ticks) const;
    // The tick position (rounded to whole ticks) of the snapped time at x.
    double snappedTickAt(int32_t x, int32_t y);
    // Inserts a tempo event at the point (Alt with the select tool) as one undo step.
    GManipulator* insertAt(const UPoint& where);
    // Selects the two events around the curve at the point; null when the point is not on it.
    GManipulator* selectSegmentAt(const UPoint& where);
    // The gesture's removal of one event: deselected, removed now, kept in the gesture's macro.
    void removeInGesture(MEvent* event);

private:
    void bindValues(GEditUnitController* unit);

    // The unit's values, held while bound: the unit may go before the lane when the window closes.
    FRef<UIntValue> mouseBpm_;
    FRef<UStringListValue> tempoKind_;
    FRef<UStringListValue> newTempoKind_;
    FRef<UFloatValue> tempo_;
    PTempoScale* tempoScale_ = nullptr;
    MTempoTrackEvent* track_ = nullptr; // the context's root's, watched while the lane lives
};
