// TMTCGenerator: timecode fields, full frames on locate and the look-ahead quarter-frame queue.
#include "transport/tmtcgenerator.h"

#include <cmath>

#include "devices/pmidievent.h"
#include "devices/pmidisink.h"

namespace {
constexpr uint8_t kQuarterFrame = 0xF1;

// Frame count to display labels; drop-frame skips labels 0 and 1 at each minute but every tenth.
void splitFrames(int64_t count, int32_t fps, bool drop, int32_t& h, int32_t& m, int32_t& s, int32_t& f)
{
    if (drop) {
        const int64_t perTenMinutes = 600LL * fps - 18LL * (fps / 30);
        const int64_t perMinute = 60LL * fps - 2LL * (fps / 30);
        const int64_t tens = count / perTenMinutes;
        const int64_t rest = count % perTenMinutes;
        count += 18LL * (fps / 30) * tens;
        if (rest >= 2)
            count += 2LL * ((rest - 2) / perMinute);
    }
    f = static_cast<int32_t>(count % fps);
    count /= fps;
    s = static_cast<int32_t>(count % 60);
    count /= 60;
    m = static_cast<int32_t>(count % 60);
    h = static_cast<int32_t>((count / 60) % 24);
}
} // namespace

TMTCGenerator::TMTCGenerator(const TSyncTimeline& timeline, PMidiSink* output) : timeline_(timeline), output_(output)
{
}

void TMTCGenerator::setFrameRate(int32_t rateKind, double displayOffset)
{
    rateKind_ = rateKind;
    displayOffset_ = displayOffset;
    switch (rateKind) {
    case 3: frameRate_ = 25.0; break;
    case 4:
    case 6: frameRate_ = 30000.0 / 1001.0; break;
    case 5:
    case 7: frameRate_ = 30.0; break;
    default: frameRate_ = 24.0; break;
    }
    framesPerSecond_ = static_cast<int32_t>(std::ceil(frameRate_));
    dropFrame_ = rateKind == 6 || rateKind == 7;
}

uint8_t TMTCGenerator::rateBits() const
{
    switch (rateKind_) {
    case 3: return 0x1;
    case 4:
    case 5: return 0x3;
    case 6:
    case 7: return 0x2;
    default: return 0x0;
    }
}

bool TMTCGenerator::locate(const TTime& position)
{
    locateSeconds(position.getSeconds());
    return true;
}

void TMTCGenerator::locateSeconds(double songSeconds)
{
    if (getMode() == kOffline)
        return;
    // Timecode starts at the next whole frame; a hair of tolerance keeps exact frames exact.
    nextQuarterFrame_ = std::ceil((songSeconds + displayOffset_) * frameRate_ - 1e-9);
    splitFrames(static_cast<int64_t>(nextQuarterFrame_), framesPerSecond_, dropFrame_, hours_, minutes_, seconds_,
                frames_);
    piece_ = 0;
    if (output_ == nullptr)
        return;
    (void)output_->send(PMidiEvent({0xF0, 0x7F, 0x7F, 0x01, 0x01, static_cast<uint8_t>((rateBits() << 5) | hours_),
                                    static_cast<uint8_t>(minutes_), static_cast<uint8_t>(seconds_),
                                    static_cast<uint8_t>(frames_), 0xF7},
                                   -1.0));
}

bool TMTCGenerator::start()
{
    onTransportTime(0, 0.0);
    return true;
}

void TMTCGenerator::setLocators(const TTime& left, const TTime& right)
{
    (void)left;
    (void)right;
}

void TMTCGenerator::onTransportTime(int32_t tag, double seconds)
{
    (void)tag;
    (void)seconds;
    if (getMode() == kOffline || output_ == nullptr)
        return;
    for (;;) {
        const double time = timeline_.clockTimeOfSeconds(nextQuarterFrame_ / frameRate_ - displayOffset_);
        if (timeline_.clockNow() + kLookAhead < time)
            break;
        int32_t nibble = 0;
        switch (piece_) {
        case 0: nibble = frames_ & 0xF; break;
        case 1: nibble = frames_ >> 4; break;
        case 2: nibble = seconds_ & 0xF; break;
        case 3: nibble = seconds_ >> 4; break;
        case 4: nibble = minutes_ & 0xF; break;
        case 5: nibble = minutes_ >> 4; break;
        case 6: nibble = hours_ & 0xF; break;
        default: nibble = (hours_ >> 4) | (rateBits() << 1); break;
        }
        (void)output_->send(PMidiEvent({kQuarterFrame, static_cast<uint8_t>((piece_ << 4) | nibble)}, time));
        advance();
        nextQuarterFrame_ += 0.25;
    }
}

void TMTCGenerator::advance()
{
    piece_ = (piece_ + 1) % 8;
    if (piece_ != 0)
        return;
    // A sequence of eight quarter frames spans two frames.
    frames_ += 2;
    if (frames_ < framesPerSecond_)
        return;
    frames_ -= framesPerSecond_;
    if (++seconds_ < 60)
        return;
    seconds_ = 0;
    if (++minutes_ == 60) {
        minutes_ = 0;
        hours_ = (hours_ + 1) % 24;
    } else if (dropFrame_ && minutes_ % 10 != 0) {
        frames_ = 2;
    }
}
