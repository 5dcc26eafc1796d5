// TMCLGenerator: the MIDI clock master's start, stop, locate and look-ahead clock queue.
#include "transport/tmclgenerator.h"

#include <cmath>

#include "devices/pmidiport.h"

std::atomic<bool> TMCLGenerator::alwaysStart_{false};

namespace {
constexpr uint8_t kSongPosition = 0xF2;
constexpr uint8_t kTimingClock = 0xF8;
constexpr uint8_t kStart = 0xFA;
constexpr uint8_t kContinue = 0xFB;
constexpr uint8_t kStop = 0xFC;
} // namespace

TMCLGenerator::TMCLGenerator(const TSyncTimeline& timeline, PMidiOutput* output) : timeline_(timeline), output_(output)
{
}

void TMCLGenerator::sendByte(uint8_t status, double time)
{
    (void)output_->sendMessage(status, 0, 0, time);
}

bool TMCLGenerator::locate(const TTime& position)
{
    if (getMode() == kOffline)
        return true;
    locateTicks(timeline_.ticksOfSeconds(position.getSeconds()));
    return true;
}

void TMCLGenerator::locateTicks(double ticks)
{
    if (getMode() == kOffline)
        return;
    nextClockTick_ = ticks;
    if (isAlwaysStart()) {
        // Start always begins a bar: this one when the position is on a beat, else the next.
        TSyncBar bar;
        if (!timeline_.barInfo(static_cast<int32_t>(nextClockTick_), bar))
            return; // no signature: the clock starts where the position is
        nextClockTick_ = bar.barStart;
        if (bar.tickInBeat != 0)
            nextClockTick_ += bar.denominator == 0 ? 1920 : (1920 / bar.denominator) * bar.numerator;
        return;
    }
    const double rest = std::fmod(nextClockTick_, kTicksPerSixteenth);
    if (rest != 0.0)
        nextClockTick_ += kTicksPerSixteenth - rest;
    if (output_ == nullptr)
        return;
    // The pointer counts sixteenths in 14 bits; later positions wrap.
    const auto sixteenths = static_cast<int64_t>(nextClockTick_ / kTicksPerSixteenth);
    (void)output_->sendMessage(kSongPosition, static_cast<uint8_t>(sixteenths & 0x7F),
                               static_cast<uint8_t>((sixteenths >> 7) & 0x7F), lastClockTime_);
}

bool TMCLGenerator::start()
{
    if (getMode() == kOffline)
        return true;
    lastClockTime_ = -1.0;
    onTransportTime(kTagStart, 0.0);
    return true;
}

bool TMCLGenerator::stop()
{
    if (getMode() != kOffline && output_ != nullptr)
        sendByte(kStop, lastClockTime_);
    return true;
}

void TMCLGenerator::setLocators(const TTime& left, const TTime& right)
{
    (void)left;
    (void)right;
}

void TMCLGenerator::onTransportTime(int32_t tag, double seconds)
{
    (void)seconds;
    if (getMode() == kOffline || output_ == nullptr)
        return;
    if (tag == kTagStart) {
        const bool fromTop = nextClockTick_ == 0.0 || isAlwaysStart();
        sendByte(fromTop ? kStart : kContinue, timeline_.clockTimeOfTicks(nextClockTick_));
    }
    const double window = timeline_.secondsOfTicks(nextClockTick_ + kTicksPerSixteenth) -
                          timeline_.secondsOfTicks(nextClockTick_) + kLookAhead;
    // Every clock but the first of a batch goes 1 ms early, so that a receiver counting clocks
    // never sees one land after the next batch's first.
    bool first = true;
    for (;;) {
        double time = timeline_.clockTimeOfTicks(nextClockTick_);
        if (timeline_.clockNow() + window < time)
            break;
        if (!first)
            time -= 0.001;
        first = false;
        sendByte(kTimingClock, time);
        lastClockTime_ = time;
        nextClockTick_ += kTicksPerClock;
    }
}
