// FStateBuffer: the saved state of one object held as bytes in memory, so that it can be given back
// to the object later or carried inside another stream without being understood.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/storage/fmemorystream.h"

class CmObject;
class FStream;

// A plain value holder owned by whoever keeps an object's state; one thread at a time.
// In a stream it is a 32-bit length (0: no state) followed by that many bytes: the object written
// through the binary object archive.
class FStateBuffer {
public:
    // The largest state a reader accepts.
    static constexpr int32_t kMaxLength = 1000000;

    FStateBuffer() = default;
    ~FStateBuffer() = default;
    FStateBuffer(const FStateBuffer&) = delete;
    FStateBuffer& operator=(const FStateBuffer&) = delete;

    void clear() { buffer_.reset(); }
    // Replaces the held state by the object's; a null object leaves none held.
    void store(CmObject* object);
    // Gives the held state to the object. Answers true also when the object cannot read it: that
    // is the object's matter.
    bool restore(CmObject* object);

    [[nodiscard]] bool writeTo(FStream& stream);
    // False for a length outside 0..kMaxLength or when the stream ends before the state does; no
    // state is held then.
    [[nodiscard]] bool readFrom(FStream& stream);
    // Moves the stream past a stored state without reading it.
    [[nodiscard]] bool skip(FStream& stream);

    // The held bytes, or null when none are held.
    FMemoryStream* getBuffer() const { return buffer_.get(); }

private:
    FRef<FMemoryStream> buffer_;
};
