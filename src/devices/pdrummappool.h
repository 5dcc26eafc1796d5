// PDrumMapPool: a project's drum maps.
#pragma once

#include <cstdint>
#include <vector>

#include "devices/pdrummap.h"
#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

// Counted; a project's root owns its pool as an attribute. Main thread.
class PDrumMapPool : public FShared {
    OX_CLASS(PDrumMapPool, FShared)
public:
    // With a default map, the pool holds the built-in "GM Map"; else it is empty.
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
