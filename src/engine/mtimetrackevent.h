// MTimeTrackEvent: what the tempo and the signature track share: a node of their own for their
// whole life, one atomic count shared with the time domains that hold their conversion interface,
// and that interface's counting and queries.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/mtrackevent.h"

class FAttributes;
class FStream;
class TSignatureTrack;
class TTempoTrack;

// A 16-byte interface id in its stored byte order.
struct MInterfaceId {
    uint8_t bytes[16];
    bool operator==(const MInterfaceId& other) const;
};

// Owned by its engine root (one per project), shared through its atomic count with the time domains
// that hold its interface; deleted by whichever holder drops the last reference.
class MTimeTrackEvent : public MTrackEvent {
    OX_ABSTRACT_CLASS(MTimeTrackEvent, MTrackEvent)
public:
    static constexpr int32_t kNoInterface = int32_t(0x80004002);
    static const MInterfaceId kUnknownId;

    void release() override;
    void retain() override;
    int32_t getRetainCount() const override;
    // The node is the track's own for its whole life.
    bool setNode(MDataNode* node) override { return node == getNode(); }

protected:
    // The track-event part takes over the caller's reference to the node; the track is a time
    // track that is never duplicated.
    explicit MTimeTrackEvent(MDataNode* node);
    // A copy with a node of its own (the caller's reference, taken over as above); a count of 1.
    MTimeTrackEvent(const MTimeTrackEvent& other, MDataNode* node);
    MTimeTrackEvent& operator=(const MTimeTrackEvent&) = delete;

    // Attaching gives the node the musical domain of the two interfaces; detaching gives it seconds.
    int32_t attachRoot(MRoot* root, TTempoTrack* tempo, TSignatureTrack* signature);
    // The count of stored events that starts the binary form: false unless it is at least one and
    // the stream still holds that many records of the size.
    static bool readEventCount(FStream* stream, int64_t recordSize, int32_t& count);
    // The count of the node's events, then each event through `write`.
    bool writeEvents(FArchive& archive, bool (*write)(FStream& stream, MEvent& event));
    // Each of the node's events as an object attribute of that name.
    bool storeEvents(FAttributes& attributes, const char* name);
    // Replaces the node's events by these (whose references it takes over) through an unlocked
    // writer; an event the node refuses is released. The list is left empty.
    template <class Event>
    void replaceEvents(std::vector<Event*>& events)
    {
        std::vector<MEvent*> taken(events.begin(), events.end());
        events.clear();
        replaceNodeEvents(taken);
    }
    // Gives up the events read so far, when reading fails.
    template <class Event>
    static void releaseAll(std::vector<Event*>& events)
    {
        for (Event* event : events)
            event->release();
        events.clear();
    }

private:
    void replaceNodeEvents(const std::vector<MEvent*>& events);

    std::atomic<int32_t> retainCount_{1};
};

// The conversion interface (TTempoTrack or TSignatureTrack) inside a time track: its count is the
// track's.
template <class Conversions>
class MTimeTrackInterface : public Conversions {
public:
    explicit MTimeTrackInterface(MTimeTrackEvent& track) : track_(track) {}
    MTimeTrackInterface(const MTimeTrackInterface&) = delete;
    MTimeTrackInterface& operator=(const MTimeTrackInterface&) = delete;

    void retain() override { track_.retain(); }
    void release() override { track_.release(); }
    int32_t getRetainCount() const override { return track_.getRetainCount(); }
    int32_t addRef()
    {
        retain();
        return getRetainCount();
    }

protected:
    // 0 with a new reference in `out` (the interface `self`) for the base id and the interface's
    // own; else kNoInterface and null.
    int32_t answerQuery(const MInterfaceId& id, const MInterfaceId& own, void* self, void** out)
    {
        if (!(id == MTimeTrackEvent::kUnknownId || id == own)) {
            if (out)
                *out = nullptr;
            return MTimeTrackEvent::kNoInterface;
        }
        retain();
        if (out)
            *out = self;
        return 0;
    }

private:
    MTimeTrackEvent& track_;
};
