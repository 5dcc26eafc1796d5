// FBufferedStream: a one-block cache in front of another stream, for reading or for writing, so that
// many small reads and writes (and the backward patches of sizes) become few large transfers.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/fref.h"
#include "frame/storage/fstream.h"

// Reference-counted; one thread at a time. It retains the stream it wraps. In write mode the block
// holds only bytes written through it, as one contiguous range, so a flush never writes bytes that
// were not written; the stream flushes when it is destroyed.
class FBufferedStream : public FStream {
    OX_CLASS(FBufferedStream, FStream)
public:
    FBufferedStream() = default;
    FBufferedStream(FStream* stream, int32_t blockSize, bool writeMode);
    // A copy has the same block size and mode but wraps no stream.
    FBufferedStream(const FBufferedStream& other);
    FBufferedStream& operator=(const FBufferedStream&) = delete;
    ~FBufferedStream() override;

    // Flushes and releases the previous stream; takes the new one's position and byte order.
    void setStream(FStream* stream);
    FStream* getStream() const { return stream_.get(); }

    int32_t read(void* buffer, int32_t count) override;
    int32_t write(const void* buffer, int32_t count) override;
    // Modes 0 (from the start), 1 (from the position) and 2 (from the end of the data).
    int64_t seek(int64_t position, FSeekMode mode) override;
    int64_t getPosition() override { return position_; }
    void rewind() override { seek(0, FSeekMode::kSet); }
    void flush() override;

    // True when the block could be allocated.
    bool isValid() const override { return valid_; }
    // True once a transfer to the wrapped stream came up short.
    bool hasError() const { return failed_; }
    int32_t getBlockSize() const { return blockSize_; }

private:
    void dropBlock();
    bool moveInner(int64_t position);

    FRef<FStream> stream_;
    std::vector<char> block_;
    int32_t blockSize_ = 0;
    int32_t used_ = 0;       // valid bytes of the block (in write mode: the end of the written range)
    int32_t dirtyStart_ = 0; // start of the written range not yet passed on
    int64_t blockIndex_ = 0;
    int64_t position_ = 0;
    bool writeMode_ = false;
    bool dirty_ = false;
    bool valid_ = false;
    bool failed_ = false;
};
