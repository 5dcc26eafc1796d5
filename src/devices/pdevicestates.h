// The devices' states as one stream: the form of a project's "Devices" section and of the studio's
// stored setup (a count, then each device's name and the bytes of its own state).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class FStream;

namespace devicestates {

// One device's entry: its name and the bytes its writeState made.
struct Entry {
    std::string name;
    std::vector<char> bytes;
};

// Limits that keep damaged data from asking for more than a studio ever holds.
constexpr int32_t kMaxEntries = 4096;
constexpr int32_t kMaxNameLength = 1024;
constexpr int32_t kMaxStateBytes = 16 * 1024 * 1024;

[[nodiscard]] bool write(FStream& stream, const std::vector<Entry>& entries);
// False, and entries left empty, for damaged or cut-short data.
[[nodiscard]] bool read(FStream& stream, std::vector<Entry>& entries);

} // namespace devicestates
