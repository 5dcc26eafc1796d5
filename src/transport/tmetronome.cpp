// TMetronome: the click grid, the record flags that choose between play and record clicks, the
// cycle, and the count-in.
#include "transport/tmetronome.h"

#include "devices/pmidiport.h"
#include "transport/tmetronomehost.h"

namespace {
constexpr int32_t kTagStart = 81;
constexpr int32_t kWholeNote = 1920;

int32_t beatTicksOf(int32_t denominator) { return denominator <= 0 ? 480 : kWholeNote / denominator; }
int32_t barTicksOf(int32_t numerator, int32_t denominator)
{
    const int32_t ticks = denominator <= 0 ? kWholeNote : (kWholeNote / denominator) * numerator;
    return ticks > 0 ? ticks : kWholeNote;
}
} // namespace

TMetronome::TMetronome(const TSyncTimeline& timeline, TMetronomeHost& host, PMidiOutput* midi, TClickSound* sound)
    : timeline_(timeline), host_(host), midi_(midi), sound_(sound)
{
}

void TMetronome::switchOn()
{
    if (switchedOn_.exchange(true, std::memory_order_acq_rel))
        return;
    attach();
}

void TMetronome::switchOff()
{
    if (!switchedOn_.load(std::memory_order_acquire))
        return;
    stop();
    switchedOn_.store(false, std::memory_order_release);
}

void TMetronome::attach()
{
    // A count base of nothing would never advance the grid: it falls back to quarter notes.
    const int32_t base = settings_.countBaseD > 0 ? kWholeNote * settings_.countBaseN / settings_.countBaseD : 0;
    countBaseTicks_ = base > 0 ? base : 480;
    lookAhead_ = host_.getLatency() + kLookAheadMargin;
    if (settings_.audioClick && sound_ != nullptr)
        sound_->prepare(settings_.beepVolume);
    double position = host_.getSongPosition();
    recordPosition_ = position;
    cycleOffset_ = host_.getCycle().offset;
    const bool starting = host_.isStartRequested();
    if (starting)
        position += lookAhead_;
    locateSeconds(position);
    if (starting) {
        startedByAttach_ = true;
        start();
        startedByAttach_ = false;
    }
}

int32_t TMetronome::stepTicks() const
{
    return settings_.useCountBase ? countBaseTicks_ : beatTicksOf(bar_.denominator);
}

bool TMetronome::locate(const TTime& position)
{
    locateSeconds(position.getSeconds());
    return true;
}

void TMetronome::locateSeconds(double position)
{
    if (getMode() == kOffline)
        return;
    if (!host_.isStartRequested())
        cycleOffset_ = 0.0;
    setPosition(position);
}

void TMetronome::setPosition(double seconds)
{
    located_ = true;
    nextClick_ = timeline_.ticksOfSeconds(seconds);
    recordPosition_ = seconds;
    hasBar_ = timeline_.barInfo(static_cast<int32_t>(nextClick_), bar_);
    if (!hasBar_)
        return; // no signature: the clicks start at the position itself
    const int32_t offsetInBar = bar_.beat * beatTicksOf(bar_.denominator) + bar_.tickInBeat;
    const int32_t step = stepTicks();
    const int32_t steps = offsetInBar / step + (offsetInBar % step != 0 ? 1 : 0);
    nextClick_ = bar_.barStart + steps * step;
    hasBar_ = timeline_.barInfo(static_cast<int32_t>(nextClick_), bar_);
}

void TMetronome::setLocators(const TTime& left, const TTime& right)
{
    (void)left;
    (void)right;
}

bool TMetronome::start()
{
    if (getMode() == kOffline)
        return true;
    lookAhead_ = host_.getLatency() + kLookAheadMargin;
    if (!located_)
        setPosition(host_.getSongPosition() + lookAhead_);
    if (!startedByAttach_)
        cycleOffset_ = 0.0;
    nextClickTime_ = timeline_.clockTimeOfSeconds(timeline_.secondsOfTicks(nextClick_)) + cycleOffset_;
    state_.store(State::Running, std::memory_order_release);
    onTransportTime(kTagStart, nextClickTime_);
    return true;
}

bool TMetronome::stop()
{
    if (getMode() == kOffline || getState() == State::CountingIn)
        return true;
    lastBeat_ = -1;
    state_.store(State::Idle, std::memory_order_release);
    if (sound_ != nullptr)
        sound_->silence();
    return true;
}

void TMetronome::onTransportTime(int32_t tag, double now)
{
    (void)tag;
    if (getMode() == kOffline || !isSwitchedOn())
        return;
    if (getState() == State::CountingIn) {
        if (countInEnd_ - lookAhead_ < now) {
            recordPending_ = true;
            host_.startAt(countInEnd_, recordPosition_);
            host_.queueRecordOn();
            state_.store(State::WaitingForStart, std::memory_order_release);
        } else if (nextCountInTime_ - lookAhead_ < now) {
            countInClick();
        }
    }
    if (getState() != State::Running || !(nextClickTime_ - lookAhead_ < now))
        return;

    // Whether this click falls in recording: it sounds by the play or the record switch.
    const bool recording = host_.isRecording();
    const TMetronomeHost::Punch punch = host_.getPunch();
    const double s = host_.getSongPosition();
    const double c = timeline_.secondsOfTicks(nextClick_);
    if (recordPending_ && recording) {
        recordPending_ = false;
    } else if (!recordPending_ && !recording &&
               (punch.punchInOn || (punch.prePostRollOn && punch.preRoll > 0.0)) && s < punch.punchIn &&
               punch.punchIn <= c) {
        recordPending_ = true;
    }
    if (recordEnding_ && !recording) {
        recordEnding_ = false;
    } else if (recording && punch.punchOutOn && punch.prePostRollOn && punch.postRoll > 0.0 && s < punch.punchOut &&
               punch.punchOut <= c) {
        recordEnding_ = true;
    }
    const bool recordClick = (recording && !recordEnding_) || (!recording && recordPending_);
    const bool sounds = (settings_.inRecord && recordClick) || (settings_.inPlay && !recordClick);

    lastBeat_ = bar_.beat;
    if (sounds)
        click(c + cycleOffset_, hasBar_ ? bar_.beat == 0 && bar_.tickInBeat == 0 : false, false);
    nextClick_ += stepTicks();
    hasBar_ = timeline_.barInfo(static_cast<int32_t>(nextClick_), bar_);

    const TMetronomeHost::Cycle cycle = host_.getCycle();
    if (cycle.active && timeline_.secondsOfTicks(nextClick_) >= cycle.right) {
        setPosition(cycle.left);
        cycleOffset_ += cycle.length;
    }
    nextClickTime_ = timeline_.clockTimeOfSeconds(timeline_.secondsOfTicks(nextClick_) + cycleOffset_);
}

void TMetronome::click(double time, bool high, bool immediate)
{
    const double t = immediate ? time : timeline_.clockTimeOfSeconds(time);
    if (settings_.midiClick && midi_ != nullptr) {
        const auto status = static_cast<uint8_t>(0x90 | (settings_.channel & 0x0F));
        const auto note = static_cast<uint8_t>((high ? settings_.highNote : settings_.lowNote) & 0x7F);
        const auto velocity = static_cast<uint8_t>((high ? settings_.highVelocity : settings_.lowVelocity) & 0x7F);
        (void)midi_->sendMessage(status, note, velocity, t, kNoteLength);
    }
    if (settings_.audioClick && sound_ != nullptr)
        sound_->click(high ? 0 : 1, t, immediate);
}

void TMetronome::countIn()
{
    lookAhead_ = host_.getLatency() + kLookAheadMargin;
    if (!settings_.precount) {
        recordPending_ = true;
        host_.startAt(timeline_.clockNow() + host_.getLatency(), recordPosition_);
        host_.queueRecordOn();
        recordPending_ = false;
        state_.store(State::WaitingForStart, std::memory_order_release);
        return;
    }
    double tempo = host_.getTempoAtSeconds(recordPosition_);
    if (!(tempo > 0.0))
        tempo = 120.0; // a tempo map without a tempo there: count in at the default
    int32_t numerator = settings_.signatureN;
    int32_t denominator = settings_.signatureD;
    TSyncBar bar;
    if (!settings_.useSignature && timeline_.barInfo(static_cast<int32_t>(timeline_.ticksOfSeconds(recordPosition_)), bar)) {
        numerator = bar.numerator;
        denominator = bar.denominator;
    }
    const int32_t beatTicks = beatTicksOf(denominator);
    const double secondsPerBeat = beatTicks / 480.0 / tempo * 60.0;
    const int32_t beatsPerBar = numerator > 0 ? numerator : 4;
    barTicks_ = barTicksOf(beatsPerBar, denominator);
    tickInBar_ = 0;
    if (settings_.useCountBase) {
        const int32_t base = settings_.countBaseD > 0 ? kWholeNote * settings_.countBaseN / settings_.countBaseD : 0;
        countInStepTicks_ = base > 0 ? base : beatTicks;
        stepSeconds_ = countInStepTicks_ / 480.0 / tempo * 60.0;
    } else {
        countInStepTicks_ = beatTicks;
        stepSeconds_ = secondsPerBeat;
    }
    const double length = settings_.precountBars * beatsPerBar * secondsPerBeat;
    nextCountInTime_ = timeline_.clockNow() + lookAhead_;
    countInEnd_ = nextCountInTime_ + length;
    countInStartTime_ = nextCountInTime_;
    countInStartSongTime_ = recordPosition_ - length;
    countInClick();
    state_.store(State::CountingIn, std::memory_order_release);
}

void TMetronome::countInStop()
{
    state_.store(State::Idle, std::memory_order_release);
    lastBeat_ = -1;
    host_.queueRecordOff();
}

void TMetronome::countInClick()
{
    click(nextCountInTime_, tickInBar_ == 0, true);
    nextCountInTime_ += stepSeconds_;
    tickInBar_ += countInStepTicks_;
    if (tickInBar_ >= barTicks_)
        tickInBar_ %= barTicks_;
}

bool TMetronome::getCountInInfo(double& songStart, double& clockStart, double& recordPosition) const
{
    songStart = countInStartSongTime_;
    clockStart = countInStartTime_;
    recordPosition = recordPosition_;
    return getState() == State::CountingIn;
}
