// MSignatureTrackEvent: a project's signature track: the time signatures in its node, the bar
// conversions and snapping, the interface that time domains hold, and both stored forms.
#pragma once

#include <cstdint>

#include "engine/msignaturemap.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtimetrackevent.h"
#include "transport/ttempotrack.h"

class MSignatureTrackNode;
class MTimeSignatureEvent;

// A time track (MTimeTrackEvent: owned by its root, counted with the time domains). Changed on the
// main thread; the bar conversions read under the root's read lock.
class MSignatureTrackEvent : public MTimeTrackEvent {
    OX_CLASS(MSignatureTrackEvent, MTimeTrackEvent)
public:
    static const MInterfaceId kSignatureTrackId;

    // The conversion interface inside the track.
    class Interface : public MTimeTrackInterface<TSignatureTrack> {
    public:
        explicit Interface(MSignatureTrackEvent& owner) : MTimeTrackInterface(owner), owner_(owner) {}

        double getBarLength(double ticks) const override;
        bool getBarInfo(int32_t ticks, TBarInfo& info) const override;
        int32_t getTickPosition(int32_t bar, int32_t beat, int32_t tick) const override;

        // 0 with a new reference in `out` for the base and signature track ids; else kNoInterface, null.
        int32_t queryInterface(const MInterfaceId& id, void** out) { return answerQuery(id, kSignatureTrackId, this, out); }
        bool getBarPosition(int32_t ticks, TBarPosition& position) const;
        int32_t getMusicalPosition(int32_t bar, int32_t beat, int32_t tick) const;
        bool setSignature(int32_t position, int32_t numerator, int32_t denominator);
        bool hasPendingChanges() const;
        MSignatureTrackEvent& getOwner() const { return owner_; }

    private:
        MSignatureTrackEvent& owner_;
    };

    // Node only, no signature (class factory, archive reading).
    MSignatureTrackEvent();
    // With one signature at position 0, fixed in place.
    MSignatureTrackEvent(int16_t numerator, int16_t denominator);
    // Copies of the signatures; a count of 1.
    MSignatureTrackEvent(const MSignatureTrackEvent& other);
    ~MSignatureTrackEvent() override;

    // Attaching gives the node the musical domain of the root's tempo track and this track;
    // detaching gives it seconds.
    int32_t setRoot(MRoot* root) override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    // The range edits that keep the bars around an edited span.
    MEventEditMethods* getEditMethods() override;

    Interface& getInterface() { return interface_; }
    MSignatureTrackNode* getSignatureNode() const { return node_; }
    // The signatures as they stand, read under the root's read lock.
    MSignatureMap getMap() const;

    // False without signatures; `event` (when given) receives the signature in force, not counted.
    bool getBarPosition(int32_t ticks, TBarPosition& position, MTimeSignatureEvent** event = nullptr) const;
    int32_t getMusicalPosition(int32_t bar, int32_t beat, int32_t tick) const;
    int32_t snapToBar(int32_t ticks, int32_t mode, int32_t tolerance) const;
    // Changes the signature exactly at the position or adds one there; in a live root as one
    // undoable action ("Modify Signature", "Add Signature"), otherwise at once.
    // False, changing nothing, for a signature whose bar would have no ticks.
    bool setSignature(int32_t position, int32_t numerator, int32_t denominator);

private:
    MSignatureTrackNode* node_; // the track event's node, counted by the track-event part
    Interface interface_{*this};
};
