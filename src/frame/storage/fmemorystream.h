// FMemoryStream: a stream over a block of memory, either its own growing block or an external
// buffer that it neither owns nor grows.
#pragma once

#include <cstdint>

#include "frame/storage/fstream.h"

// Reference-counted like every stream; one thread at a time.
class FMemoryStream : public FStream {
    OX_CLASS(FMemoryStream, FStream)
public:
    FMemoryStream() = default;
    FMemoryStream(const void* buffer, int64_t size);
    FMemoryStream(const FMemoryStream& other);
    FMemoryStream& operator=(const FMemoryStream&) = delete;
    ~FMemoryStream() override;

    int32_t read(void* buffer, int32_t count) override;
    int32_t write(const void* buffer, int32_t count) override;
    int64_t seek(int64_t position, FSeekMode mode) override;
    int64_t getPosition() override { return position_; }
    void rewind() override { position_ = 0; }

    // The archive form: a 32-bit length, then the data bytes.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    // The attribute form: the binary attribute "Data", by reference to this stream's memory.
    bool store(FAttributes& attributes) override;
    // Takes over the memory of the attribute's stream, which is left empty.
    bool restore(FAttributes& attributes) override;

    int64_t getSize() const { return size_; }
    const char* getBuffer() const { return buffer_; }
    char* getBuffer() { return buffer_; }
    int64_t getCapacity() const { return capacity_; }
    // The owned block (what another owner takes over with detachMemory); null for external buffers.
    void* getHandle() const { return owns_ ? buffer_ : nullptr; }

    // Reserves room for at least n bytes in steps of 4096; 0 frees the memory.
    bool setCapacity(int64_t n);
    bool trimToSize();
    // Cuts the data at the position.
    void truncate();
    // Hands the owned block (allocated with std::malloc) to the caller; size and position stay.
    void* detachMemory();

private:
    char* buffer_ = nullptr;
    int64_t capacity_ = 0;
    bool owns_ = true;
    int64_t size_ = 0;
    int64_t position_ = 0;
};
