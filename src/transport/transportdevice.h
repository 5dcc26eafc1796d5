// TransportDevice: what the engine and the transport ask of the transport device, the user's front
// of the transport. The program's device supplies it; tests put in doubles of their own.
#pragma once

#include <cstdint>

#include "transport/ttime.h"

class CmObject;
class TMarkerDevice;

// The one global transport device, set by whoever creates it and cleared before it dies. Main
// thread.
class TransportDevice {
public:
    virtual ~TransportDevice() = default;

    static TransportDevice* get();
    static void set(TransportDevice* device);

    virtual void setMaximumTime(const TTime& time) = 0;
    // Deactivates and releases the previous marker device, retains and activates the new one.
    virtual void setMarkerDevice(TMarkerDevice* device) = 0;
    // The device's running position: where the user last put or saw the song position.
    virtual TTime getPositionTime() const = 0;
    virtual void locateTo(const TTime& time) = 0;

    // The tags of the display format value and of the two locator parameters.
    static constexpr int32_t kTimeFormatTag = 4027;
    static constexpr int32_t kLeftLocatorTag = 4032;
    static constexpr int32_t kRightLocatorTag = 4033;
    // The value object of a parameter tag (values announce their changes to dependents); none when
    // the device has no such parameter.
    virtual CmObject* getParameter(int32_t tag)
    {
        (void)tag;
        return nullptr;
    }
    // The locators (the cycle runs from left to right); a device without locators answers 0 s.
    virtual TTime getLeftLocator() const { return TTime(); }
    virtual TTime getRightLocator() const { return TTime(); }
    // Sets both locators; the flag is passed on to the transport's own handling.
    virtual void setLocators(const TTime& left, const TTime& right, int32_t flag)
    {
        (void)left;
        (void)right;
        (void)flag;
    }
    // Edit mode (the position follows the editing) and the running state; a device without them
    // is in neither mode and stopped.
    virtual bool isEditMode() const { return false; }
    virtual bool isStopped() const { return true; }
    // Pre- and post-roll, and whether playback from the editors uses them ("UsePrePost").
    virtual TTime getPreRollTime() const { return TTime(); }
    virtual TTime getPostRollTime() const { return TTime(); }
    virtual bool isUsePrePost() const { return false; }
    // Shows the time as the running position at the next display update, without locating.
    virtual void setRunningTimeDeferred(const TTime& time) { (void)time; }
    // Sets the locator parameter of the tag and reports the change to its listeners; false when the
    // device has no such parameter.
    virtual bool setLocatorAndReport(int32_t tag, const TTime& time)
    {
        (void)tag;
        (void)time;
        return false;
    }
};
