// Reads a whole WAVE file of PCM or float samples into one float vector per channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vurovo {

// The samples of a WAVE file's bytes: 8, 16, 24 and 32-bit integers and 32-bit floats, plain or
// extensible format. False with the reason in `why` ("is not a WAVE file.") for anything else.
bool parseWave(const uint8_t* bytes, size_t size, std::vector<std::vector<float>>& channels, std::string& why);

// The same from a file; the error text names the file.
bool readWaveFile(const std::string& path, std::vector<std::vector<float>>& channels, std::string& error);

} // namespace vurovo
