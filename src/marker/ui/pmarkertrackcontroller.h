// PMarkerTrackController: the controller of a project's marker track: the values its inspector and
// row controls bind (name, time base, marker lists, insert buttons) and the marker list view.
#pragma once

#include <cstdint>

#include "engine/meventcontroller.h"
#include "frame/base/fref.h"
#include "frame/values/ustringvalue.h"
#include "marker/ui/pmarkersetvalue.h"

class MDataNode;
class MMarkerTrackEvent;
class PTimeScale;

// Reference-counted like every event controller; kept by the track's "Ctrl" attribute and bound by
// the skin views built for the track. Main thread.
class PMarkerTrackController : public MEventController {
    OX_CLASS(PMarkerTrackController, MEventController)
public:
    enum Tag : int32_t { kTimeTypeTag = 1000, kNewMarkerTag = 1001, kNewCycleMarkerTag = 1002 };

    explicit PMarkerTrackController(MMarkerTrackEvent* track = nullptr);
    // A controller of the same track that makes its own values when asked.
    PMarkerTrackController(const PMarkerTrackController& other) : MEventController(other) {}
    PMarkerTrackController& operator=(const PMarkerTrackController&) = delete;
    ~PMarkerTrackController() override;

    // The "EventController" and "Inspector View" components of marker tracks; start-up.
    static bool registerComponents();
    static CmObject* createInspector(CmObject* track, void* context);

    // "name", "timeType", "locateMarker", "setCycle", "setZoom", "newMarker", "newCycleMarker".
    UValue* getValue(const char* name) override;
    // "markerList": the marker list of the track's device.
    UView* createView(UIViewTemplate* description, void* context) override;
    // The track's node: the time base switch follows it. A value: its action.
    void update(CmObject* sender, int32_t code) override;

    MMarkerTrackEvent* getTrack() const;
    // The time scale of the window that shows the track's project, when it is a time editor.
    PTimeScale* findProjectTimeScale() const;

private:
    void toggleTimeBase(bool musical);
    void insertMarker(bool cycle);

    FRef<UStringValue> name_;
    FRef<UValue> timeType_;
    FRef<PMarkerSetValue> locate_;
    FRef<PMarkerSetValue> cycle_;
    FRef<PMarkerSetValue> zoom_;
    FRef<UValue> newMarker_;
    FRef<UValue> newCycleMarker_;
    FRef<MDataNode> followedNode_; // followed while "timeType" exists
};
