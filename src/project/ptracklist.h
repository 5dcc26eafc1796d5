// PTrackList: the project window's model of its track rows, one per track of the engine root.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmobject.h"

class MRoot;
class MTrackEvent;

// Reference-counted; the engine root holds one reference. Main thread. It holds its root without
// a reference: the root detaches it before it dies.
class PTrackList : public FShared {
    OX_CLASS(PTrackList, FShared)
public:
    PTrackList() = default;
    explicit PTrackList(MRoot* root) : root_(root) {}
    PTrackList(const PTrackList& other) : FShared(other) {}

    // Attaches the model to a root; null detaches it.
    void setTrackList(MRoot* root) { root_ = root; }
    MRoot* getRoot() const { return root_; }
    // The rows: every track of the root, the tracks inside folders included.
    int32_t countEntries() const;
    MTrackEvent* getTrackAt(int32_t index) const;

    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

private:
    std::vector<MTrackEvent*> tracks() const;

    MRoot* root_ = nullptr;
};
