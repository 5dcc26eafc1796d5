// Sample width and format conversion between 8-bit unsigned and signed, 16, 24 and 32-bit signed
// integers and 32-bit floats, as the audio converter's width step does it.
#pragma once

#include <cstdint>

namespace samplewidth {

// The sample kinds, from bits and a sample format code; kInvalid for a combination not served.
enum Kind { kInvalid, kU8, kS8, kS16, kS24, kS32, kF32 };

Kind kindOf(int32_t bits, int32_t sampleFormat);
// Bytes of one sample of the kind (24-bit samples are three bytes, least significant first).
int32_t bytesOf(Kind kind);

// Converts `samples` samples; false for a pair not served (16 and 24-bit samples must be signed;
// 8, 16 and 24 bits widen to float, not to 32-bit integers).
bool convert(const void* source, Kind from, void* destination, Kind to, int64_t samples);

} // namespace samplewidth
