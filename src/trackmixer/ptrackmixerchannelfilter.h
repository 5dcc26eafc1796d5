// PTrackMixerChannelFilter: which channels the track mixer shows, by kind (disk, group, instrument,
// ReWire, MIDI) and by the channels' hideable marks.
#pragma once

#include <cstdint>

#include "devices/ui/pmixerwindow.h"

class PTrackMixerAttributesSet;

// Owned by the window (or the remote surface) that uses it; the set is not retained.
class PTrackMixerChannelFilter : public PMixerStripFilter {
public:
    static constexpr int32_t kDisk = 1;
    static constexpr int32_t kGroup = 2;
    static constexpr int32_t kInstrument = 4;
    static constexpr int32_t kReWire = 8;
    static constexpr int32_t kMidi = 16;
    static constexpr int32_t kHideable = 32; // channels marked hideable are shown too

    explicit PTrackMixerChannelFilter(PTrackMixerAttributesSet* set) : set_(set) {}

    int32_t getFlags() const { return flags_; }
    void setFlags(int32_t flags) { flags_ = flags; }
    bool accept(PChannel* channel) override;
    // The kind bit of a channel; 0 for channels of other classes.
    static int32_t kindOf(PChannel* channel);

private:
    int32_t flags_ = 0;
    PTrackMixerAttributesSet* set_;
};
