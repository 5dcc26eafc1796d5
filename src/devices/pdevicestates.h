// The layout of a project's "Devices" data: a count, then per device its name and a block of its
// own state. Names carry their terminator; the earlier layout wrote them without one, and a reader
// tells the two apart by the name's last byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class FStream;

namespace devicestates {

// A block of a device's state, as its writeTo made it.
struct Entry {
    std::string name;
    std::vector<char> bytes;
};

// Limits that keep damaged data from asking for more than a studio ever holds.
constexpr int32_t kMaxEntries = 4096;
constexpr int32_t kMaxNameLength = 1024;
constexpr int32_t kMaxStateBytes = 16 * 1024 * 1024;

[[nodiscard]] bool writeCount(FStream& stream, int32_t count);
[[nodiscard]] bool writeEntry(FStream& stream, const Entry& entry);
// Each count and length is checked against the bytes left before anything is allocated. False for
// damaged or cut-short data.
[[nodiscard]] bool readCount(FStream& stream, int32_t& count);
[[nodiscard]] bool readEntry(FStream& stream, Entry& entry);

} // namespace devicestates
