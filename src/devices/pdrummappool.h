// PDrumMapPool: a project's drum maps. A drum map names the 128 pitches of a drum part and says
// which note each plays.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

// Counted; owned by the pool that lists it. Main thread.
class PDrumMap : public FShared {
    OX_CLASS(PDrumMap, FShared)
public:
    static constexpr int32_t kPitchCount = 128;
    struct Entry {
        CmCString name;
        int32_t outputNote; // the note a hit of this pitch sends
    };

    // Every pitch plays itself and has no name.
    PDrumMap();
    PDrumMap(const PDrumMap& other);
    PDrumMap& operator=(const PDrumMap&) = delete;

    [[nodiscard]] bool readFrom(FArchive& archive) override;
    [[nodiscard]] bool writeTo(FArchive& archive) override;

    CmCString name;
    Entry entries[kPitchCount];
};

// Counted; a project's root owns its pool as an attribute. Main thread.
class PDrumMapPool : public FShared {
    OX_CLASS(PDrumMapPool, FShared)
public:
    // With a default map, the pool holds one new map named "Default"; else it is empty.
    explicit PDrumMapPool(bool withDefaultMap = false);
    PDrumMapPool(const PDrumMapPool& other);
    PDrumMapPool& operator=(const PDrumMapPool&) = delete;

    int32_t countMaps() const { return int32_t(maps_.size()); }
    PDrumMap* getMap(int32_t index) const;
    // Takes the caller's reference.
    void addMap(PDrumMap* map);

    [[nodiscard]] bool readFrom(FArchive& archive) override;
    [[nodiscard]] bool writeTo(FArchive& archive) override;

private:
    std::vector<FRef<PDrumMap>> maps_;
};
