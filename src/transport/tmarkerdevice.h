// TMarkerDevice: the markers of a project as the transport device reaches them through its marker
// buttons and its locate and insert commands. The engine's marker device is the one kind; the
// engine installs the finder of the active project's device.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

class TTime;

// Reference counted; the transport device holds one reference while the device's project is the
// active one. Main thread.
class TMarkerDevice : public FShared {
    OX_ABSTRACT_CLASS(TMarkerDevice, FShared)
public:
    TMarkerDevice() = default;
    TMarkerDevice(const TMarkerDevice& other) : FShared(other) {}

    // Follows the transport's locators while active.
    virtual bool activate() = 0;
    virtual bool deactivate() = 0;
    // A free number makes a new marker at the song position; a used one moves its marker there.
    virtual void storeMarker(int32_t id) = 0;
    virtual bool locateToMarker(int32_t id) = 0;
    virtual void locateNext(const TTime& time) = 0;
    virtual void locatePrevious(const TTime& time) = 0;
    // The start in seconds of the first point marker after the time; 0 when none.
    virtual double nextMarkerTime(const TTime& time) const = 0;
    // A new position marker at the song position.
    virtual void insertMarker() = 0;
    // The range marker's start and end become the transport's locators.
    virtual void recallRangeMarker(int32_t id) = 0;

    // The marker device of the active project, or null; the engine installs the finder at static
    // initialisation (without one there is none).
    using ActiveFinder = TMarkerDevice* (*)();
    static void setActiveFinder(ActiveFinder finder);
    static TMarkerDevice* getActive();
    static void storeMarkerInActiveProject(int32_t id);
    static void locateToMarkerInActiveProject(int32_t id);
};
