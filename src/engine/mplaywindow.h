// MPlayWindow: how far a player has collected the events to play, and the cycle it follows.
#pragma once

#include <cstdint>

#include "transport/ttime.h"

class MTrack;

// A value member of its player, guarded by the player's lock (a track joining during playback works
// on a copy). Times are seconds; the TTime fields are kept in the seconds domain.
struct MPlayWindow {
    TTime end;                // play time up to which events have been collected
    double start = 0.0;       // play time of the last locate
    bool wrapped = false;     // the last collection ended in a repetition after a wrap
    bool cycleOn = false;     // the cycle applies to this pass
    int32_t count = 0;        // wraps at the right locator since the locate
    TTime cycleLength;        // right minus left
    TTime left;               // cycle start
    TTime right;              // cycle end
    double offset = 0.0;      // added to every delivered play time
    double songStart = 0.0;   // song time of the start of the last collected stretch
    MTrack* trackFilter = nullptr; // not counted; when set, only this track's events are collected

    // Play time minus song time: what a delivered event's song time is moved by.
    double displacement() const { return count * cycleLength.getValue() + offset; }
};
