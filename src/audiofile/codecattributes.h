// CodecAttributes: the format record of a WAVE "fmt " chunk, kept on a file as "Codec Attributes".
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmobject.h"

// Shared by retaining; owned by the file attribute that holds it.
class CodecAttributes : public FShared {
    OX_CLASS(CodecAttributes, FShared)
public:
    static constexpr const char* kAttributeName = "Codec Attributes";

    CodecAttributes() = default;
    CodecAttributes(const CodecAttributes& other) = default;

    // The channel mask of an extensible record (bytes 2 to 5 of the extra bytes); false without one.
    bool getChannelMask(uint32_t& mask) const;
    // The first 16 bits of an extensible record's sub-format (its format tag); false without one.
    bool getSubFormat(uint16_t& tag) const;

    int32_t formatTag = 0;
    int32_t channels = 1;
    int32_t sampleRate = 44100;
    int32_t bitsPerSample = 16;
    int32_t blockAlign = 1;
    int32_t avgBytesPerSec = 88200;
    std::vector<uint8_t> extraData; // its size is the extra size
};
