// MSmfEvent: a meta event of a standard MIDI file (a text, a marker, a key) kept in a MIDI part: a
// kind byte and its data bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/mpointevent.h"

// Reference counted as an event; main thread. Silent: never played.
class MSmfEvent : public MPointEvent<double> {
    OX_CLASS(MSmfEvent, MEvent)
public:
    MSmfEvent() = default;
    MSmfEvent(const MSmfEvent& other) = default;

    void setStart(double start) override { position_ = start; }
    bool isAudible() const override { return false; }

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
