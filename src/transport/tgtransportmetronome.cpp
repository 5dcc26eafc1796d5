// The metronome's requests and questions through the global transport.
#include "transport/tgtransportmetronome.h"

#include "transport/tgtransport.h"
#include "transport/tsynctimeline.h"

double TGTransportMetronome::getLatency() const { return transport_.getStartLead(); }
double TGTransportMetronome::getSongPosition() const { return transport_.getPosition(); }
bool TGTransportMetronome::isStartRequested() const { return transport_.getRequestedState() == TGTransport::kRunning; }
bool TGTransportMetronome::isRecording() const { return transport_.isRecording(); }
void TGTransportMetronome::startAt(double clockTime, double position) { (void)transport_.startAt(clockTime, position); }
void TGTransportMetronome::queueRecordOn() { transport_.queuePunchIn(); }
void TGTransportMetronome::queueRecordOff() { transport_.queuePunchOut(); }

double TGTransportMetronome::getTempoAtSeconds(double seconds) const
{
    // One quarter note's length at the position gives the tempo in force there.
    const double ticks = timeline_.ticksOfSeconds(seconds);
    const double length = timeline_.secondsOfTicks(ticks + 480.0) - timeline_.secondsOfTicks(ticks);
    return length > 0.0 ? 60.0 / length : 0.0;
}

TMetronomeHost::Punch TGTransportMetronome::getPunch() const
{
    Punch punch;
    punch.punchInOn = transport_.isPunchInOn();
    punch.punchOutOn = transport_.isPunchOutOn();
    punch.punchIn = transport_.getPunchInTime().getSeconds();
    punch.punchOut = transport_.getPunchOutTime().getSeconds();
    return punch;
}

TMetronomeHost::Cycle TGTransportMetronome::getCycle() const
{
    Cycle cycle;
    cycle.active = transport_.isCycleActive();
    cycle.left = transport_.getLeftLocator().getSeconds();
    cycle.right = transport_.getRightLocator().getSeconds();
    cycle.length = transport_.getCycleLength();
    cycle.offset = cycle.active ? transport_.getCycleCount() * cycle.length : 0.0;
    return cycle;
}
