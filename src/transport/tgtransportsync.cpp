// TGTransportSync: conversions and requests through the global transport.
#include "transport/tgtransportsync.h"

#include "transport/tgtransport.h"
#include "transport/tmachinecontrol.h"
#include "transport/trefclock.h"
#include "transport/ttempotrack.h"

double TGTransportSync::clockNow() const { return transport_.getClockTime(); }

double TGTransportSync::secondsOfTicks(double ticks) const
{
    return TTime(transport_.getMusicalDomain(), ticks).getSeconds();
}

double TGTransportSync::ticksOfSeconds(double seconds) const
{
    return TTime(TTimeDomain::seconds(), seconds).getValueIn(transport_.getMusicalDomain());
}

double TGTransportSync::clockTimeOfSeconds(double songSeconds) const
{
    return transport_.clockTimeOfPlayTime(songSeconds);
}

bool TGTransportSync::barInfo(int32_t tick, TSyncBar& bar) const
{
    const TSignatureTrack* signature = transport_.getSignatureTrack();
    TBarInfo info;
    if (signature == nullptr || !signature->getBarInfo(tick, info))
        return false;
    bar.barStart = signature->getTickPosition(info.bar, 0, 0);
    bar.beat = info.beat;
    bar.tickInBeat = info.tick;
    bar.numerator = info.numerator;
    bar.denominator = info.denominator;
    return true;
}

int32_t TGTransportSync::getFrameRateKind() const { return transport_.getFrameRateKind(); }
void TGTransportSync::setFrameRateKind(int32_t kind) { transport_.setFrameRateKind(kind); }
double TGTransportSync::getProjectStart() const { return transport_.getStartTime().getSeconds(); }

bool TGTransportSync::isStartRequested() const
{
    return transport_.getRequestedState() == TGTransport::kRunning;
}

bool TGTransportSync::isOffline() const { return transport_.getMode() == TTransportClient::kOffline; }
double TGTransportSync::getSongPosition() const { return transport_.getPosition(); }
void TGTransportSync::startAt(double clockTime, double position) { transport_.startAt(clockTime, position); }
void TGTransportSync::stopTransport() { transport_.stop(); }
void TGTransportSync::locateTransport(double position) { transport_.locate(TTime(TTimeDomain::seconds(), position)); }

void TGTransportSync::setReferenceRate(double rate)
{
    if (TRefClock* clock = transport_.getRefClock())
        clock->setRate(rate);
}

void TGTransportSync::commandStop() { transport_.stop(); }
void TGTransportSync::commandPlay() { transport_.start(); }

bool TGTransportSync::isMachineControlLocatePending() const
{
    const TMachineControl& control = TMachineControl::get();
    return control.isLocatePending && control.isLocatePending();
}
