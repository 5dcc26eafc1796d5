// A decoder of MIDI clock, song position and timecode messages written from the MIDI standard, so
// that the sync generators' output is checked by something that does not share their code.
#pragma once

#include <cstdint>
#include <vector>

#include "devices/pmidiport.h"

namespace syncdecode {

enum class Kind { Clock, Start, Continue, Stop, SongPosition, QuarterFrame, FullFrame, Other };

struct Timecode {
    int hours = 0, minutes = 0, seconds = 0, frames = 0, rate = -1; // rate: 0 = 24, 1 = 25, 2 = 30 drop, 3 = 30
    bool operator==(const Timecode&) const = default;
};

struct Message {
    Kind kind = Kind::Other;
    double time = 0.0;
    int value = 0;         // song position in sixteenths; quarter-frame piece
    Timecode timecode;     // full frames, and the quarter frame that completes a sequence (piece 7)
    bool complete = false; // a quarter frame that completed eight pieces
};

inline std::vector<Message> decode(const PMidiLoopback& port)
{
    std::vector<Message> out;
    int nibbles[8] = {};
    int seen = 0; // bit per piece since piece 0
    for (int32_t i = 0; i < port.size(); ++i) {
        const PMidiLoopback::Message& e = port.at(i);
        Message m;
        m.time = e.time;
        const uint8_t* b = e.bytes;
        if (e.length == 1 && b[0] == 0xF8) m.kind = Kind::Clock;
        else if (e.length == 1 && b[0] == 0xFA) m.kind = Kind::Start;
        else if (e.length == 1 && b[0] == 0xFB) m.kind = Kind::Continue;
        else if (e.length == 1 && b[0] == 0xFC) m.kind = Kind::Stop;
        else if (e.length == 3 && b[0] == 0xF2 && b[1] < 0x80 && b[2] < 0x80) {
            m.kind = Kind::SongPosition;
            m.value = b[1] | (b[2] << 7);
        } else if (e.length == 2 && b[0] == 0xF1 && b[1] < 0x80) {
            m.kind = Kind::QuarterFrame;
            const int piece = b[1] >> 4;
            m.value = piece;
            if (piece == 0)
                seen = 0;
            nibbles[piece] = b[1] & 0x0F;
            seen |= 1 << piece;
            if (piece == 7 && seen == 0xFF) {
                m.complete = true;
                m.timecode.frames = nibbles[0] | ((nibbles[1] & 0x1) << 4);
                m.timecode.seconds = nibbles[2] | ((nibbles[3] & 0x3) << 4);
                m.timecode.minutes = nibbles[4] | ((nibbles[5] & 0x3) << 4);
                m.timecode.hours = nibbles[6] | ((nibbles[7] & 0x1) << 4);
                m.timecode.rate = (nibbles[7] >> 1) & 0x3;
            }
        } else if (e.length == 10 && b[0] == 0xF0 && b[1] == 0x7F && b[3] == 0x01 && b[4] == 0x01 && b[9] == 0xF7) {
            m.kind = Kind::FullFrame;
            m.timecode = {b[5] & 0x1F, b[6], b[7], b[8], (b[5] >> 5) & 0x3};
        }
        out.push_back(m);
    }
    return out;
}

} // namespace syncdecode
