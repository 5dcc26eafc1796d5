// PMmeMidiDevice, the interface users see as "ALSA MIDI": a socket per subscribable port of the
// other ALSA sequencer clients (and the loopback pair when switched on), messages written at once,
// queued ones sent by the device's own output thread at their time, input stamped on receipt.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "midi/pmidiinterface.h"
#include "midi/pmidisockets.h"
#include "platform/midi/midiports.h"

namespace platform {
class AlsaSequencer;
class MidiLoopback;
} // namespace platform

// A hardware output: writes through its backend's port (the JACK MIDI socket builds on it).
class PMmeMidiOutSocket : public PMidiOutSocket {
    OX_CLASS(PMmeMidiOutSocket, PMidiOutSocket)
public:
    PMmeMidiOutSocket() = default;
    PMmeMidiOutSocket(PMidiInterface* interface, platform::MidiBackend* backend, const platform::MidiPortInfo& port);
    // A copy starts closed and reaches no port.
    PMmeMidiOutSocket(const PMmeMidiOutSocket& other);
    ~PMmeMidiOutSocket() override;

    // Also wakes the output thread when the event falls due before it would wake.
    bool sendEvent(PEvent* event) override;
    bool openSocket() override;
    bool closeSocket() override;
    // A short message with the bytes its status takes, data masked to seven bits; a SysEx whole,
    // with 0xF0 put before data that lack it; an empty one is not sent.
    void writeEvent(PMidiEvent* event) override;

protected:
    platform::MidiBackend* getBackend() const { return backend_; }
    int32_t getOurPort() const { return ourPort_; }

private:
    platform::MidiBackend* backend_ = nullptr; // the device's
    platform::MidiPortInfo port_;
    int32_t ourPort_ = -1;
};

// A hardware input: what its backend reads becomes events for the connected ports (the JACK MIDI
// socket builds on it).
class PMmeMidiInSocket : public PMidiInSocket {
    OX_CLASS(PMmeMidiInSocket, PMidiInSocket)
public:
    PMmeMidiInSocket() = default;
    PMmeMidiInSocket(PMidiInterface* interface, platform::MidiBackend* backend, const platform::MidiPortInfo& port);
    PMmeMidiInSocket(const PMmeMidiInSocket& other);
    ~PMmeMidiInSocket() override;

    bool openSocket() override;
    bool closeSocket() override;

protected:
    // The MIDI time of a message that the backend stamped: its clock is the transport's in real
    // time; offline the stepped time stands.
    virtual double midiTimeOf(double receivedAt) const;

private:
    static void received(void* context, const uint8_t* bytes, int32_t count, double receivedAt);

    platform::MidiBackend* backend_ = nullptr; // the device's
    platform::MidiPortInfo port_;
    int32_t ourPort_ = -1;
};

class PMmeMidiDevice : public PMidiInterface {
    OX_CLASS(PMmeMidiDevice, PMidiInterface)
public:
    static constexpr const char* kName = "ALSA MIDI";
    // Floor of one wait of the output thread, in seconds: short enough that an event is not sent
    // late by it, long enough that the thread never spins.
    static constexpr double kMinimumWait = 0.0002;

    // Lists the ports; without a sequencer (no /dev/snd/seq) it has none, and no error.
    PMmeMidiDevice();
    // A copy has no ports.
    PMmeMidiDevice(const PMmeMidiDevice& other);
    ~PMmeMidiDevice() override;

    bool openPorts() override;
    bool closePorts() override;
    // Offline, the stepped transport pumps; in real time the output thread does.
    void onTransportTime(int32_t tag, double seconds) override;
    // An event taken for a time before the thread's next wake-up wakes it.
    void wakeFor(double time);

private:
    void addPorts(platform::MidiBackend& backend, bool filtered);
    void startOutputThread();
    void stopOutputThread();
    void outputLoop();

    std::unique_ptr<platform::AlsaSequencer> sequencer_;
    std::unique_ptr<platform::MidiLoopback> loopback_;
    std::thread output_;
    std::mutex wakeLock_;
    std::condition_variable wake_;
    bool woken_ = false;
    bool running_ = false;
    std::atomic<double> nextWake_{PMidiOutSocket::kNothingQueued};
};
