// The ALSA sequencer events made of MIDI messages, without a device: the type by the status, the
// lengths the status takes and data masked to seven bits.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/midi/alsaencoding.h"

TEST(AlsaEncoding, EveryMessageKindBecomesItsEvent)
{
    struct {
        std::vector<uint8_t> bytes;
        int type;          // -1: no event
        int channel, a, b; // note/param and velocity/value where the kind has them
    } const cases[] = {
        {{0x92, 60, 100}, SND_SEQ_EVENT_NOTEON, 2, 60, 100},
        {{0x92, 60, 0}, SND_SEQ_EVENT_NOTEON, 2, 60, 0},
        {{0x83, 61, 40}, SND_SEQ_EVENT_NOTEOFF, 3, 61, 40},
        {{0xA1, 62, 0xFF}, SND_SEQ_EVENT_KEYPRESS, 1, 62, 0x7F}, // masked
        {{0xB4, 7, 127}, SND_SEQ_EVENT_CONTROLLER, 4, 7, 127},
        {{0xC5, 0x85}, SND_SEQ_EVENT_PGMCHANGE, 5, 0, 5},
        {{0xD6, 33}, SND_SEQ_EVENT_CHANPRESS, 6, 0, 33},
        {{0xE0, 0, 64}, SND_SEQ_EVENT_PITCHBEND, 0, 0, 0},
        {{0xE0, 0x7F, 0x7F}, SND_SEQ_EVENT_PITCHBEND, 0, 0, 8191},
        {{0xE0, 0, 0}, SND_SEQ_EVENT_PITCHBEND, 0, 0, -8192},
        {{0x90, 60}, SND_SEQ_EVENT_NOTEON, 0, 60, 0}, // short: what is missing reads 0
        {{0xF1, 0x23}, SND_SEQ_EVENT_QFRAME, -1, 0, 0x23},
        {{0xF2, 0x01, 0x02}, SND_SEQ_EVENT_SONGPOS, -1, 0, 0x101},
        {{0xF3, 5}, SND_SEQ_EVENT_SONGSEL, -1, 0, 5},
        {{0xF6}, SND_SEQ_EVENT_TUNE_REQUEST, -1, 0, 0},
        {{0xF8}, SND_SEQ_EVENT_CLOCK, -1, 0, 0},
        {{0xFA}, SND_SEQ_EVENT_START, -1, 0, 0},
        {{0xFB}, SND_SEQ_EVENT_CONTINUE, -1, 0, 0},
        {{0xFC}, SND_SEQ_EVENT_STOP, -1, 0, 0},
        {{0xFE}, SND_SEQ_EVENT_SENSING, -1, 0, 0},
        {{0xFF}, SND_SEQ_EVENT_RESET, -1, 0, 0},
        {{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, SND_SEQ_EVENT_SYSEX, -1, 0, 6},
        {{0x40, 0x40}, -1, 0, 0, 0},
        {{0xF7}, -1, 0, 0, 0},
        {{0xF4}, -1, 0, 0, 0},
        {{}, -1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        snd_seq_event_t event{};
        const bool made = platform::encodeAlsaEvent(c.bytes.data(), int32_t(c.bytes.size()), event);
        const int first = c.bytes.empty() ? -1 : c.bytes[0];
        ASSERT_EQ(made, c.type >= 0) << first;
        if (!made)
            continue;
        EXPECT_EQ(event.type, c.type) << first;
        switch (event.type) {
        case SND_SEQ_EVENT_NOTEON:
        case SND_SEQ_EVENT_NOTEOFF:
        case SND_SEQ_EVENT_KEYPRESS:
            EXPECT_EQ(event.data.note.channel, c.channel) << first;
            EXPECT_EQ(event.data.note.note, c.a) << first;
            EXPECT_EQ(event.data.note.velocity, c.b) << first;
            break;
        case SND_SEQ_EVENT_CONTROLLER:
            EXPECT_EQ(event.data.control.channel, c.channel);
            EXPECT_EQ(int(event.data.control.param), c.a);
            EXPECT_EQ(event.data.control.value, c.b);
            break;
        case SND_SEQ_EVENT_PGMCHANGE:
        case SND_SEQ_EVENT_CHANPRESS:
        case SND_SEQ_EVENT_PITCHBEND:
            EXPECT_EQ(event.data.control.channel, c.channel) << first;
            EXPECT_EQ(event.data.control.value, c.b) << first;
            break;
        case SND_SEQ_EVENT_SYSEX:
            EXPECT_EQ(int(event.data.ext.len), c.b);
        {
            void* where = nullptr; // the event is packed: read the pointer by its bytes
            std::memcpy(&where, reinterpret_cast<const char*>(&event.data.ext) + offsetof(snd_seq_ev_ext_t, ptr), sizeof where);
            EXPECT_EQ(where, c.bytes.data()); // sent from where it lies, whole
        }
            break;
        default:
            if (c.channel < 0 && c.b) {
                EXPECT_EQ(event.data.control.value, c.b) << first;
            }
        }
    }
}
