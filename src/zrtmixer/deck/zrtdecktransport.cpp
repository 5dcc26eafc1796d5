// The deck as the transport's client: the transport's timer thread starts, stops, locates and
// scrubs the engine through it; and as the transport's clock it keeps the transport's reference
// clock at the engine's speed.
#include "zrtmixer/deck/zrtdeck.h"

#include <algorithm>

#include "transport/tgtransport.h"
#include "transport/trefclock.h"
#include "zrtmixer/zrtchannel.h"
#include "zrtmixer/zrtchannelports.h"

namespace {

constexpr int32_t kScrubMode = 2;
// A locate leaves a speed within these alone; one outside them was a correction gone wrong.
constexpr double kLowestKeptSpeed = 0.8;
constexpr double kHighestKeptSpeed = 1.2;
// The clock follower never sets a speed outside these.
constexpr double kLowestSpeed = 0.66;
constexpr double kHighestSpeed = 1.33;

} // namespace

bool ZRTDeck::start()
{
    if (getMode() == kOffline)
        return true;
    TGTransport* transport = TGTransport::get();
    TRefClock* clock = transport ? transport->getRefClock() : nullptr;
    if (clock) {
        // The engine starts when the located position is due on the transport's clock, which is
        // the engine's clock too (both count the same steady time).
        const double located = getLocatedPosition() / sampleRate_.load();
        (void)SM_startAt(clock->toReference(located) * 1e9);
    } else {
        (void)SM_startNow();
    }
    running_.store(true);
    return true;
}

bool ZRTDeck::stop()
{
    (void)SM_stop();
    running_.store(false);
    return true;
}

bool ZRTDeck::locate(const TTime& position)
{
    TGTransport* transport = TGTransport::get();
    TRefClock* clock = transport ? transport->getRefClock() : nullptr;
    if (clock && (clock->getRate() > kHighestKeptSpeed || clock->getRate() < kLowestKeptSpeed))
        clock->setRate(1.0);
    const double rate = sampleRate_.load();
    const int32_t located = int32_t(position.getSeconds() * rate);
    locatedPosition_.store(located);
    // The transport keeps -1 s without a stop time, which leaves the limit negative: none.
    const double stopTime = transport ? transport->getStopTime() : -1.0;
    endLimit_.store(int32_t(stopTime * rate));
    if (getMode() == kScrubMode) {
        (void)SM_scrubFeedSetTime(located);
        return true;
    }
    setAllFedUpTo(located);
    if (getMode() != kOffline)
        (void)SM_posit(located);
    (void)SM_locateParamFeeder(located);
    return true;
}

void ZRTDeck::setAllFedUpTo(int32_t position)
{
    const double seconds = position / sampleRate_.load();
    FScopedLock hold(lock_);
    for (int32_t i = 0; i < getPlaybackChannelCount() && i < kSlotCount; ++i) {
        ZRTChannel* channel = slots_[size_t(i)];
        PPort* input = channel ? channel->getInput() : nullptr;
        if (!input || !input->isKindOf<ZRTChannelInput>())
            continue;
        static_cast<ZRTChannelInput*>(input)->setFedUpTo(position);
        // The engine asks again from the new position, which is not before the fed-up-to one: the
        // source is put there now, whether it has already played past it or not.
        (void)input->locate(seconds);
    }
}

void ZRTDeck::setLocators(const TTime&, const TTime&) {}

double ZRTDeck::getLatency()
{
    int32_t input = 0;
    int32_t output = 0;
    (void)SM_getLatencies(&input, &output);
    return output / sampleRate_.load();
}

bool ZRTDeck::setMode(int32_t mode)
{
    const int32_t previous = getMode();
    if (mode == previous)
        return true;
    (void)TTransportClient::setMode(mode);
    if (mode == kScrubMode)
        (void)SM_scrubFeedStart(getPreviewChannel(), 0, &ZRTDeck::feederCallback);
    else if (previous == kScrubMode)
        (void)SM_scrubFeedEnd();
    return true;
}

void ZRTDeck::onTransportTime(int32_t, double seconds) { followClock(seconds); }

void ZRTDeck::followClock(double clockSeconds)
{
    TGTransport* transport = TGTransport::get();
    TRefClock* clock = transport ? transport->getRefClock() : nullptr;
    // Stopped, the engine's positions count its own clock, not the song: there is no speed to take.
    if (!clock || !isRunning())
        return;
    const double rate = sampleRate_.load();
    const double position = SM_samplePosAtNanoSeconds(clockSeconds * 1e9);
    // One second of material since the locate before anything is measured.
    const int32_t located = getLocatedPosition();
    if ((located < 0 ? 0.0 : double(located)) + rate > position)
        return;
    const double elapsedSong = position / rate - clock->getTimeOrigin();
    // Nothing played since the reference: no speed to measure (and none to divide by).
    if (elapsedSong <= 0.0)
        return;
    const double speed = (clockSeconds - clock->getReferenceOrigin()) / elapsedSong;
    clock->setRate(std::clamp(speed, kLowestSpeed, kHighestSpeed));
}
