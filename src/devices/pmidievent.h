// PMidiEvent: one MIDI message of up to ten bytes (short messages and the small system-exclusive
// messages the sync devices send), stamped with the transport clock time it is due at.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>

// A plain value, so that real-time senders build it on the stack and never allocate.
struct PMidiEvent {
    static constexpr int32_t kMaxBytes = 10;

    uint8_t bytes[kMaxBytes] = {};
    int32_t length = 0;
    // Clock time in seconds; below zero means "send at once".
    double time = -1.0;
    // Clock time of the matching note-off for a note-on; below zero for none.
    double endTime = -1.0;

    PMidiEvent() = default;
    PMidiEvent(std::initializer_list<uint8_t> data, double at, double end = -1.0) : time(at), endTime(end)
    {
        length = static_cast<int32_t>(std::min<size_t>(data.size(), kMaxBytes));
        std::copy_n(data.begin(), length, bytes);
    }
};
