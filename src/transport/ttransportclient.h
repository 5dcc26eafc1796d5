// The interfaces through which the program's objects follow a transport: TTransportClient (start,
// stop, locate, locators, cycle jumps, latency, processing mode), TransportTimeListener (periodic
// calls and scheduled callbacks) and TransportRecordListener (punch in and out).
#pragma once

#include <atomic>
#include <cstdint>

#include "transport/ttime.h"

// Implemented by every object that follows a transport (players, MIDI devices, the audio deck, a
// transport that follows another). The transport calls it on its timer thread, or on the thread
// that drives it offline, under its clients lock; the implementer unregisters before it goes.
class TTransportClient {
public:
    // The processing modes a transport passes on: real time, driven by its clock, or offline,
    // driven by whoever renders (a mixdown).
    static constexpr int32_t kRealTime = 0;
    static constexpr int32_t kOffline = 1;

    TTransportClient() = default;
    TTransportClient(const TTransportClient& other) : mode_(other.getMode()) {}
    TTransportClient& operator=(const TTransportClient& other)
    {
        mode_.store(other.getMode(), std::memory_order_relaxed);
        return *this;
    }
    virtual ~TTransportClient() = default;

    // The answers are ignored by the transport.
    virtual bool start() = 0;
    virtual bool stop() = 0;
    // The new song position, after prepareLocate and before locateDone.
    virtual bool locate(const TTime& position) = 0;
    virtual bool prepareLocate(const TTime& position)
    {
        (void)position;
        return true;
    }
    virtual bool locateDone() { return true; }
    // The cycle range changed.
    virtual void setLocators(const TTime& left, const TTime& right) = 0;
    // The song position wrapped back from the cycle end to its start.
    virtual bool cycleJump() { return true; }
    // Seconds this client needs ahead of a start.
    virtual double getLatency() { return 0.0; }
    virtual bool setMode(int32_t mode)
    {
        mode_.store(mode, std::memory_order_relaxed);
        return true;
    }
    int32_t getMode() const { return mode_.load(std::memory_order_relaxed); }

private:
    // Written by the transport's thread, read by the client's own threads.
    std::atomic<int32_t> mode_{kRealTime};
};

// Called periodically (see TGTransport::addClient) or at a scheduled time, on the transport's
// timer thread or offline rendering thread with the transport lock held; it must not wait for the
// main thread there. The tag or id is the one given at registration.
class TransportTimeListener {
public:
    virtual ~TransportTimeListener() = default;
    virtual void onTransportTime(int32_t tag, double seconds) = 0;
};

// Told when recording punches in and out, with the play time in seconds, under the transport's
// record listener lock; a listener does no model work there and may remove only itself.
class TransportRecordListener {
public:
    virtual ~TransportRecordListener() = default;
    virtual bool punchIn(double seconds) = 0;
    virtual bool punchOut(double seconds) = 0;
};
