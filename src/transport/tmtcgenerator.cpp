// TMTCGenerator: timecode fields, full frames on locate and the look-ahead quarter-frame queue.
#include "transport/tmtcgenerator.h"

#include <cmath>

#include "devices/pmidiport.h"
#include "transport/tmtcframes.h"

namespace {
constexpr uint8_t kQuarterFrame = 0xF1;
} // namespace

TMTCGenerator::TMTCGenerator(const TSyncTimeline& timeline, PMidiOutput* output) : timeline_(timeline), output_(output)
{
}

void TMTCGenerator::setFrameRate(int32_t rateKind, double displayOffset)
{
    rateKind_ = rateKind;
    displayOffset_ = displayOffset;
    frameRate_ = mtc::frameRateOfKind(rateKind);
    framesPerSecond_ = mtc::framesPerSecondOfKind(rateKind);
    dropFrame_ = mtc::isDropFrameKind(rateKind);
}

uint8_t TMTCGenerator::rateBits() const { return static_cast<uint8_t>(mtc::rateCodeOfKind(rateKind_)); }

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
    const mtc::Fields fields = mtc::splitFrames(static_cast<int64_t>(nextQuarterFrame_), rateKind_);
    hours_ = fields.hours;
    minutes_ = fields.minutes;
    seconds_ = fields.seconds;
    frames_ = fields.frames;
    piece_ = 0;
    if (output_ == nullptr)
        return;
    const uint8_t fullFrame[] = {0xF0, 0x7F, 0x7F, 0x01, 0x01, static_cast<uint8_t>((rateBits() << 5) | hours_),
                                 static_cast<uint8_t>(minutes_), static_cast<uint8_t>(seconds_),
                                 static_cast<uint8_t>(frames_), 0xF7};
    (void)output_->sendSysex(fullFrame, int32_t(sizeof fullFrame), -1.0);
}

bool TMTCGenerator::onLocateMessage(double songSeconds, bool startRequested)
{
    if (startRequested || songSeconds == lastLocate_)
        return false;
    lastLocate_ = songSeconds;
    locateSeconds(songSeconds);
    return true;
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
        (void)output_->sendMessage(kQuarterFrame, static_cast<uint8_t>((piece_ << 4) | nibble), 0, time);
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
