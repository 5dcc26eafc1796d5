// PTrackList: the project window's model of its track rows, one per track of the engine root.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/mrootpart.h"

class MRoot;
class MTrackEvent;

// The root part MRoot::kTrackListPart: the engine root holds one reference. Main thread. It holds its
// root without a reference: the root detaches it before it dies.
class PTrackList : public MRootPart {
    OX_CLASS(PTrackList, MRootPart)
public:
    PTrackList() = default;
    explicit PTrackList(MRoot* root) : root_(root) {}
    PTrackList(const PTrackList& other) : MRootPart(other) {}

    // Attaches the model to a root; null detaches it.
    void setTrackList(MRoot* root) { root_ = root; }
    void attachRoot(MRoot* root) override { setTrackList(root); }
    MRoot* getRoot() const { return root_; }
    // The root's track-list model, or null.
    static PTrackList* of(const MRoot* root);
    // The rows: every track of the root, the tracks inside folders included.
    int32_t countEntries() const;
    MTrackEvent* getTrackAt(int32_t index) const;

    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

private:
    std::vector<MTrackEvent*> tracks() const;

    MRoot* root_ = nullptr;
};
