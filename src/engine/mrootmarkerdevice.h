// MRootMarkerDevice: the marker device as the engine root keeps it: the transport's marker device
// with the marker track that the root lists among its tracks. The marker subsystem registers the
// maker of its device, so that the root makes, reads and stores one without knowing its kind.
#pragma once

#include "transport/tmarkerdevice.h"

class FClass;
class MEvent;
class MRoot;
class MTrackEvent;

// Reference counted like every marker device; the root holds one reference. Main thread.
class MRootMarkerDevice : public TMarkerDevice {
    OX_ABSTRACT_CLASS(MRootMarkerDevice, TMarkerDevice)
public:
    MRootMarkerDevice() = default;
    MRootMarkerDevice(const MRootMarkerDevice& other) : TMarkerDevice(other) {}

    // The marker track as the root sees it; null while the device has none.
    virtual MTrackEvent* getMarkerTrack() const = 0;

    // Makes a device with a marker track of the root, or (without a root) an empty one to read into.
    using Maker = MRootMarkerDevice* (*)(const char* name, MRoot* root);
    // Registers the maker and the class of the marker tracks it makes (at static initialisation).
    static void registerMaker(Maker maker, const FClass& trackClass);
    // A new device (one reference for the caller), or null when no maker is registered.
    static MRootMarkerDevice* make(const char* name, MRoot* root);
    // Whether the event is a marker track of the registered kind.
    static bool isMarkerTrack(const MEvent* event);
};
