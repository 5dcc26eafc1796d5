// ZRTChannel: a mixer channel of the audio engine, as far as the engine model asks about it: the
// kind flags that tell mono, stereo, instrument and ReWire channels apart.
#pragma once

#include <cstdint>

#include "devices/pdevice.h"

// Reference-counted; owned by the mixer device that made it. Main thread.
class ZRTChannel : public PChannel {
    OX_CLASS(ZRTChannel, PChannel)
public:
    enum Flags : uint32_t {
        kMono = 0x1,
        kStereo = 0x2,
        kInstrument = 0x4,
        kReWire = 0x8,
    };

    explicit ZRTChannel(const char* name = nullptr, uint32_t flags = kMono) : PChannel(name), flags_(flags) {}

    uint32_t getFlags() const { return flags_; }
    void setFlags(uint32_t flags) { flags_ = flags; }

private:
    uint32_t flags_;
};
