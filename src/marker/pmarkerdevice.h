// PMarkerDevice: a project's marker device, as far as the engine root uses it: it owns the marker
// track event and is handed to the transport device while its project is active.
#pragma once

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

class MRoot;
class MTrackEvent;

// Reference-counted; the engine root holds one reference, the transport device another while the
// project is active. Main thread.
class PMarkerDevice : public FShared {
    OX_CLASS(PMarkerDevice, FShared)
public:
    // An empty marker track (class factory, reading in place).
    PMarkerDevice();
    // With a marker track of the root.
    PMarkerDevice(const char* name, MRoot* root);
    // The name and a marker track of its own.
    PMarkerDevice(const PMarkerDevice& other);
    ~PMarkerDevice() override;

    MTrackEvent* getMarkerTrack() const { return track_; }
    const CmCString& getName() const { return name_; }
    void activate() { active_ = true; }
    void deactivate() { active_ = false; }
    bool isActive() const { return active_; }

    // The name and the marker track; a damaged record leaves the device as it was.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

private:
    void setTrack(MTrackEvent* track);

    CmCString name_;
    MTrackEvent* track_ = nullptr; // counted
    bool active_ = false;
};
