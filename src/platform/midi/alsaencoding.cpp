// One MIDI message as an ALSA sequencer event.
#include "platform/midi/alsaencoding.h"

#include <cstring>

namespace platform {

namespace {
uint8_t data(const uint8_t* bytes, int32_t count, int32_t index)
{
    return index < count ? uint8_t(bytes[index] & 0x7F) : 0;
}
} // namespace

bool encodeAlsaEvent(const uint8_t* bytes, int32_t count, snd_seq_event_t& event)
{
    if (!bytes || count <= 0 || bytes[0] < 0x80)
        return false;
    const uint8_t status = bytes[0];
    const uint8_t channel = status & 0x0F;
    const uint8_t d1 = data(bytes, count, 1);
    const uint8_t d2 = data(bytes, count, 2);
    snd_seq_ev_set_fixed(&event);
    switch (status & 0xF0) {
    case 0x80:
        snd_seq_ev_set_noteoff(&event, channel, d1, d2);
        return true;
    case 0x90:
        snd_seq_ev_set_noteon(&event, channel, d1, d2);
        return true;
    case 0xA0:
        snd_seq_ev_set_keypress(&event, channel, d1, d2);
        return true;
    case 0xB0:
        snd_seq_ev_set_controller(&event, channel, d1, d2);
        return true;
    case 0xC0:
        snd_seq_ev_set_pgmchange(&event, channel, d1);
        return true;
    case 0xD0:
        snd_seq_ev_set_chanpress(&event, channel, d1);
        return true;
    case 0xE0:
        // The bend is signed around the centre 8192.
        snd_seq_ev_set_pitchbend(&event, channel, int((d1 | (d2 << 7)) - 8192));
        return true;
    default:
        break;
    }
    switch (status) {
    case 0xF0:
        snd_seq_ev_set_sysex(&event, unsigned(count), const_cast<uint8_t*>(bytes));
        return true;
    case 0xF1:
        event.type = SND_SEQ_EVENT_QFRAME;
        event.data.control.value = d1;
        return true;
    case 0xF2:
        event.type = SND_SEQ_EVENT_SONGPOS;
        event.data.control.value = d1 | (d2 << 7);
        return true;
    case 0xF3:
        event.type = SND_SEQ_EVENT_SONGSEL;
        event.data.control.value = d1;
        return true;
    case 0xF6:
        event.type = SND_SEQ_EVENT_TUNE_REQUEST;
        return true;
    case 0xF8:
        event.type = SND_SEQ_EVENT_CLOCK;
        return true;
    case 0xFA:
        event.type = SND_SEQ_EVENT_START;
        return true;
    case 0xFB:
        event.type = SND_SEQ_EVENT_CONTINUE;
        return true;
    case 0xFC:
        event.type = SND_SEQ_EVENT_STOP;
        return true;
    case 0xFE:
        event.type = SND_SEQ_EVENT_SENSING;
        return true;
    case 0xFF:
        event.type = SND_SEQ_EVENT_RESET;
        return true;
    default:
        return false;
    }
}

} // namespace platform
