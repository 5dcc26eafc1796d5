// TMtcReader: slaves the transport to incoming MIDI timecode: assembles quarter frames, locks after
// a number of advancing codes, starts the transport in time with the code, stops on a stall or a
// dropout; shows full-frame and machine-control locate positions and obeys machine-control commands.
#pragma once

#include <atomic>
#include <cstdint>

#include "transport/ttransportclient.h"

class TMtcReaderHost;
class PEvent;

// receive runs on the MIDI input thread, onTick on the transport's timer thread: neither allocates
// nor waits. activate and deactivate run on the main thread with input and ticks not delivered.
class TMtcReader : public TransportTimeListener {
public:
    enum class State : int32_t { Idle = 0, Locking = 1, Locked = 3 };

    struct Settings {
        int32_t dropOutFrames = 25; // periodic calls without an advancing code before the lock is lost
        int32_t lockFrames = 5;     // advancing codes before the transport starts
        bool ignoreHours = false;   // fold positions past 3000 s back by whole hours
    };

    explicit TMtcReader(TMtcReaderHost& host);

    void activate(const Settings& settings);
    void deactivate();
    bool isActive() const { return active_.load(std::memory_order_acquire); }

    // One received message: its bytes and its arrival time on the transport clock. Messages of any
    // length are taken; what is malformed is ignored.
    void receive(const uint8_t* bytes, int32_t length, double arrivalTime);
    void receive(const PEvent* event);
    // The periodic drop-out check (every 0.05 s of clock time at most).
    void onTick();
    // Registered on the transport's clock-time list every 0.05 s: the drop-out check.
    void onTransportTime(int32_t tag, double seconds) override
    {
        (void)tag;
        (void)seconds;
        onTick();
    }

    State getState() const { return state_.load(std::memory_order_acquire); }
    int32_t getRateKind() const { return rateKind_; }
    // The status text of a locked frame-rate kind ("Lock 25"); empty for other kinds.
    static const char* lockText(int32_t kind);

private:
    void quarterFrame(uint8_t data, double arrivalTime);
    void universalRealTime(const uint8_t* bytes, int32_t length);
    void setRate(int32_t rateCode);
    void onTimecode();
    double positionOf(double frames, bool clamp) const;
    void showPosition(double frames);
    double codeFrames() const;

    TMtcReaderHost& host_;
    Settings settings_;
    std::atomic<bool> active_{false};
    std::atomic<State> state_{State::Idle};
    std::atomic<int32_t> dropOutCountdown_{0};
    int32_t rateKind_ = 3;
    int32_t lastPiece_ = 0;
    int32_t lowNibble_ = 0;
    int32_t lockCountdown_ = 0;
    int32_t stallCounter_ = 0;
    bool resync_ = true;
    bool stallReported_ = false;
    double code_ = 0.0; // frames of rateKind_
    double lastValue_ = -1.0;
    double firstPieceTime_ = 0.0;
    int32_t hours_ = 0, minutes_ = 0, seconds_ = 0, frames_ = 0;
};
