// What the MIDI backends share: the description of a port of another program or device, and the
// function through which a reader thread hands on what arrived.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A port of another client that we can send to (writable) or read from (readable).
struct MidiPortInfo {
    std::string name; // "client: port", unique among the backend's ports
    int32_t client = -1;
    int32_t port = -1;
    bool readable = false;
    bool writable = false;
};

// Called on the backend's reader thread with the bytes of one message (or one piece of a long
// system-exclusive message) and the monotonic time in seconds when it arrived. It must not wait.
using MidiBytesHandler = void (*)(void* context, const uint8_t* bytes, int32_t count, double receivedAt);

// A source of MIDI ports: the ALSA sequencer, or the loopback pair that stands for a device in
// tests. Made and used on the main thread, except write (one thread at a time per port) and the
// handlers (the backend's reader thread).
class MidiBackend {
public:
    virtual ~MidiBackend() = default;
    virtual std::vector<MidiPortInfo> listPorts() const = 0;
    // A port of ours joined to the other's; its number, or -1.
    virtual int32_t openOutput(const MidiPortInfo& destination) = 0;
    virtual void closeOutput(int32_t ourPort) = 0;
    // One complete message, sent at once, never waiting; false when it could not be.
    virtual bool write(int32_t ourPort, const uint8_t* bytes, int32_t count) = 0;
    // A port of ours fed by the other's; what arrives goes to the handler.
    virtual int32_t openInput(const MidiPortInfo& source, MidiBytesHandler handler, void* context) = 0;
    virtual void closeInput(int32_t ourPort) = 0;
};

// The monotonic clock in seconds that every backend stamps with (steady clock).
double midiClockNow();

} // namespace platform
