// MSignatureTrackAccessor: the list accessor of a signature node that keeps the later signature
// changes on their bars when a signature is inserted or removed.
#pragma once

#include "engine/mlistaccessor.h"

class MSignatureTrackNode;
class MTimeSignatureEvent;

// Made by MSignatureTrackNode::createAccessor for one access, released by the caller on the same
// thread; holds the root's lock as a list accessor does.
class MSignatureTrackAccessor : public MListAccessor {
    OX_CLASS(MSignatureTrackAccessor, MListAccessor)
public:
    explicit MSignatureTrackAccessor(MSignatureTrackNode* node = nullptr, int32_t mode = kRead);

    // After inserting between two signatures, the following ones move by the change in length of
    // the whole bars between the new signature and the next.
    bool insert(MEvent* event) override;
    // Before removing, the following ones move so that they keep their bar numbers.
    bool remove(MEvent* event) override;

private:
    // Moves the event and every later one by the shift (saturated to the 32-bit range).
    void shiftFrom(MTimeSignatureEvent* first, int64_t shift);
};
