// The MIDI ports: PMidiInput, an input of any number of sources whose receiver takes each message
// on the thread that delivers it; PMidiOutput, an output to any number of inputs; and PMidiLoopback,
// an output joined to an input whose receiver keeps what arrives, for a reader or a test to take.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "devices/pmidievent.h"
#include "devices/pport.h"

// Takes what a MIDI input receives, on the thread that delivers it: never waits or allocates.
class PMidiReceiver {
public:
    virtual ~PMidiReceiver() = default;
    // The mode is the one the input was made with (which of the receiver's inputs it is).
    virtual void receive(int32_t mode, PEvent* event) = 0;
};

// Reference-counted like every port; its device holds it. The receiver is not owned: its owner
// sets none (or disconnects the input and waits, PDevice::disconnectPorts) before it goes.
class PMidiInput : public PMultiInput {
    OX_CLASS(PMidiInput, PMultiInput)
public:
    PMidiInput() = default;
    PMidiInput(CmObject* owner, const char* name, PMidiReceiver* receiver = nullptr, int32_t mode = 0);
    PMidiInput(const PMidiInput& other);

    // Hands the event to the receiver; true (also without one).
    bool sendEvent(PEvent* event) override;
    // "Reset MIDI" (integer "Channel": 0 or none for all sixteen, else 1 to 16) sends the reset
    // messages through sendEvent, so an output socket queues them as any other; "PortConnected"
    // goes on to the connected outputs. Both answer 1; anything else goes to the owner.
    int32_t handleMessage(FMessage& message) override;
    // Exactly "PMidiEvent": the type is named by the base class only.
    bool supportsType(const char* typeName) const override;
    void setReceiver(PMidiReceiver* receiver) { receiver_.store(receiver, std::memory_order_release); }
    PMidiReceiver* getReceiver() const { return receiver_.load(std::memory_order_acquire); }
    int32_t getMode() const { return mode_; }
    // The output of a MIDI parameter device that belongs with this input.
    int32_t getPairNumber() const { return pairNumber_; }
    void setPairNumber(int32_t number) { pairNumber_ = number; }

private:
    std::atomic<PMidiReceiver*> receiver_{nullptr};
    int32_t mode_ = 0;
    int32_t pairNumber_ = 0;
};

// Reference-counted like every port; not registered with the studio by itself.
class PMidiOutput : public PMultiOutput {
    OX_CLASS(PMidiOutput, PMultiOutput)
public:
    PMidiOutput() = default;
    PMidiOutput(CmObject* owner, const char* name) : PMultiOutput(owner, name) {}
    PMidiOutput(const PMidiOutput& other) = default;

    bool supportsType(const char* typeName) const override;
    // Goes to the owner; a rename is told with "OutputPort" naming this port while it is asked.
    int32_t handleMessage(FMessage& message) override;

    // A short message from the pool, sent to every input at the time given (negative: at once);
    // the length is a note's duration. False when the pool is empty and nothing was sent.
    bool sendMessage(uint8_t status, uint8_t data1, uint8_t data2, double time, double length = 0.0);
    // A system-exclusive message of at most PSysexChunk::kInlineSize bytes, likewise.
    bool sendSysex(const uint8_t* bytes, int32_t length, double time);
};

// An output joined to an input of its own, as the in-process loopback port pair: what is sent is
// kept, in order, up to kCapacity messages (more are dropped and counted). Made and read on the main
// thread; any one thread sends at a time.
class PMidiLoopback : public PMidiReceiver {
public:
    static constexpr int32_t kCapacity = 4096;
    static constexpr int32_t kMaxBytes = 16;
    struct Message {
        uint8_t bytes[kMaxBytes] = {};
        int32_t length = 0;    // bytes
        double time = -1.0;    // clock time; negative: at once
        double endTime = -1.0; // a note's end; negative for none
    };

    PMidiLoopback();
    ~PMidiLoopback() override;
    PMidiLoopback(const PMidiLoopback&) = delete;
    PMidiLoopback& operator=(const PMidiLoopback&) = delete;

    void receive(int32_t mode, PEvent* event) override;
    PMidiOutput* getOutput() const { return output_; }
    PMidiInput* getInput() const { return input_; }
    int32_t size() const { return count_.load(std::memory_order_acquire); }
    int32_t dropped() const { return dropped_.load(std::memory_order_acquire); }
    const Message& at(int32_t index) const { return messages_[size_t(index)]; }
    void clear();

private:
    PMidiOutput* output_; // owned
    PMidiInput* input_;   // owned
    std::array<Message, kCapacity> messages_{};
    std::atomic<int32_t> count_{0};
    std::atomic<int32_t> dropped_{0};
};

namespace pmidi {
// The event type the MIDI ports take.
bool isMidiType(const char* typeName);
} // namespace pmidi

// Every MIDI input of the studio's devices, in the studio's order.
[[nodiscard]] std::vector<PMidiInput*> findStudioMidiInputs();
// Every MIDI output of the studio's devices, in the studio's order.
[[nodiscard]] std::vector<PMidiOutput*> findStudioMidiOutputs();
// The MIDI output a device name and port name give, or null.
[[nodiscard]] PMidiOutput* findStudioMidiOutput(const char* device, const char* port);
// The MIDI input a device name and port name give, or null.
[[nodiscard]] PMidiInput* findStudioMidiInput(const char* device, const char* port);
