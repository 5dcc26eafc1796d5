// PAppVersion: the record in every project file that says which program and file format wrote it.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

// A plain value object; the project file's "Version" root.
class PAppVersion : public CmObject {
    OX_CLASS(PAppVersion, CmObject)
public:
    // The newest file format this program writes and reads.
    static constexpr int32_t kFormat = 101;
    static constexpr const char* kProductName = "Oxbeam ZQ";
    static constexpr const char* kVersionText = "Version 1.0";

    PAppVersion() = default;
    PAppVersion(const PAppVersion& other) = default;
    PAppVersion& operator=(const PAppVersion&) = delete;
    // This program's own record.
    static PAppVersion* makeCurrent();

    [[nodiscard]] bool readFrom(FArchive& archive) override;
    [[nodiscard]] bool writeTo(FArchive& archive) override;

    CmCString name;
    CmCString version;
    CmCString buildDate;
    int32_t format = 0;
};
