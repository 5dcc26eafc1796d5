// MTrackSoloMute: the solo and mute state a track embeds: the studio's hooks mute the track's
// event, and the word is saved with the track (the mute in force is derived from the user's mute
// when it is read, so a mute that a solo imposed is never taken for the user's).
#pragma once

#include <cstdint>

#include "devices/psolomutestate.h"

class FAttributes;
class FIntIDAttributeTable;
class MTrackEvent;

// Embedded in its track, which registers it with the studio while active. A state destroyed while
// still registered leaves the studio by itself, no longer reaching its track. Main thread.
class MTrackSoloMute : public PSoloMuteState {
public:
    explicit MTrackSoloMute(MTrackEvent* owner) : owner_(owner) {}
    MTrackSoloMute(const MTrackSoloMute&) = delete;
    MTrackSoloMute& operator=(const MTrackSoloMute&) = delete;
    ~MTrackSoloMute() override;

    // The track's event is muted (a folder ignores that) and its views hear of the change.
    bool applyMute(bool mute) override;
    bool applySolo(bool solo) override;

    // The word as the binary record keeps it: an entry of the event's attribute table while the
    // record is written, taken out again when it is read.
    void putInto(FIntIDAttributeTable& table) const;
    void removeFrom(FIntIDAttributeTable& table) const;
    void takeFrom(FIntIDAttributeTable& table);
    // The word as the attribute record keeps it ("Solo").
    void store(FAttributes& attributes) const;
    void restore(FAttributes& attributes);

private:
    // The mute in force comes back from the user's mute.
    void takeWord(uint32_t word);

    MTrackEvent* owner_;
};
