// The encoding of one complete MIDI message as an ALSA sequencer event: the event type by the
// status, the lengths the status takes, data bytes masked to seven bits.
#pragma once

#include <alsa/asoundlib.h>

#include <cstdint>

namespace platform {

// Fills the event's type and data (not its addresses); false for what has no event (an empty
// message, a lone data byte, 0xF7 alone, undefined system bytes). A system-exclusive message
// points at the given bytes, which must outlive the event's output.
bool encodeAlsaEvent(const uint8_t* bytes, int32_t count, snd_seq_event_t& event);

} // namespace platform
