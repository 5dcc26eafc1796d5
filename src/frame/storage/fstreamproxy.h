// FStreamProxy: a window stream over a part of another stream, keeping its own position, so that any
// number of windows can read one source stream.
#pragma once

#include <cstdint>

#include "frame/storage/fstream.h"

// Reference-counted; made by an archive for its caller and released through the archive. The source
// is not owned and must outlive the window. One thread, the one that uses the source.
class FStreamProxy : public FStream {
    OX_CLASS(FStreamProxy, FStream)
public:
    // A size of 0 or less: the window has no end.
    explicit FStreamProxy(FStream* source = nullptr, int64_t start = 0, int64_t size = 0);

    int32_t read(void* buffer, int32_t count) override;
    int32_t write(const void* buffer, int32_t count) override;
    // Clamped into the window; returns the position inside it.
    int64_t seek(int64_t offset, FSeekMode mode) override;
    int64_t getPosition() override;
    void rewind() override { position_ = start_; }
    void flush() override;

    FStream* getSource() const { return source_; }
    int64_t getStart() const { return start_; }
    int64_t getSize() const { return size_; }

private:
    // The count cut to what is left in the window.
    int32_t available(int32_t count) const;

    FStream* source_;
    int64_t start_;
    int64_t position_; // absolute in the source
    int64_t size_;
};
