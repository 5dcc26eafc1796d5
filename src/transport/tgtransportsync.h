// TGTransportSync: the sync devices' view of a global transport: its clock and song-position
// conversions for the generators and the metronome, and the requests the timecode reader makes.
#pragma once

#include <atomic>

#include "transport/tmtcreaderhost.h"
#include "transport/tsynctimeline.h"

class TGTransport;

// The transport must outlive it. Status texts and shown positions are kept for the transport
// device to fetch on the main thread; machine-control play and stop go to the transport.
class TGTransportSync : public TSyncTimeline, public TMtcReaderHost {
public:
    explicit TGTransportSync(TGTransport& transport) : transport_(transport) {}

    double clockNow() const override;
    double secondsOfTicks(double ticks) const override;
    double ticksOfSeconds(double seconds) const override;
    double clockTimeOfSeconds(double songSeconds) const override;
    bool barInfo(int32_t tick, TSyncBar& bar) const override;

    int32_t getFrameRateKind() const override;
    void setFrameRateKind(int32_t kind) override;
    double getProjectStart() const override;
    bool isStartRequested() const override;
    bool isOffline() const override;
    double getSongPosition() const override;
    void startAt(double clockTime, double position) override;
    void stopTransport() override;
    void locateTransport(double position) override;
    void setReferenceRate(double rate) override;
    void showStatus(const char* text) override { status_.store(text, std::memory_order_release); }
    void showPosition(double position) override { shownPosition_.store(position, std::memory_order_release); }
    bool isMachineControlLocatePending() const override;
    void commandStop() override;
    void commandPlay() override;
    void commandFastForward() override {}
    void commandRewind() override {}

    // The last status text the reader gave (a constant string), and the last position it showed.
    const char* getStatus() const { return status_.load(std::memory_order_acquire); }
    double getShownPosition() const { return shownPosition_.load(std::memory_order_acquire); }

private:
    TGTransport& transport_;
    std::atomic<const char*> status_{""};
    std::atomic<double> shownPosition_{-1.0};
};
