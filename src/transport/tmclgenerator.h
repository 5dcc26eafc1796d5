// TMCLGenerator: makes the program a MIDI clock master. While the transport runs it queues Timing
// Clock (24 a quarter note), Start, Continue and Stop, and a Song Position Pointer on every locate.
#pragma once

#include <atomic>
#include <cstdint>

#include "transport/tsynctimeline.h"
#include "transport/ttransportclient.h"

class PMidiOutput;

// Called by the transport on its timer thread; start, stop, locate and onTransportTime never
// allocate or wait. Offline (mode 1) it sends nothing.
class TMCLGenerator : public TTransportClient, public TransportTimeListener {
public:
    static constexpr double kTicksPerClock = 20.0;     // 480 ticks a quarter note / 24
    static constexpr double kTicksPerSixteenth = 120.0; // the Song Position Pointer's unit
    static constexpr double kLookAhead = 0.25;          // seconds queued beyond the next 120 ticks
    static constexpr int32_t kTagStart = 0;
    static constexpr int32_t kTagPeriodic = 1;

    // The output may be null (nothing is sent); neither is owned.
    TMCLGenerator(const TSyncTimeline& timeline, PMidiOutput* output);

    // The preference "Always Use MIDI Clock Start": every start sends Start from a bar start, no
    // Song Position Pointer.
    static void setAlwaysStart(bool on) { alwaysStart_.store(on, std::memory_order_relaxed); }
    static bool isAlwaysStart() { return alwaysStart_.load(std::memory_order_relaxed); }

    bool start() override;
    bool stop() override;
    bool locate(const TTime& position) override;
    void setLocators(const TTime& left, const TTime& right) override;
    // The periodic top-up (tag 1, every 120 ticks of song position) and the first call from start.
    void onTransportTime(int32_t tag, double seconds) override;

    // Moves to a musical position in ticks: what locate does once the position is in ticks.
    void locateTicks(double ticks);
    double getNextClockTick() const { return nextClockTick_; }
    double getLastClockTime() const { return lastClockTime_; }

private:
    void sendByte(uint8_t status, double time);

    static std::atomic<bool> alwaysStart_;
    const TSyncTimeline& timeline_;
    PMidiOutput* output_;
    double nextClockTick_ = 0.0;
    double lastClockTime_ = -1.0;
};
