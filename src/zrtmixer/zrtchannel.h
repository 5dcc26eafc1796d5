// ZRTChannel: a mixer channel of the audio engine, as far as the engine model asks about it: the
// flags that tell mono, stereo, instrument and ReWire channels apart, and the kind that the track
// mixer's filter reads.
#pragma once

#include <cstdint>

#include "devices/pdevice.h"
#include "devices/pmixerchannel.h"
#include "frame/base/fref.h"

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
    explicit ZRTChannel(const char* name = nullptr, uint32_t flags = kMono);
    // A copy has ports of its own and no engine channel.
    ZRTChannel(const ZRTChannel& other);
    ~ZRTChannel() override;

    uint32_t getFlags() const { return flags_; }
    void setFlags(uint32_t flags)
    {
        flags_ = flags;
        kind_ = kindFor(flags_, group_);
    }
    int32_t getKind() const { return kind_; }
    UStringListValue* createViewTypeList(int32_t kind) override;
    void setKind(int32_t kind) { kind_ = kind; }

    // ---- The engine side, kept by the audio deck ----
    PPort* getInput() override { return input_.get(); }
    PPort* getOutput() override { return output_.get(); }
    bool isStereo() const { return (flags_ & kStereo) != 0; }
    // A group channel plays on the engine's group slots (96 and up); the others are audio channels.
    bool isGroup() const { return group_; }
    void setGroup(bool on)
    {
        group_ = on;
        kind_ = kindFor(flags_, group_);
    }
    // The first engine channel the deck gave the channel at its last slot rebuild; -1 while none.
    int32_t getEngineChannel() const { return engineChannel_; }
    void setEngineChannel(int32_t channel) { engineChannel_ = channel; }
    bool isRecordEnabled() const { return recordEnabled_; }
    void setRecordEnabled(bool on) { recordEnabled_ = on; }

private:
    // Instrument and link channels by their flags, else a group or a disk channel.
    static int32_t kindFor(uint32_t flags, bool group)
    {
        if (flags & kInstrument)
            return kInstrumentChannel;
        if (flags & kReWire)
            return kLinkChannel;
        return group ? kGroupChannel : kDiskChannel;
    }

    uint32_t flags_;
    int32_t kind_;
    bool group_ = false;
    bool recordEnabled_ = false;
    int32_t engineChannel_ = -1;
    FRef<PPort> input_;
    FRef<PPort> output_;
};
