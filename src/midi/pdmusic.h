// PDirectMusicDevice, the interface users see as "JACK MIDI": a socket per MIDI port of the other
// JACK clients (physical ones first), messages handed to JACK's process callback stamped with the
// master clock and written there at their frame, input read by an input thread.
#pragma once

#include <array>
#include <atomic>
#include <memory>

#include "midi/pmididevice.h"
#include "midi/pmidiinterface.h"
#include "platform/midi/midiports.h"

namespace platform {
class JackMidiClient;
}

class PDirectMusicDevice;

// A JACK MIDI output. A message the ring cannot take now waits, with every message after it but
// real-time ones, until a pump hands it on; meanwhile queued events are held back, so nothing
// overtakes a SysEx.
class PDirectMusicOutSocket : public PMmeMidiOutSocket {
    OX_CLASS(PDirectMusicOutSocket, PMmeMidiOutSocket)
public:
    static constexpr int32_t kMaxWaiting = 256;

    PDirectMusicOutSocket() = default;
    PDirectMusicOutSocket(PDirectMusicDevice* device, const platform::MidiPortInfo& port);
    PDirectMusicOutSocket(const PDirectMusicOutSocket& other);
    ~PDirectMusicOutSocket() override;

    // The note-offs of sounding notes go out first; what still waits then is dropped.
    bool closeSocket() override;
    void writeEvent(PMidiEvent* event) override;
    // With messages waiting, hands them on first and answers 0 (pump again soon) while any is
    // left; else the queue's pump.
    double pump(double now) override;
    int32_t countWaiting() const { return waitingCount_; }

private:
    // Hands one message to the ring at its time; false when there is no room now.
    bool handOn(PMidiEvent& event);
    // Under the queue lock: hands on the waiting messages in order; true when none is left.
    bool handOnWaiting();
    void dropWaiting();

    PDirectMusicDevice* device_ = nullptr; // the owner
    int64_t lastScheduled_ = 0;
    std::array<PMidiEvent*, kMaxWaiting> waiting_{}; // retained, oldest first
    int32_t waitingCount_ = 0;
};

// A JACK MIDI input.
// Opening one answers false when the input thread serves as many inputs as it can already.
class PDirectMusicInSocket : public PMmeMidiInSocket {
    OX_CLASS(PDirectMusicInSocket, PMmeMidiInSocket)
public:
    PDirectMusicInSocket() = default;
    PDirectMusicInSocket(PDirectMusicDevice* device, const platform::MidiPortInfo& port);
    PDirectMusicInSocket(const PDirectMusicInSocket& other) = default;

protected:
    // The client stamps with the master clock.
    double midiTimeOf(double masterSeconds) const override;

private:
    PDirectMusicDevice* device_ = nullptr;
};

class PDirectMusicDevice : public PMidiInterface {
    OX_CLASS(PDirectMusicDevice, PMidiInterface)
public:
    static constexpr const char* kName = "JACK MIDI";
    // How often the clock offset is averaged again, in master-clock seconds.
    static constexpr double kCalibrationPeriod = 0.5;

    // Lists the ports when a JACK server runs; it never starts one.
    PDirectMusicDevice();
    PDirectMusicDevice(const PDirectMusicDevice& other);
    ~PDirectMusicDevice() override;

    // Whether a server answered: without one the device is not made at all.
    bool hasServer() const;
    bool openPorts() override;
    bool stop() override;
    void onTransportTime(int32_t tag, double seconds) override;
    // "ConnectMidiThru": 0, the sender keeps its own thru.
    int32_t handleMessage(FMessage& message) override;

    double getMasterClockTime() const;
    // MIDI time minus master-clock time; any thread.
    double getClockOffset() const { return clockOffset_.load(std::memory_order_acquire); }
    platform::JackMidiClient* getClient() const { return client_.get(); }

private:
    void calibrate();

    std::unique_ptr<platform::JackMidiClient> client_;
    std::atomic<double> clockOffset_{0.0};
    double lastCalibration_ = 0.0;
};
