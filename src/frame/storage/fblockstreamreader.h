// FBlockStreamReader: a read-ahead reader in front of another stream that reads whole blocks, straight
// into the caller's memory when it can.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/fref.h"
#include "frame/storage/fstream.h"

// Reference-counted; one thread at a time. It retains the stream it reads; the wrapped stream stands
// where the buffered bytes end. Writing is not offered (answers 0).
class FBlockStreamReader : public FStream {
    OX_CLASS(FBlockStreamReader, FStream)
public:
    FBlockStreamReader() = default;
    FBlockStreamReader(FStream* stream, int32_t blockSize);
    // A copy has the same block size but reads no stream.
    FBlockStreamReader(const FBlockStreamReader& other);
    FBlockStreamReader& operator=(const FBlockStreamReader&) = delete;
    ~FBlockStreamReader() override;

    int32_t read(void* buffer, int32_t count) override;
    int32_t write(const void* buffer, int32_t count) override;
    // Modes 0 and 1; other modes answer -1.
    int64_t seek(int64_t position, FSeekMode mode) override;
    int64_t getPosition() override { return position_; }
    void rewind() override { seek(0, FSeekMode::kSet); }
    // Flushes the wrapped stream, drops the buffer and takes the wrapped stream's position again.
    void flush() override;

    bool isValid() const override { return stream_ && !buffer_.empty(); }

private:
    FRef<FStream> stream_;
    std::vector<char> buffer_;
    int64_t position_ = 0;
    int32_t offset_ = 0;    // of the next unread byte in the buffer
    int32_t remaining_ = 0; // unread bytes in the buffer
};
