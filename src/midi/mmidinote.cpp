// Notes and chord events: the length, the bookkeeping that keeps a quantized note's unquantized
// place, and gluing two notes into one.
#include <algorithm>
#include <ostream>

#include "engine/mcontext.h"
#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "midi/mmidievent.h"

OX_REGISTER_CLASS(MMidiNote, 1)
OX_REGISTER_CLASS(MChordEvent, 0)

namespace {
UTranslatableString noteText("Note");
} // namespace

MMidiNote::MMidiNote(int32_t key, int32_t velocity) : MMidiEvent(uint8_t(key), uint8_t(velocity))
{
    data3_ = kDefaultRelease;
}

void MMidiNote::dump(std::ostream& out) const
{
    MMidiEvent::dump(out);
    out << "Length " << length_ << " Offsets " << initialStartOffset_ << ' ' << initialLengthOffset_ << '\n';
}

void MMidiNote::setStart(double start)
{
    start_ = start;
    initialStartOffset_ = 0.0;
}

void MMidiNote::setLength(double length)
{
    length_ = length;
    initialLengthOffset_ = 0.0;
}

const char* MMidiNote::getName() const { return noteText.getText(); }

void MMidiNote::setQuantizedStart(double start)
{
    initialStartOffset_ += start_ - start;
    start_ = start;
}

void MMidiNote::setQuantizedLength(double length)
{
    initialLengthOffset_ += length_ - length;
    length_ = length;
}

MEvent* MMidiNote::glue(MContext* context, MEvent* other)
{
    if (!context || !other || !other->isClass<MMidiNote>())
        return nullptr;
    MEvent* first = other->getStart() < getStart() ? other : this;
    const double end = std::max(context->getEndSeconds(this), context->getEndSeconds(other));
    MEvent* joined = first->copyEvent(1);
    if (joined)
        context->setEndSeconds(joined, end);
    return joined;
}
