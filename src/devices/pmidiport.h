// MIDI ports of the studio's devices: PMidiInput, a port that takes MIDI events into a sink;
// PMidiOutput, a port that hands its events to the inputs it is connected to; and PMidiPortDevice,
// a device that owns such ports and finds them by name. All of them live in the process: the
// system's MIDI ports join later as devices of their own with inputs over the same sink.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "devices/pdevice.h"
#include "devices/pmidisink.h"
#include "devices/pport.h"

// An input that accepts "PMidiEvent" events; what arrives goes to its sink (not owned; may be null).
class PMidiInput : public PPort {
    OX_CLASS(PMidiInput, PPort)
public:
    PMidiInput() = default;
    PMidiInput(CmObject* owner, const char* name, PMidiSink* sink) : PPort(owner, name), sink_(sink) {}
    PMidiInput(const PMidiInput& other) : PPort(other), sink_(other.sink_) {}
    PMidiSink* getSink() const { return sink_; }
    // Ends the connections of every output that feeds this input.
    void disconnectSources();

private:
    PMidiSink* sink_ = nullptr;
};

// An output whose send reaches every connected input. Connections change on the main thread while
// nobody sends; send runs on the sender's thread and neither allocates nor waits.
class PMidiOutput : public PPort, public PMidiSink {
    OX_CLASS(PMidiOutput, PPort)
public:
    static constexpr int32_t kMaxTargets = 16;

    PMidiOutput() = default;
    PMidiOutput(CmObject* owner, const char* name) : PPort(owner, name) {}
    PMidiOutput(const PMidiOutput& other) : PPort(other) {}

    // Connects to a MIDI input; false for anything else, a full table or a peer already connected.
    bool connectInput(PMidiInput* input);
    void disconnectInputs();
    // Ends the connection to one input; false when it was not connected.
    bool disconnectInput(PMidiInput* input);
    int32_t countTargets() const { return count_.load(std::memory_order_acquire); }
    // False when no connected input took the event.
    bool send(const PMidiEvent& event) override;

private:
    std::array<PMidiSink*, kMaxTargets> targets_{};
    std::atomic<int32_t> count_{0};
};

// A device with MIDI ports of its own (owned); the ports are found by name, inputs listed in order.
class PMidiPortDevice : public PDevice {
    OX_CLASS(PMidiPortDevice, PDevice)
public:
    PMidiPortDevice() = default;
    explicit PMidiPortDevice(const char* name) : PDevice(name) {}
    // A copy owns no ports.
    PMidiPortDevice(const PMidiPortDevice& other) : PDevice(other) {}
    ~PMidiPortDevice() override;

    PMidiInput* addInput(const char* name, PMidiSink* sink);
    PMidiOutput* addOutput(const char* name);
    PPort* findPort(const char* name) override;
    int32_t countInputs() const { return int32_t(inputs_.size()); }
    PMidiInput* getInput(int32_t index) const;
    PMidiOutput* getOutput(int32_t index) const;
    int32_t countOutputs() const { return int32_t(outputs_.size()); }

private:
    std::vector<PMidiInput*> inputs_;   // counted
    std::vector<PMidiOutput*> outputs_; // counted
};

// Every MIDI input of the studio's devices, in the studio's order.
[[nodiscard]] std::vector<PMidiInput*> findStudioMidiInputs();
// Every MIDI output of the studio's devices, in the studio's order.
[[nodiscard]] std::vector<PMidiOutput*> findStudioMidiOutputs();
// The MIDI output a device name and port name give, or null.
[[nodiscard]] PMidiOutput* findStudioMidiOutput(const char* device, const char* port);
// The MIDI input a device name and port name give, or null.
[[nodiscard]] PMidiInput* findStudioMidiInput(const char* device, const char* port);
