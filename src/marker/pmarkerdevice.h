// PMarkerDevice: a project's marker device: it owns the marker track, numbers and finds markers,
// inserts and moves them, locates the transport to them, and is the transport's while its project is.
#pragma once

#include <cstdint>

#include "engine/mrootmarkerdevice.h"
#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

class MEvent;
class MMarkerEvent;
class MMarkerTrackEvent;
class MRangeMarkerEvent;
class MRoot;
class MTrackEvent;

// Reference-counted; the engine root holds one reference, the transport device another while the
// project is active. Main thread. Depends on its track's node while it has a track.
class PMarkerDevice : public MRootMarkerDevice {
    OX_CLASS(PMarkerDevice, MRootMarkerDevice)
public:
    // No track until one is read (class factory).
    PMarkerDevice();
    // With a marker track of the root holding the two locators.
    PMarkerDevice(const char* name, MRoot* root);
    // The name and a marker track of its own.
    PMarkerDevice(const PMarkerDevice& other);
    ~PMarkerDevice() override;

    MMarkerTrackEvent* getTrack() const { return track_.get(); }
    // The same track as the engine root sees it.
    MTrackEvent* getMarkerTrack() const override;
    MRoot* getRoot() const;
    // The root's marker device (null without a root or a device).
    static PMarkerDevice* of(const MRoot* root);
    const CmCString& getName() const { return name_; }

    // Follows the transport's locator values; the locators of the track attach to the transport
    // and push their positions to it.
    bool activate() override;
    // The locators take the transport's positions a last time and detach.
    bool deactivate() override;
    bool isActive() const { return active_; }

    // Position markers and the locators share numbers from 1 (1 and 2 are the locators); range
    // markers have their own.
    bool isMarkerIdFree(int32_t id) const;
    bool isRangeIdFree(int32_t id) const;
    int32_t nextMarkerId() const;
    int32_t nextRangeId() const;
    MMarkerEvent* findMarker(int32_t id) const;
    MRangeMarkerEvent* findRangeMarker(int32_t id) const;

    // One undoable move "Move Events" to a time.
    void moveMarker(MEvent* event, const TTime& time);
    // A new position marker at the song position, as one undoable insertion "Insert Marker".
    void insertMarker() override;
    // A free number makes a new marker there; a used one moves its marker to the song position.
    void storeMarker(int32_t id) override;
    bool locateToMarker(int32_t id) override;
    void locateNext(const TTime& time) override;
    void locatePrevious(const TTime& time) override;
    // The start in seconds of the first point marker at least 0.0001 after the time; 0 when none.
    double nextMarkerTime(const TTime& time) const override;

    // The range marker's start and end become the transport's locators; nothing without one.
    void recallRangeMarker(int32_t id) override;

    // Opens the marker window (or brings it to the front) through the opener the user interface
    // registers; the time scale is the project window's, or null. Answers the window, or null
    // without an opener or a window.
    using WindowOpener = CmObject* (*)(PMarkerDevice* device, CmObject* timeScale);
    static void setWindowOpener(WindowOpener opener);
    CmObject* openWindow(CmObject* timeScale);

    // The track's node: passed on to the dependents; a locator value: the locators moved.
    void update(CmObject* sender, int32_t code) override;
    // Passed to the track; 0 without one.
    int32_t handleMessage(FMessage& message) override;
    // The name and the marker track; a damaged record leaves the device as it was.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

private:
    void setTrack(MMarkerTrackEvent* track);
    int32_t nextFreeId(bool ranges) const;
    void insertMarkerWithId(int32_t id);
    // Puts the moved locators back in start order and widens the node's range over them.
    void locatorsMoved();
    void followLocators(bool follow);

    CmCString name_;
    FRef<MMarkerTrackEvent> track_;
    bool active_ = false;
    CmObject* locatorValues_[2] = {}; // the transport's, followed while active; compared only
};
