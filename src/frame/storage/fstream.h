// FStream: the abstract byte stream under every stored format, with typed little-endian reads and
// writes (byte-reversed when swapBytes is set), line reading, copying and length-prefixed sections.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fseekmode.h"

class CmBuffer;

// Reference-counted; one thread uses a stream at a time. Positions and sizes are 64-bit in memory.
class FStream : public FShared {
    OX_ABSTRACT_CLASS(FStream, FShared)
public:
    FStream() = default;
    FStream(const FStream& other);
    FStream& operator=(const FStream& other);

    // The five primitives a subclass supplies.
    virtual int32_t read(void* buffer, int32_t count) = 0;
    virtual int32_t write(const void* buffer, int32_t count) = 0;
    // Returns the new position.
    virtual int64_t seek(int64_t position, FSeekMode mode) = 0;
    virtual int64_t getPosition() = 0;
    virtual void rewind() = 0;

    virtual void flush();
    // Reads one text line into a buffer of `size` characters; returns its length.
    virtual int32_t readLine(char* buffer, int32_t size);
    virtual int32_t writeCString(const char* text, bool withTerminator);

    // Reads one text line (without its line end, zero-terminated, the length excluding the zero)
    // into the buffer; with trim, without leading and trailing blanks. A run of CR and LF ends the
    // line, so blank lines are passed over. False at the end of the stream. Needs a seekable stream.
    [[nodiscard]] bool readTextLine(CmBuffer& buffer, bool trim);

    [[nodiscard]] bool readBool(bool* value);
    [[nodiscard]] bool readInt8(int8_t* value);
    [[nodiscard]] bool readUInt8(uint8_t* value);
    [[nodiscard]] bool readInt16(int16_t* value);
    [[nodiscard]] bool readUInt16(uint16_t* value);
    [[nodiscard]] bool readInt32(int32_t* value);
    [[nodiscard]] bool readLong(int32_t* value);
    [[nodiscard]] bool readUInt32(uint32_t* value);
    [[nodiscard]] bool readULong(uint32_t* value);
    [[nodiscard]] bool readInt64(int64_t* value);
    [[nodiscard]] bool readUInt64(uint64_t* value);
    [[nodiscard]] bool readFloat(float* value);
    [[nodiscard]] bool readDouble(double* value);
    [[nodiscard]] bool readBytes(void* buffer, int32_t count);

    [[nodiscard]] bool writeBool(bool value);
    [[nodiscard]] bool writeInt8(int8_t value);
    [[nodiscard]] bool writeUInt8(uint8_t value);
    [[nodiscard]] bool writeInt16(int16_t value);
    [[nodiscard]] bool writeUInt16(uint16_t value);
    [[nodiscard]] bool writeInt32(int32_t value);
    [[nodiscard]] bool writeLong(int32_t value);
    [[nodiscard]] bool writeUInt32(uint32_t value);
    [[nodiscard]] bool writeULong(uint32_t value);
    [[nodiscard]] bool writeInt64(int64_t value);
    [[nodiscard]] bool writeUInt64(uint64_t value);
    [[nodiscard]] bool writeFloat(float value);
    [[nodiscard]] bool writeDouble(double value);
    [[nodiscard]] bool writeBytes(const void* buffer, int32_t count);

    int32_t readElements(void* buffer, int32_t elementSize, int32_t count);
    int32_t writeElements(const void* buffer, int32_t elementSize, int32_t count);

    [[nodiscard]] bool readInt16Array(int16_t* values, int32_t count);
    [[nodiscard]] bool readInt32Array(int32_t* values, int32_t count);
    [[nodiscard]] bool readLongArray(int32_t* values, int32_t count);
    [[nodiscard]] bool readFloatArray(float* values, int32_t count);
    [[nodiscard]] bool readDoubleArray(double* values, int32_t count);
    [[nodiscard]] bool writeInt16Array(const int16_t* values, int32_t count);
    [[nodiscard]] bool writeInt32Array(const int32_t* values, int32_t count);
    [[nodiscard]] bool writeLongArray(const int32_t* values, int32_t count);
    [[nodiscard]] bool writeFloatArray(const float* values, int32_t count);
    [[nodiscard]] bool writeDoubleArray(const double* values, int32_t count);

    [[nodiscard]] bool readArray(char* values, int32_t count) { return readBytes(values, count); }
    [[nodiscard]] bool readArray(int16_t* values, int32_t count) { return readInt16Array(values, count); }
    [[nodiscard]] bool readArray(int32_t* values, int32_t count) { return readInt32Array(values, count); }
    [[nodiscard]] bool writeArray(const char* values, int32_t count) { return writeBytes(values, count); }
    [[nodiscard]] bool writeArray(const int16_t* values, int32_t count) { return writeInt16Array(values, count); }
    [[nodiscard]] bool writeArray(const int32_t* values, int32_t count) { return writeInt32Array(values, count); }

    // A string: 32-bit length (characters + 1, or 0 for null), then the bytes and the terminator.
    [[nodiscard]] bool writeString(const char* text);
    // A new block owned by the caller (delete[]), or null on failure or for a null string.
    [[nodiscard]] char* readNewString();
    static int32_t getStringSize(const char* text);

    // Move n bytes between streams; false when a read or write comes up short.
    [[nodiscard]] bool copyFrom(FStream& source, int64_t count);
    [[nodiscard]] bool copyTo(FStream& target, int64_t count);

    const FFileType& getFileType() const { return fileType_; }
    void setFileType(const FFileType& type) { fileType_ = type; }

    int16_t swapBytes = 0; // non-zero: multi-byte values are big-endian on the stream

private:
    FFileType fileType_;
};

// A 32-bit length word written before a section and patched when the section ends.
class FStreamSection {
public:
    explicit FStreamSection(FStream& stream) : stream_(stream) {}
    void beginWrite();
    // The section's length, patched into its length word; -1 when the word could not be written.
    [[nodiscard]] int32_t endWrite();
    // The section's length; -1 when no length word could be read (skipToEnd then stays put).
    [[nodiscard]] int32_t beginRead();
    void skipToEnd();

private:
    FStream& stream_;
    int64_t position_ = -1;
    int64_t end_ = -1;
};
