// PDeviceChannelValue: the index of a device's channel as a value: its range follows the device's
// channels and its text is the name of the channel it names.
#pragma once

#include "frame/values/uvalue.h"

class PDevice;

// Shared like every value; the device that made it owns it and outlives it. Main thread.
class PDeviceChannelValue : public UIntValue {
    OX_CLASS(PDeviceChannelValue, UIntValue)
public:
    PDeviceChannelValue() : UIntValue(0, 1) {}
    PDeviceChannelValue(int32_t min, int32_t max, PDevice* device) : UIntValue(min, max), device_(device) {}

    // The last channel's index; 0 without device or channels.
    int32_t getMax() const override;
    // The name of the channel at the value; out is left alone when there is none.
    void getText(CmCString& out) const override;
    PDevice* getDevice() const { return device_; }

private:
    PDevice* device_ = nullptr; // not owned
};
