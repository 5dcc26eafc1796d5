// PMidiChannelTrack: what a MIDI mixer channel asks of the MIDI track that owns it.
#pragma once

#include <cstdint>

class PPort;
class UValue;

// Implemented by the track; the channel keeps a plain pointer that the track clears (setTrack(null)
// or trackChanged(2)) before it goes. Main thread.
class PMidiChannelTrack {
public:
    virtual ~PMidiChannelTrack() = default;

    // -1: events keep their own channel; 0..15 the channel everything the track sends goes out on.
    virtual int32_t getMidiChannel() const = 0;
    virtual void setMidiChannel(int32_t channel) = 0;
    // The number that names the channel's splitters.
    virtual int32_t getTrackNumber() const = 0;
    virtual bool isSolo() const = 0;
    virtual bool isMuted() const = 0;
    virtual void setMuted(bool muted) = 0;
    // The monitor (4001) and record (4002) values changed.
    virtual void channelValueChanged(UValue* value) = 0;
    virtual void setInputPort(PPort* port) = 0;
    virtual void setOutputPort(PPort* port) = 0;
    // The channel goes: the track forgets it.
    virtual void dropChannel() = 0;
    // Around a rewiring of the channel's chain, which the track's drum map device sits behind.
    virtual void disconnectDrumMapInput() = 0;
    virtual void connectDrumMapInput() = 0;
    // The track's meter, for skins; null without one.
    virtual UValue* getMeterValue() { return nullptr; }
};
