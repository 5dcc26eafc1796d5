// AlsaSequencer: the program's client of the ALSA sequencer, with separate handles for output and
// input: ports of other clients listed by name, our ports joined to theirs, messages written at
// once, and a reader thread that hands what arrives to each input's handler.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "platform/midi/midiports.h"

struct _snd_seq;
struct snd_midi_event;

namespace platform {

// Made and used on the main thread, except write (any one thread at a time per port) and the
// handlers (the reader thread).
class AlsaSequencer : public MidiBackend {
public:
    static constexpr int32_t kMaxInputs = 64;

    AlsaSequencer() = default;
    ~AlsaSequencer() override;
    AlsaSequencer(const AlsaSequencer&) = delete;
    AlsaSequencer& operator=(const AlsaSequencer&) = delete;

    // False, and no error, where the system has no sequencer (no /dev/snd/seq).
    bool open(const char* clientName);
    bool isOpen() const { return output_ != nullptr; }
    // The subscribable ports of the other clients, named "client: port" (a second port of the same
    // name gets " 2", and so on: the names are keys of the settings, client numbers are not).
    std::vector<MidiPortInfo> listPorts() const override;

    // A port of ours joined to the other's; its number, or -1.
    int32_t openOutput(const MidiPortInfo& destination) override;
    void closeOutput(int32_t ourPort) override;
    // One complete message, sent at once and never waiting; false when it could not be.
    bool write(int32_t ourPort, const uint8_t* bytes, int32_t count) override;

    // A port of ours fed by the other's; what arrives goes to the handler on the reader thread.
    int32_t openInput(const MidiPortInfo& source, MidiBytesHandler handler, void* context) override;
    void closeInput(int32_t ourPort) override;

private:
    struct Input {
        std::atomic<MidiBytesHandler> handler{nullptr};
        std::atomic<void*> context{nullptr};
        std::atomic<int32_t> port{-1};
    };
    void readLoop();
    void dispatch(int32_t port, const uint8_t* bytes, int32_t count, double now);
    bool startReader();

    _snd_seq* output_ = nullptr;
    _snd_seq* input_ = nullptr;
    snd_midi_event* decoder_ = nullptr; // the reader thread's
    int32_t wakeFd_ = -1;
    std::thread reader_;
    std::atomic<bool> reading_{false};
    std::array<Input, kMaxInputs> inputs_{};
};

} // namespace platform
