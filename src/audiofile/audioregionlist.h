// AudioRegionList: a list of named regions (three integers and a name each), made by class name.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

// Owned by whoever made it; one thread.
class AudioRegionList : public CmObject {
    OX_CLASS(AudioRegionList, CmObject)
public:
    struct Region {
        int32_t values[3] = {0, 0, 0};
        CmCString name;
    };

    AudioRegionList() = default;
    AudioRegionList(const AudioRegionList& other) = default;

    std::vector<Region>& getRegions() { return regions_; }

private:
    std::vector<Region> regions_;
};
