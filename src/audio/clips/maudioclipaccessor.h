// MAudioClipAccessor: the accessor of a clip's own events (its loop and sync markers and its
// hitpoints). The clip counts as accessed while one is open; a write accessor that closes writes
// the clip's loop markers into its first file.
#pragma once

#include <cstdint>

#include "engine/mlistaccessor.h"

class CmObjectPredicate;
class MMarkerEvent;
class PAudioClip;

// Made by PAudioClip::createAccessor (or directly) for one access on the main thread and released
// by its maker; holds the root's lock like every list accessor, and writes the loop while it still
// holds it.
class MAudioClipAccessor : public MListAccessor {
    OX_CLASS(MAudioClipAccessor, MListAccessor)
public:
    // Over no clip (the factory).
    MAudioClipAccessor();
    // The filter is not owned; with one, the accessor stands on the first event it passes.
    MAudioClipAccessor(PAudioClip* clip, int32_t mode, CmObjectPredicate* filter);
    MAudioClipAccessor(const MAudioClipAccessor& other);
    ~MAudioClipAccessor() override;

    // The first marker of the kind in list order, or null.
    MMarkerEvent* findMarker(int32_t kind);
    // Removes the marker, gives it the position and inserts it again, so the list stays in start
    // order; true when it stands there.
    bool moveMarker(MMarkerEvent* marker, int64_t position);

private:
    PAudioClip* clip_ = nullptr; // not counted, as the node of every accessor
};
