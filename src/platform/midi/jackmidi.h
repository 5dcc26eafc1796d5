// JackMidiClient: the program's client of a running JACK server (it never starts one): the MIDI
// ports of other clients, physical ones first; our ports joined to theirs; messages handed to the
// process callback through lock-free rings and written there at their frame; input handed from
// the process callback to an input thread, woken by an eventfd.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "platform/midi/midiports.h"

struct _jack_client;
struct _jack_port;

namespace platform {

// Made and used on the main thread, except write and writeRoom (one thread at a time per port),
// the handlers (the input thread) and the process callback (JACK's real-time thread).
class JackMidiClient : public MidiBackend {
public:
    // The one wait of the input thread serves this many inputs (and its own wake-up).
    static constexpr int32_t kMaxInputs = 63;
    static constexpr int32_t kMaxOutputs = 64;
    // The largest message a ring takes; longer ones are refused.
    static constexpr int32_t kMaxMessage = 64 * 1024;

    JackMidiClient();
    ~JackMidiClient() override;
    JackMidiClient(const JackMidiClient&) = delete;
    JackMidiClient& operator=(const JackMidiClient&) = delete;

    // False, and nothing started, when no server runs.
    bool open(const char* clientName);
    bool isOpen() const { return client_ != nullptr; }
    // The JACK master clock in 100 ns units.
    int64_t getMasterClock() const;

    // MIDI ports of other clients, physical ones first.
    std::vector<MidiPortInfo> listPorts() const override;
    int32_t openOutput(const MidiPortInfo& destination) override;
    void closeOutput(int32_t ourPort) override;
    // Due at once: written at the start of the next cycle.
    bool write(int32_t ourPort, const uint8_t* bytes, int32_t count) override;
    // At a time of the master clock (100 ns units); a past time is written at the next cycle's
    // start, in order. False when the ring has no room now (the caller tries again).
    bool writeAt(int32_t ourPort, int64_t masterTime, const uint8_t* bytes, int32_t count);
    int32_t openInput(const MidiPortInfo& source, MidiBytesHandler handler, void* context) override;
    void closeInput(int32_t ourPort) override;

    // Master clock units (100 ns) of the frame at which a message arrived, for the handlers: the
    // receipt time they are given is this in seconds.
    static double masterSeconds(int64_t masterTime) { return double(masterTime) / 1e7; }

private:
    struct Port;
    // A free slot's port, registered when the slot is new; its index, or -1.
    template <size_t Count>
    int32_t claimPort(std::array<std::unique_ptr<Port>, Count>& ports, std::array<std::atomic<Port*>, Count>& published,
                      const char* prefix, unsigned long flags);
    static int process(uint32_t frames, void* self);
    void processOutput(Port& port, uint32_t frames, uint32_t cycleStart);
    void processInput(Port& port, uint32_t frames, uint32_t cycleStart);
    void readLoop();

    _jack_client* client_ = nullptr;
    std::array<std::unique_ptr<Port>, kMaxOutputs> outputs_;
    std::array<std::unique_ptr<Port>, kMaxInputs> inputs_;
    // The same ports as the process callback and the reader thread see them: a slot is published
    // once its port is whole, and stays until the client goes.
    std::array<std::atomic<Port*>, kMaxOutputs> publishedOutputs_{};
    std::array<std::atomic<Port*>, kMaxInputs> publishedInputs_{};
    int32_t wakeFd_ = -1;
    std::thread reader_;
    std::atomic<bool> reading_{false};
};

} // namespace platform
