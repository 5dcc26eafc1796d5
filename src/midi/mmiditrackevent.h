// MMidiTrackEvent: the track event of a MIDI track, whose node holds its parts; made through the
// track component "MIDI".
#pragma once

#include "engine/mtrackevent.h"
#include "engine/mtracksolomute.h"

class MRoot;

// Held by the track list it stands in, like every track event; main thread.
class MMidiTrackEvent : public MTrackEvent {
    OX_CLASS(MMidiTrackEvent, MTrackEvent)
public:
    static constexpr uint32_t kNewTrackId = mFourCC("SetC");
    // The attribute that keeps the track's MIDI channel with the project.
    static constexpr uint32_t kMidiChannelId = mFourCC("MChn");

    MMidiTrackEvent() = default;
    // A new track for the root (connected to no device) with an empty list of parts of the name.
    MMidiTrackEvent(MRoot* root, const char* name);
    // The drum map switch and the solo and mute flags are copied, not the studio's registration.
    MMidiTrackEvent(const MMidiTrackEvent& other);

    // Marks the track as new, so that its channel setup is made on its first activation.
    void markNew();
    // The MIDI channel the track plays on, 0..15 (0 until set); other values are ignored.
    int32_t getMidiChannel() const;
    void setMidiChannel(int32_t channel);
    // Whether the track plays through a drum map (its parts then open in the drum editor).
    bool usesDrumMap() const { return usesDrumMap_; }
    void setUsesDrumMap(bool uses) { usesDrumMap_ = uses; }
    // The MIDI track's own: it holds MIDI parts, and drawing in its lane makes them.
    MEventEditMethods* getEditMethods() override;
    // Solo and mute: the track takes part in the studio's solo while it is active, and its flags
    // are saved with it.
    PSoloMuteState* getSoloMuteState() override { return &soloMute_; }
    bool activateNode() override;
    bool deactivateNode() override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    // The creator of the "Track Class" component "MIDI": a new track for the root it is given.
    static CmObject* createForRoot(void* context);
    // Adds that component (the start-up initialiser "MMidiTrackEvent" calls it); true when it is
    // registered.
    static bool registerComponent();

private:
    bool usesDrumMap_ = false;
    MTrackSoloMute soloMute_{this};
};
