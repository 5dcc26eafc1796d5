// FSafeSave: writes a whole file so that a crash or a failed write never leaves it half written:
// a temporary file beside the target, every write, the flush and the close checked, then a rename.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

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

    enum class Result {
        kSaved,          // the target holds the new bytes
        kFailed,         // nothing changed: the old target (if any) is whole, no new file is left
        kKeptAsNewFile,  // the bytes are complete on disk but could not replace the target: they stay
                         // in a new file beside it (keptAs), the old target is whole
    };
    // As write, but a complete file that cannot take the target's place is kept under a free name
    // ("<name>-01.<ext>", ...) instead of being deleted.
    [[nodiscard]] static Result replace(const char* target, const void* data, int64_t size,
                                        const StreamMaker& maker, std::string* keptAs);
    // The path with "-NN" (01, 02, ...) before its extension, continuing after a numeric suffix it
    // already has, that names no existing file; empty when none of 99 is free.
    static std::string freePathBeside(const std::string& path);
    // Removes the temporary files a save of the target left when its process died mid-write: only
    // regular files named exactly "<target>.tmp-<pid>-<n>" whose process no longer runs. Every
    // save does it first; readers of a file call it too. Answers how many went.
    static int32_t removeStaleTemporaries(const std::string& target);
};
