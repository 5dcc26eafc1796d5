// TMtcReader: quarter-frame assembly, locking and drop-out, full frames and machine control.
#include "transport/tmtcreader.h"

#include "devices/pmidievent.h"
#include "transport/tmtcframes.h"
#include "transport/tmtcreaderhost.h"

namespace {
constexpr uint8_t kMtcReaderQuarterFrame = 0xF1;
constexpr uint8_t kSysex = 0xF0;
constexpr uint8_t kSysexEnd = 0xF7;
constexpr uint8_t kUniversalRealTime = 0x7F;
constexpr uint8_t kMachineCommand = 0x06;
constexpr uint8_t kLocate = 0x44;
constexpr uint8_t kLocateTarget = 0x01;
constexpr double kHour = 3600.0;
constexpr double kHourFoldAbove = 3000.0;
constexpr double kEarliestLockPosition = -0.5;
constexpr int32_t kStallRepeats = 15;
constexpr double kStallShowBack = 2.0; // frames: the stalled code was displayed two frames late
} // namespace

TMtcReader::TMtcReader(TMtcReaderHost& host) : host_(host) {}

const char* TMtcReader::lockText(int32_t kind)
{
    switch (kind) {
    case 2: return "Lock 24";
    case 3: return "Lock 25";
    case 4: return "Lock 29";
    case 5: return "Lock 30";
    case 6: return "Lock 29d";
    case 7: return "Lock 30d";
    default: return "";
    }
}

void TMtcReader::activate(const Settings& settings)
{
    settings_ = settings;
    state_.store(State::Idle, std::memory_order_release);
    lastValue_ = -1.0;
    hours_ = minutes_ = seconds_ = frames_ = 0;
    lastPiece_ = 0;
    resync_ = true;
    rateKind_ = host_.getFrameRateKind();
    active_.store(true, std::memory_order_release);
    host_.showStatus("Idle");
}

void TMtcReader::deactivate()
{
    if (!active_.exchange(false, std::memory_order_acq_rel))
        return;
    state_.store(State::Idle, std::memory_order_release);
    host_.stopTransport();
    host_.showStatus("Offline");
}

void TMtcReader::receive(const PEvent* event)
{
    uint8_t bytes[16];
    const int32_t length = pmidi::wireBytes(event, bytes, int32_t(sizeof bytes));
    if (length > 0)
        receive(bytes, length, event->getTime());
}

void TMtcReader::receive(const uint8_t* bytes, int32_t length, double arrivalTime)
{
    if (!isActive() || bytes == nullptr || length < 1)
        return;
    if (bytes[0] == kMtcReaderQuarterFrame && length >= 2)
        quarterFrame(bytes[1], arrivalTime);
    else if (bytes[0] == kSysex && length >= 2 && bytes[1] == kUniversalRealTime)
        universalRealTime(bytes, length);
}

void TMtcReader::quarterFrame(uint8_t data, double arrivalTime)
{
    const int32_t piece = (data >> 4) & 7;
    const int32_t nibble = data & 0x0F;
    if (piece != (lastPiece_ + 1) % 8) {
        lastPiece_ = piece;
        resync_ = true;
        return;
    }
    lastPiece_ = piece;
    if (piece == 0)
        firstPieceTime_ = arrivalTime;
    if (piece % 2 == 0) {
        lowNibble_ = nibble;
        return;
    }
    const int32_t byte = (nibble << 4) | lowNibble_;
    switch (piece) {
    case 1: frames_ = byte; break;
    case 3: seconds_ = byte; break;
    case 5: minutes_ = byte; break;
    default:
        hours_ = byte & 0x1F;
        setRate((byte >> 5) & 3);
        code_ = static_cast<double>(mtc::joinFields({hours_, minutes_, seconds_, frames_}, rateKind_));
        onTimecode();
        break;
    }
}

// Any device id is taken: the program has no id of its own to answer to.
void TMtcReader::universalRealTime(const uint8_t* bytes, int32_t length)
{
    if (length >= 5 && bytes[3] == 0x01 && bytes[4] == 0x01) {
        if (host_.isMachineControlLocatePending() || getState() != State::Idle || host_.isStartRequested())
            return;
        if (length != 10)
            return;
        setRate((bytes[5] >> 5) & 3);
        code_ = static_cast<double>(mtc::joinFields({bytes[5] & 0x1F, bytes[6], bytes[7], bytes[8]}, rateKind_));
        showPosition(code_);
        return;
    }
    if (length < 4 || bytes[3] != kMachineCommand)
        return;
    for (int32_t i = 4; i < length && bytes[i] != kSysexEnd;) {
        const uint8_t command = bytes[i];
        if (command >= 0x40 && command <= 0x77) {
            // A command with a count byte; one whose data run past the message ends the reading.
            if (i + 1 >= length)
                return;
            const int32_t count = bytes[i + 1];
            if (i + 2 + count > length)
                return;
            const uint8_t* data = bytes + i + 2;
            if (command == kLocate && count == 6 && data[0] == kLocateTarget && getState() == State::Idle) {
                setRate((data[1] >> 5) & 3);
                code_ = static_cast<double>(mtc::joinFields({data[1] & 0x1F, data[2], data[3], data[4]}, rateKind_));
                showPosition(code_);
            }
            i += 2 + count;
            continue;
        }
        switch (command) {
        case 0x01: host_.commandStop(); break;
        case 0x02:
        case 0x03:
            if (getState() == State::Idle)
                host_.commandPlay();
            break;
        case 0x04: host_.commandFastForward(); break;
        case 0x05: host_.commandRewind(); break;
        default: break;
        }
        ++i;
    }
}

void TMtcReader::setRate(int32_t rateCode)
{
    const int32_t project = host_.getFrameRateKind();
    int32_t kind = mtc::kindOfRateCode(rateCode);
    // A project at 30 drop-frame or 29.97 keeps its rate for the code that cannot tell them apart.
    if (kind == 6 && project == 7)
        kind = 7;
    else if (kind == 5 && project == 4)
        kind = 4;
    if (kind != project)
        host_.setFrameRateKind(kind);
    rateKind_ = kind;
}

double TMtcReader::positionOf(double frames, bool clamp) const
{
    double position = frames / mtc::frameRateOfKind(rateKind_) - host_.getProjectStart();
    if (settings_.ignoreHours)
        while (position > kHourFoldAbove)
            position -= kHour;
    if (clamp && position < 0.0)
        position = 0.0;
    return position;
}

void TMtcReader::showPosition(double frames) { host_.showPosition(positionOf(frames, true)); }

void TMtcReader::onTimecode()
{
    if (resync_) {
        resync_ = false;
        return;
    }
    if (code_ == lastValue_) {
        if (stallReported_)
            return;
        host_.setReferenceRate(1.0);
        state_.store(State::Idle, std::memory_order_release);
        if (host_.isStartRequested())
            host_.stopTransport();
        if (--stallCounter_ < 0) {
            stallReported_ = true;
            showPosition(code_ - kStallShowBack);
        }
        return;
    }
    lastValue_ = code_;
    stallCounter_ = kStallRepeats;
    stallReported_ = false;
    switch (getState()) {
    case State::Idle:
        lockCountdown_ = settings_.lockFrames;
        host_.setReferenceRate(1.0);
        state_.store(State::Locking, std::memory_order_release);
        break;
    case State::Locking: {
        if (--lockCountdown_ > 0)
            return;
        const double position = positionOf(code_, false);
        if (position < kEarliestLockPosition) {
            // The code is before the project: wait at its start and lock again from there.
            if (host_.getSongPosition() != 0.0)
                host_.locateTransport(0.0);
            lockCountdown_ = settings_.lockFrames;
            return;
        }
        host_.startAt(firstPieceTime_, position);
        dropOutCountdown_.store(settings_.dropOutFrames, std::memory_order_release);
        host_.showStatus(lockText(rateKind_));
        state_.store(State::Locked, std::memory_order_release);
        break;
    }
    case State::Locked:
        dropOutCountdown_.store(settings_.dropOutFrames, std::memory_order_release);
        if (!host_.isStartRequested()) {
            state_.store(State::Idle, std::memory_order_release);
            host_.showStatus("Idle");
        }
        break;
    }
}

void TMtcReader::onTick()
{
    if (!isActive() || getState() != State::Locked)
        return;
    if (dropOutCountdown_.fetch_sub(1, std::memory_order_acq_rel) - 1 > 0)
        return;
    state_.store(State::Idle, std::memory_order_release);
    if (!host_.isOffline())
        host_.stopTransport();
    host_.showStatus("Idle");
}
