// PHeaderBackup: the bytes of an audio file outside its sample data, kept before the file's header
// is rewritten in place, so that a rewrite that fails can put the file back as it was.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/fref.h"
#include "frame/storage/fnpath.h"

class AudioFile;

// A value on the stack of the one rewrite it guards; main thread.
class PHeaderBackup {
public:
    // The most bytes kept: a file with more around its samples is not rewritten at all.
    static constexpr int64_t kMaxBytes = 64 << 20;

    // Reads the bytes before and after the sample data; false when they cannot be read.
    bool take(AudioFile& file);
    // Writes them back where they were and gives the file its former size.
    bool restore();

private:
    struct Piece {
        int64_t position;
        std::vector<uint8_t> bytes;
    };
    std::vector<Piece> pieces_;
    FRef<FNPath> path_;
    int64_t size_ = 0;
};
