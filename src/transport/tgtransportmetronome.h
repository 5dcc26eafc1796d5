// TGTransportMetronome: the metronome's view of the global transport: latency, position, the
// record requests of the count-in, tempo, punch points and cycle.
#pragma once

#include "transport/tmetronomehost.h"

class TGTransport;
class TSyncTimeline;

// The transport and the timeline must outlive it. Read on the transport's timer thread.
class TGTransportMetronome : public TMetronomeHost {
public:
    TGTransportMetronome(TGTransport& transport, const TSyncTimeline& timeline)
        : transport_(transport), timeline_(timeline)
    {
    }

    double getLatency() const override;
    double getSongPosition() const override;
    bool isStartRequested() const override;
    bool isRecording() const override;
    void startAt(double clockTime, double position) override;
    void queueRecordOn() override;
    void queueRecordOff() override;
    double getTempoAtSeconds(double seconds) const override;
    Punch getPunch() const override;
    Cycle getCycle() const override;

private:
    TGTransport& transport_;
    const TSyncTimeline& timeline_;
};
