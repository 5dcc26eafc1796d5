// PEvent: counting, times and the transport's time conversion.
#include "devices/pevent.h"

#include <algorithm>
#include <ostream>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(PEvent, 0)

namespace {
std::atomic<PEvent::TimeConverter> gConverter{nullptr};
} // namespace

PEvent::PEvent(const PEvent& other)
    : CmIDLink(other), source(other.source), layer(other.layer), flags(other.flags), time_(other.time_),
      length_(other.length_), offset_(other.offset_)
{
    setAttachment(other.attachment_);
}

PEvent::~PEvent() { setAttachment(nullptr); }

void PEvent::retain() { count_.fetch_add(1, std::memory_order_relaxed); }

void PEvent::release()
{
    // The only holder needs no locked decrement: no other thread has a reference it could take or
    // drop. Most events end so (a message sent once, a segment played), and the acquiring read still
    // orders every other thread's last use before the deletion.
    if (count_.load(std::memory_order_acquire) == 1) {
        count_.store(0, std::memory_order_relaxed);
        delete this;
        return;
    }
    if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

int32_t PEvent::getRetainCount() const { return count_.load(std::memory_order_relaxed); }

void PEvent::dump(std::ostream& out) const
{
    out << getClassName() << " S " << getTime() << " L " << getLength() << " O " << getOffset() << '\n';
    out.flush();
}

void PEvent::setTime(double time) { time_ = time; }
double PEvent::getTime() const { return time_; }
void PEvent::setLength(double length) { length_ = length; }
double PEvent::getLength() const { return length_; }
void PEvent::setEnd(double end) { setLength(std::max(0.0, end - getTime())); }
double PEvent::getEnd() const { return getTime() + getLength(); }
void PEvent::setOffset(double offset) { offset_ = offset; }
double PEvent::getOffset() const { return offset_; }

void PEvent::moveStart(double d)
{
    setTime(getTime() + d);
    setLength(getLength() - d);
    setOffset(getOffset() + d);
}

void PEvent::trimEnd(double d) { setLength(std::max(0.0, getLength() - d)); }

void PEvent::setAttachment(CmObject* attachment)
{
    if (attachment)
        attachment->retain();
    if (attachment_)
        attachment_->release();
    attachment_ = attachment;
}

void PEvent::resolveTime()
{
    if ((flags & kNeedsClockTime) == 0)
        return;
    const TimeConverter convert = gConverter.load(std::memory_order_acquire);
    if (getTime() >= 0.0 && convert)
        setTime(convert(getTime()));
    flags = uint16_t(flags & ~kNeedsClockTime);
}

void PEvent::setTimeConverter(TimeConverter converter) { gConverter.store(converter, std::memory_order_release); }
