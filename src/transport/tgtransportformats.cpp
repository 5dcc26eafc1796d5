// The global transport as the source of display formats, rates, the project start and display
// offset, and the musical domain built from the active project's tempo and signature interfaces.
#include "transport/tdefaulttracks.h"
#include "transport/tgtransport.h"

namespace {
const float kFrameRates[] = {24.0f, 25.0f, 29.97f, 30.0f, 29.97f, 30.0f}; // kinds 2 to 7
} // namespace

void TGTransport::announceTimeFormat()
{
    if (TransportDevice* device = TransportDevice::get())
        if (CmObject* format = device->getParameter(TransportDevice::kTimeFormatTag))
            format->changed(1);
}

void TGTransport::setDisplayFormat(int32_t kind)
{
    if (kind == TTimeDomain::kMusical) {
        displayDomain_.setMusical(tempoTrack_.get(), signatureTrack_.get());
        musicalDisplay_ = true;
    } else {
        displayDomain_.setKind(kind, getSampleRate());
        musicalDisplay_ = false;
    }
    changed(1);
}

void TGTransport::setSampleRate(float rate)
{
    sampleRate_.store(rate, std::memory_order_release);
    if (displayDomain_.getKind() != TTimeDomain::kSamples)
        return;
    displayDomain_.setKind(TTimeDomain::kSamples, rate);
    announceTimeFormat();
    changed(1);
}

void TGTransport::setFrameRate(float fps)
{
    frameRate_.store(fps, std::memory_order_release);
    if (fps == 24.0f)
        frameRateKind_.store(TTimeDomain::kFrames24, std::memory_order_release);
    else if (fps == 25.0f)
        frameRateKind_.store(TTimeDomain::kFrames25, std::memory_order_release);
}

void TGTransport::setFrameRateKind(int32_t kind)
{
    if (kind < TTimeDomain::kFrames24 || kind > TTimeDomain::kFrames30Drop)
        kind = TTimeDomain::kFrames30;
    frameRateKind_.store(kind, std::memory_order_release);
    setFrameRate(kFrameRates[kind - TTimeDomain::kFrames24]);
}

void TGTransport::setStartTime(const TTime& time)
{
    if (time.isEqual(startTime_))
        return;
    announceTimeFormat();
    startTime_ = time;
    refreshDisplayOrigin();
}

void TGTransport::setDisplayOffset(const TTime& time)
{
    if (time.isEqual(displayOffset_))
        return;
    announceTimeFormat();
    displayOffset_ = time;
    refreshDisplayOrigin();
}

void TGTransport::refreshDisplayOrigin()
{
    displayOrigin_ = TTime(TTimeDomain::seconds(), startTime_.getSeconds() - displayOffset_.getSeconds());
}

void TGTransport::rebuildMusicalDomain()
{
    // The positions kept in the old musical domain are carried over through seconds.
    const TTime musical(musicalDomain_, getMusicalPosition());
    musicalDomain_.setMusical(tempoTrack_.get(), signatureTrack_.get());
    if (musicalDisplay_)
        displayDomain_.setMusical(tempoTrack_.get(), signatureTrack_.get());
    leftLocatorMusical_.setDomain(musicalDomain_);
    rightLocatorMusical_.setDomain(musicalDomain_);
    musicalPosition_.store(musical.getValueIn(musicalDomain_), std::memory_order_release);
}

void TGTransport::setTempoTrack(TTempoTrack* tempo)
{
    {
        FScopedLock hold(transportLock_);
        // The old track lives until the musical domain has let go of it.
        const FRef<TTempoTrack> old = tempoTrack_;
        tempoTrack_ = tempo ? FRef<TTempoTrack>::retain(tempo) : FRef<TTempoTrack>::adopt(new TDefaultTempoTrack);
        rebuildMusicalDomain();
    }
    changed(1);
}

void TGTransport::setSignatureTrack(TSignatureTrack* signature)
{
    {
        FScopedLock hold(transportLock_);
        const FRef<TSignatureTrack> old = signatureTrack_;
        signatureTrack_ = signature ? FRef<TSignatureTrack>::retain(signature)
                                    : FRef<TSignatureTrack>::adopt(new TDefaultSignatureTrack);
        rebuildMusicalDomain();
    }
    changed(1);
}

float TGTransport::getTempoAtMusical(double ticks) const { return tempoTrack_->getTempo(ticks); }

float TGTransport::getTempoAt(const TTime& time) const { return tempoTrack_->getTempoAtSeconds(time.getSeconds()); }

double TGTransport::musicalOfSeconds(double seconds) const { return tempoTrack_->secondsToMusical(seconds); }

double TGTransport::secondsOfMusical(double ticks) const { return tempoTrack_->musicalToSeconds(ticks); }

void TGTransport::getSignatureAt(int32_t ticks, int32_t& numerator, int32_t& denominator) const
{
    TBarInfo info;
    signatureTrack_->getBarInfo(ticks, info);
    numerator = info.numerator;
    denominator = info.denominator;
}

void TGTransport::tempoChanged()
{
    if (musicalDisplay_) {
        const TTime left(leftLocatorMusical_);
        const TTime right(rightLocatorMusical_);
        setLocators(left, right);
        setPunchInTime(left);
        setPunchOutTime(right);
    }
    changed(1);
}
