// MTempoTrackEvent: a project's tempo track: the tempo map in its node, the rehearsal tempo, the
// conversion interface that time domains hold, and the two stored forms of the map.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/mtimetrackevent.h"
#include "transport/ttempotrack.h"

class MTempoMap;
class MTempoTrackAccessor;
class MTempoTrackNode;

// A time track (MTimeTrackEvent: owned by its root, counted with the time domains). Changed on the
// main thread; its conversions may run on any thread: they read the map's immutable snapshot.
class MTempoTrackEvent : public MTimeTrackEvent {
    OX_CLASS(MTempoTrackEvent, MTimeTrackEvent)
public:
    static const MInterfaceId kTempoTrackId;

    // The conversion interface inside the track.
    class Interface : public MTimeTrackInterface<TTempoTrack> {
    public:
        explicit Interface(MTempoTrackEvent& owner) : MTimeTrackInterface(owner), owner_(owner) {}

        // 0 with a new reference in `out` for the base and tempo track ids; else kNoInterface, null.
        int32_t queryInterface(const MInterfaceId& id, void** out) { return answerQuery(id, kTempoTrackId, this, out); }
        // Both honour rehearsal mode.
        float getTempo(double ticks) const override;
        float getTempoAtSeconds(double seconds) const override;
        double secondsToMusical(double seconds) const override;
        double musicalToSeconds(double ticks) const override;
        void setRehearsalTempo(float bpm) { owner_.setRehearsalTempo(bpm); }
        float getRehearsalTempo() const { return owner_.getRehearsalTempo(); }
        void setRehearsalMode(bool on) { owner_.setRehearsalMode(on); }
        bool isRehearsalMode() const { return owner_.isRehearsalMode(); }
        bool hasPendingChanges() const;
        bool hasTempoChanges() const;
        MTempoTrackEvent& getOwner() const { return owner_; }

    private:
        MTempoTrackEvent& owner_;
    };

    // Node only, no tempo event (class factory, archive reading).
    MTempoTrackEvent();
    // With one tempo event at position 0, locked in place.
    explicit MTempoTrackEvent(float bpm);
    // Copies of the events and the rehearsal settings; a count of 1.
    MTempoTrackEvent(const MTempoTrackEvent& other);
    ~MTempoTrackEvent() override;

    // Attaching gives the node the musical domain of this track and the root's signature track;
    // detaching gives it seconds.
    int32_t setRoot(MRoot* root) override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    // The range edits that keep the tempo curve around an edited span.
    MEventEditMethods* getEditMethods() override;

    Interface& getInterface() { return interface_; }
    MTempoTrackNode* getTempoNode() const { return node_; }
    std::shared_ptr<const MTempoMap> getMap() const;

    // The tempo of the map at a position, whatever the rehearsal mode.
    float getTempo(double ticks) const;
    // Changes the tempo event within 0.0001 ticks of the position or inserts one there; in a live
    // root as one undoable action "Set Tempo". False when the event already has tempo and function.
    bool setTempo(double position, float bpm, int32_t function);
    // Positions the accessor on the event in force at the time; always true.
    bool seekSeconds(double seconds, MTempoTrackAccessor& accessor) const;

    // An equal value changes nothing; another sets the node's flag 0x100 and announces change 1.
    void setRehearsalTempo(float bpm);
    float getRehearsalTempo() const { return rehearsalTempo_.load(std::memory_order_relaxed); }
    void setRehearsalMode(bool on);
    bool isRehearsalMode() const { return rehearsalMode_.load(std::memory_order_relaxed); }

private:
    void rehearsalChanged();

    MTempoTrackNode* node_; // the track event's node, counted by the track-event part
    Interface interface_{*this};
    std::atomic<float> rehearsalTempo_{120.0f};
    std::atomic<bool> rehearsalMode_{false};
};
