// MidiLoopback: a pair of ports that stands for a MIDI device in tests: what is written to its
// writable port arrives, stamped, at the handler of whoever reads its readable port.
#pragma once

#include <atomic>

#include "platform/midi/midiports.h"

namespace platform {

// Both ports are named kName. Delivery happens on the writer's thread.
class MidiLoopback : public MidiBackend {
public:
    static constexpr const char* kName = "Oxbeam ZQ: Loopback";
    // The environment variable that puts the pair among a driver's ports.
    static constexpr const char* kSwitch = "OXBEAM_MIDI_LOOPBACK";
    static bool isSwitchedOn();

    std::vector<MidiPortInfo> listPorts() const override;
    int32_t openOutput(const MidiPortInfo& destination) override;
    void closeOutput(int32_t ourPort) override;
    bool write(int32_t ourPort, const uint8_t* bytes, int32_t count) override;
    int32_t openInput(const MidiPortInfo& source, MidiBytesHandler handler, void* context) override;
    void closeInput(int32_t ourPort) override;

private:
    std::atomic<MidiBytesHandler> handler_{nullptr};
    std::atomic<void*> context_{nullptr};
    std::atomic<bool> outputOpen_{false};
};

} // namespace platform
