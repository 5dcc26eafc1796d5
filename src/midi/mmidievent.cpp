// What every MIDI event shares: channel and data bytes, the search for the next event of the same
// kind (which gives controllers and bends their length), the play filter, names and dumps.
#include "midi/mmidievent.h"

#include <ostream>

#include "frame/base/fclass.h"
#include "engine/mdatanode.h"
#include "frame/base/utranslator.h"
#include "midi/pmidisetup.h"

OX_REGISTER_CLASS(MMidiEvent, 2)
OX_REGISTER_CLASS(MMidiPolyPressure, 0)
OX_REGISTER_CLASS(MMidiController, 0)
OX_REGISTER_CLASS(MMidiProgramChange, 0)
OX_REGISTER_CLASS(MMidiAfterTouch, 0)
OX_REGISTER_CLASS(MMidiPitchBend, 0)

namespace {

UTranslatableString polyPressureText("Poly Pressure");
UTranslatableString controllerText("Controller");
UTranslatableString programChangeText("Program Change");
UTranslatableString aftertouchText("Aftertouch");
UTranslatableString pitchbendText("Pitchbend");

// Bank select MSB and LSB, volume, pan and expression: what sets up a sound before it plays.
bool isSetupController(uint8_t number) { return number == 0 || number == 32 || number == 7 || number == 10 || number == 11; }

} // namespace

MMidiEvent::MMidiEvent(const MMidiEvent& other)
    : MEvent(other), start_(other.start_), channel_(other.channel_), data1_(other.data1_), data2_(other.data2_),
      data3_(other.data3_)
{
}

void MMidiEvent::dump(std::ostream& out) const
{
    MEvent::dump(out);
    const auto flags = out.flags();
    out << "MIDI " << std::hex << int(getStatus()) << ' ' << int(channel_) << ' ' << int(data1_) << ' '
        << int(data2_) << '\n';
    out.flags(flags);
}

void MMidiEvent::setData1(int32_t value)
{
    if (data1_ == uint8_t(value))
        return;
    data1_ = uint8_t(value);
    rekeyed();
}

void MMidiEvent::rekeyed()
{
    if (parent_ && isNumbered())
        parent_->eventRekeyed();
}

void MMidiEvent::setChannel(int32_t channel)
{
    if (channel >= 0 && channel <= 15)
        channel_ = uint8_t(channel);
}

MMidiEvent* MMidiEvent::findOfKind(bool forward, int32_t* steps) const
{
    // Asked for every controller a lane or a player meets: one class comparison a step, and the
    // number compared directly where it counts.
    const FClass& kind = getClass();
    const bool numbered = isNumbered();
    int32_t walked = 0;
    for (CmIDLink* link = forward ? getNext() : getPrevious(); link; link = forward ? link->getNext() : link->getPrevious()) {
        if (steps)
            *steps = ++walked;
        if (&link->getClass() != &kind)
            continue;
        auto* event = static_cast<MMidiEvent*>(static_cast<MEvent*>(link));
        if (!numbered || event->data1_ == data1_)
            return event;
    }
    return nullptr;
}

MMidiEvent* MMidiEvent::previousOfKind() const { return findOfKind(false); }

double MMidiEvent::getLength() const
{
    const MMidiEvent* next = nextOfKind();
    return next ? next->getStart() - start_ : kOpenLength;
}

bool MMidiEvent::acceptsForPlay(int32_t mode) const
{
    if (mode == kPlayAll)
        return !PMidiSetup::get().isFiltered(getStatus());
    return mode != kPlaySetup;
}

const char* MMidiPolyPressure::getName() const { return polyPressureText.getText(); }

const char* MMidiController::getName() const { return controllerText.getText(); }

bool MMidiController::acceptsForPlay(int32_t mode) const
{
    if (mode != kPlaySetup)
        return MMidiEvent::acceptsForPlay(mode);
    return !PMidiSetup::get().isFiltered(getStatus()) && isSetupController(data1_);
}

const char* MMidiProgramChange::getName() const { return programChangeText.getText(); }

bool MMidiProgramChange::acceptsForPlay(int32_t mode) const
{
    if (mode != kPlaySetup)
        return MMidiEvent::acceptsForPlay(mode);
    return !PMidiSetup::get().isFiltered(getStatus());
}

const char* MMidiAfterTouch::getName() const { return aftertouchText.getText(); }

const char* MMidiPitchBend::getName() const { return pitchbendText.getText(); }

void MMidiPitchBend::setValue(int32_t value)
{
    data1_ = uint8_t(value & 0x7F);
    data2_ = uint8_t((value >> 7) & 0x7F);
}
