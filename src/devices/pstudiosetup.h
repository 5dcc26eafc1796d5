// PStudioSetup: the studio's setup as the settings store keeps it between runs (section "Studio",
// key "DeviceList"): the state of each device by name.
#pragma once

#include <vector>

#include "devices/pdevicestates.h"
#include "frame/base/cmobject.h"

// Counted; made when the studio stores its setup and read back at start-up. Main thread.
class PStudioSetup : public FShared {
    OX_CLASS(PStudioSetup, FShared)
public:
    static constexpr const char* kSection = "Studio";
    static constexpr const char* kKey = "DeviceList";

    PStudioSetup() = default;

    [[nodiscard]] bool writeTo(FArchive& archive) override;
    [[nodiscard]] bool readFrom(FArchive& archive) override;

    std::vector<devicestates::Entry> entries;
};
