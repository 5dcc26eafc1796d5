// FStreamCounter: a stream that stores nothing and only counts, to measure what something would write.
#pragma once

#include <cstdint>

#include "frame/storage/fstream.h"

// Reference-counted; one thread at a time.
class FStreamCounter : public FStream {
    OX_CLASS(FStreamCounter, FStream)
public:
    FStreamCounter() = default;

    // Moves the position by n and answers n; nothing is kept.
    int32_t write(const void* buffer, int32_t count) override;
    int32_t read(void* buffer, int32_t count) override;
    // Mode 0 sets, 1 adds, 2 counts the offset back from the size; a result below 0 becomes 0.
    int64_t seek(int64_t position, FSeekMode mode) override;
    int64_t getPosition() override { return position_; }
    // Size and position back to 0.
    void rewind() override;

    // The highest position reached.
    int64_t getSize() const { return size_; }

private:
    int64_t size_ = 0;
    int64_t position_ = 0;
};
