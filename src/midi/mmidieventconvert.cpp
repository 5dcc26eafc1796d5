// Between the MIDI events of parts and the port messages that recording, the effects and the players
// pass on: the class for a status, an event from a message, and a message from an event.
#include <vector>

#include "devices/pmidievent.h"
#include "midi/mmidievent.h"

MMidiEvent* MMidiEvent::createForStatus(uint8_t status)
{
    switch (status) {
    case 0x70: return new MChordEvent;
    case 0x80:
    case 0x90: return new MMidiNote;
    case 0xA0: return new MMidiPolyPressure;
    case 0xB0: return new MMidiController;
    case 0xC0: return new MMidiProgramChange;
    case 0xD0: return new MMidiAfterTouch;
    case 0xE0: return new MMidiPitchBend;
    case 0xF0: return new MMidiSysex;
    default: return nullptr;
    }
}

MMidiEvent* MMidiEvent::createFromPortEvent(const PEvent* event)
{
    if (!event || !event->isKindOf<PMidiEvent>())
        return nullptr;
    const auto* message = static_cast<const PMidiEvent*>(event);
    if (message->isKindOf<PSysexEvent>()) {
        const auto* sysex = static_cast<const PSysexEvent*>(message);
        std::vector<uint8_t> bytes(static_cast<size_t>(sysex->getDataLength()));
        if (PSysexChunk* chunk = sysex->getChunk())
            (void)chunk->copyBytes(bytes.data(), int32_t(bytes.size()));
        auto* made = new MMidiSysex;
        PSysexChunk* copy = new PSysexChunk;
        if (copy && !bytes.empty())
            (void)copy->setData(bytes.data(), int32_t(bytes.size()));
        made->setChunk(copy);
        if (copy)
            copy->release();
        made->start_ = sysex->getTime();
        return made;
    }
    const uint8_t status = message->getStatus();
    // Devices send what they like: only seven bits of a data byte carry anything.
    const uint8_t data1 = message->getData1() & 0x7F;
    const uint8_t data2 = message->getData2() & 0x7F;
    MMidiEvent* made = nullptr;
    if (status == 0x80) {
        made = new MMidiNote(data1, 0);
    } else if (status == 0x90) {
        made = new MMidiNote(data1, data2);
        made->data3_ = message->getData3() & 0x7F;
    } else if (status == 0x70 || (status >= 0xA0 && status <= 0xE0)) {
        made = createForStatus(status);
        made->data1_ = data1;
        made->data2_ = data2;
    }
    if (!made)
        return nullptr;
    made->setChannel(message->getChannel());
    made->setStart(message->getTime());
    made->setLength(message->getLength());
    return made;
}

PEvent* MMidiEvent::createPortEvent(const MMidiEvent* event)
{
    if (!event)
        return nullptr;
    if (event->isKindOf<MMidiSysex>()) {
        auto* message = new PSysexEvent(static_cast<const MMidiSysex*>(event)->getChunk());
        if (message)
            message->setTime(event->getStart());
        return message;
    }
    const uint8_t status = event->getStatus();
    auto* message = new PMidiEvent(status, event->getData1(), event->getData2());
    if (!message)
        return nullptr;
    message->setChannel(event->getChannel());
    message->setTime(event->getStart());
    if (status == 0x90 || status == 0x70) {
        message->setData3(event->getData3());
        message->setLength(event->getLength());
    }
    return message;
}
