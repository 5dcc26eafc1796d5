// MMarkerTrackEvent: the track event of a project's marker track, whose list node holds the two
// locators, the position markers and the range markers.
#pragma once

#include "engine/mtrackevent.h"

class MRoot;
class PMarkerDevice;

// Reference-counted; owned by its project's marker device (or by whoever read it until a device
// adopts it). Main thread. Never copied; the track's own deactivation leaves the locators attached:
// only the marker device detaches them, when the transport drops the project.
class MMarkerTrackEvent : public MTrackEvent {
    OX_CLASS(MMarkerTrackEvent, MTrackEvent)
public:
    // No device, no locators (class factory, reading).
    MMarkerTrackEvent();
    // A track in the root's musical domain; with a device, the two locators are inserted at once.
    MMarkerTrackEvent(MRoot* root, const char* name, PMarkerDevice* device);
    ~MMarkerTrackEvent() override;

    // The locators take the node's domain after reading.
    bool readFrom(FArchive& archive) override;
    bool restore(FAttributes& attributes) override;
    void update(CmObject*, int32_t) override {}
    MEvent* copyEvent(int32_t) override { return nullptr; }
    bool activateNode() override { return true; }
    bool deactivateNode() override { return true; }
    // A track whose node is empty gets its two locators first.
    int32_t activate(MDataNode* source) override;
    int32_t deactivate(MDataNode*) override { return 0; }
    bool makeCopy(MEvent** first, MEvent** second) override;
    // Every marker keeps its place in seconds in the new time base; one undo step in the macro.
    void convertDomain(const MContext* context, MMacroCommand* macro, const TTimeDomain& newDomain) override;
    // The marker track's own edit methods, shared by every marker track.
    MEventEditMethods* getEditMethods() override;

    // Adds the track component "Marker" of the category "Track Class" (the start-up initialiser
    // "MMarkerTrackEvent" calls it); true when it is registered.
    static bool registerComponent();

    PMarkerDevice* getDevice() const { return device_; }
    void setDevice(PMarkerDevice* device) { device_ = device; }
    // The track event's own activation, bypassing this class's; for the marker device.
    int32_t activateBase(MDataNode* source) { return MTrackEvent::activate(source); }
    int32_t deactivateBase(MDataNode* source) { return MTrackEvent::deactivate(source); }

private:
    void insertLocators();
    void locatorsTakeNodeDomain();

    PMarkerDevice* device_ = nullptr; // the owner, not counted
};
