// FSafeSave: writes a whole file so that a crash or a failed write never leaves it half written:
// a temporary file beside the target, every write, the flush and the close checked, then a rename.
#pragma once

#include <cstdint>
#include <functional>

class FStream;

// Stateless; any thread. The old file stays untouched until the new one is complete on disk.
class FSafeSave {
public:
    // Opens the stream the bytes go to (the temporary file exists, empty); tests hand in one that
    // fails on purpose. The stream is deleted by FSafeSave. Null: a plain file descriptor is used.
    using StreamMaker = std::function<FStream*(const char* temporaryPath)>;

    // True when the target now holds exactly these bytes; false leaves the old target as it was and
    // removes the temporary file.
    [[nodiscard]] static bool write(const char* target, const void* data, int64_t size,
                                    const StreamMaker& maker = {});
};
