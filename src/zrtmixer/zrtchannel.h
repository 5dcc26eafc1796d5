// ZRTChannel: a mixer channel of the audio engine, as far as the engine model asks about it: the
// flags that tell mono, stereo, instrument and ReWire channels apart, and the kind that the track
// mixer's filter reads.
#pragma once

#include <cstdint>

#include "devices/pdevice.h"
#include "devices/pmixerchannel.h"

// Reference-counted; owned by the mixer device that made it. Main thread.
class ZRTChannel : public PMixerChannel {
    OX_CLASS(ZRTChannel, PMixerChannel)
public:
    enum Flags : uint32_t {
        kMono = 0x1,
        kStereo = 0x2,
        kInstrument = 0x4,
        kReWire = 0x8,
    };

    // What the track mixer's filter tells apart.
    enum Kind : int32_t {
        kDiskChannel = 1,
        kGroupChannel = 2,
        kInstrumentChannel = 4,
        kLinkChannel = 8,
    };

    // The name is also the channel's display name.
    explicit ZRTChannel(const char* name = nullptr, uint32_t flags = kMono)
        : PMixerChannel(name, nullptr, 0), flags_(flags), kind_(int32_t(flags & (kInstrument | kReWire)))
    {
        if (name)
            setName(name);
    }

    uint32_t getFlags() const { return flags_; }
    void setFlags(uint32_t flags) { flags_ = flags; }
    int32_t getKind() const { return kind_; }
    UStringListValue* createViewTypeList(int32_t kind) override;
    void setKind(int32_t kind) { kind_ = kind; }

private:
    uint32_t flags_;
    int32_t kind_;
};
