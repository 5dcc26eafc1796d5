// PEvent: what travels between devices in time (a MIDI message, a segment of audio or video, a
// parameter ramp): a start on the transport's clock, a length and an offset into attached material,
// linked straight into time-ordered queues.
#pragma once

#include <atomic>
#include <cstdint>

#include "collect/cmidlinkedlist.h"

// Reference-counted with an atomic count, so any thread may take and drop references; the creator
// holds the first. An event stands in at most one list at a time and is used by that list's owner.
class PEvent : public CmIDLink {
    OX_CLASS(PEvent, CmIDLink)
public:
    // The time still has to pass through the transport's conversion (resolveTime).
    static constexpr uint16_t kNeedsClockTime = 0x20;
    // The transport's conversion of a time to its clock; installed by the global transport.
    using TimeConverter = double (*)(double time);

    PEvent() = default;
    // Copies the times, flags, layer, source and attachment (retained once more); the copy has its
    // own count of 1, order 0 and stands in no list.
    PEvent(const PEvent& other);
    PEvent& operator=(const PEvent&) = delete;
    ~PEvent() override;

    void release() override;
    void retain() override;
    int32_t getRetainCount() const override;
    // The class name, " S " time, " L " length, " O " offset and a line feed.
    void dump(std::ostream& out) const override;

    // Every time of an event is read and written through these, so that subclasses whose state
    // follows the times (a parameter ramp) keep up.
    virtual void setTime(double time);
    virtual double getTime() const;
    virtual void setLength(double length);
    virtual double getLength() const;
    // The length from the start to the end, never below 0.
    virtual void setEnd(double end);
    virtual double getEnd() const;
    virtual void setOffset(double offset);
    virtual double getOffset() const;
    // The start moves later by d and the end stays.
    virtual void moveStart(double d);
    // The end moves earlier by d, never before the start.
    virtual void trimEnd(double d);

    // Keeps the object alive while attached (null detaches).
    void setAttachment(CmObject* attachment);
    CmObject* getAttachment() const { return attachment_; }

    // A time that still needs the transport's conversion gets it now (a negative time stays: it
    // means "at once"); the flag is cleared either way. Output sockets call it before queueing.
    void resolveTime();
    static void setTimeConverter(TimeConverter converter);

    int32_t order = 0;            // rank among events of one layer; not copied
    CmObject* source = nullptr;   // what made the event (a track, an effect); not retained
    int32_t reserved = 0;         // free for the maker (the players mark chased events); not copied
    int32_t layer = 0;            // precedence of overlapping segments; a MIDI note's identifier
    uint16_t flags = 0;           // kNeedsClockTime; the other bits are the subclasses'

protected:
    double time_ = -1.0;  // seconds on the transport's clock; negative: due at once
    double length_ = 0.0;
    double offset_ = 0.0; // into the attached material

private:
    CmObject* attachment_ = nullptr; // retained
    std::atomic<int32_t> count_{1};
};
