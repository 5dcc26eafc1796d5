// MSmfEvent: a meta event of a standard MIDI file (a text, a marker, a key) kept in a MIDI part: a
// kind byte and its data bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "midi/mmidievent.h"

// Reference counted as an event; main thread. Silent: the players never send it.
class MSmfEvent : public MMidiEvent {
    OX_CLASS(MSmfEvent, MMidiEvent)
public:
    MSmfEvent() = default;
    MSmfEvent(const MSmfEvent& other) = default;

    uint8_t getStatus() const override { return 0xFF; }
    bool isAudible() const override { return false; }
    bool acceptsForPlay(int32_t) const override { return false; }

    uint8_t getKind() const { return kind_; }
    void setKind(uint8_t kind) { kind_ = kind; }
    const uint8_t* getData() const { return data_.data(); }
    int32_t getDataLength() const { return int32_t(data_.size()); }
    // A copy of the bytes; null or a length of 0 or less empties it.
    void setData(const uint8_t* bytes, int32_t length);

private:
    uint8_t kind_ = 0;
    std::vector<uint8_t> data_;
};
