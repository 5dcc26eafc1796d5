// FStream: the abstract byte stream under every stored format, with typed little-endian reads and
// writes (byte-reversed when swapBytes is set), line reading, copying and length-prefixed sections.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"
#include "frame/storage/ffiletype.h"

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
    // mode 0 from the start, 1 from the current position, 2 from the end; returns the new position.
    virtual int64_t seek(int64_t position, int32_t mode) = 0;
    virtual int64_t getPosition() = 0;
    virtual void rewind() = 0;

    virtual void flush();
    // Reads one text line into a buffer of `size` characters; returns its length.
    virtual int32_t readLine(char* buffer, int32_t size);
    virtual int32_t writeCString(const char* text, bool withTerminator);

    // Reads one text line (without its line end, zero-terminated, the length excluding the zero)
    // into the buffer; with trim, without leading and trailing blanks. A run of CR and LF ends the
    // line, so blank lines are passed over. False at the end of the stream. Needs a seekable stream.
    bool readTextLine(CmBuffer& buffer, bool trim);

    bool readBool(bool* value);
    bool readInt8(int8_t* value);
    bool readUInt8(uint8_t* value);
    bool readInt16(int16_t* value);
    bool readUInt16(uint16_t* value);
    bool readInt32(int32_t* value);
    bool readLong(int32_t* value);
    bool readUInt32(uint32_t* value);
    bool readULong(uint32_t* value);
    bool readInt64(int64_t* value);
    bool readUInt64(uint64_t* value);
    bool readFloat(float* value);
    bool readDouble(double* value);
    bool readBytes(void* buffer, int32_t count);

    bool writeBool(bool value);
    bool writeInt8(int8_t value);
    bool writeUInt8(uint8_t value);
    bool writeInt16(int16_t value);
    bool writeUInt16(uint16_t value);
    bool writeInt32(int32_t value);
    bool writeLong(int32_t value);
    bool writeUInt32(uint32_t value);
    bool writeULong(uint32_t value);
    bool writeInt64(int64_t value);
    bool writeUInt64(uint64_t value);
    bool writeFloat(float value);
    bool writeDouble(double value);
    bool writeBytes(const void* buffer, int32_t count);

    int32_t readElements(void* buffer, int32_t elementSize, int32_t count);
    int32_t writeElements(const void* buffer, int32_t elementSize, int32_t count);

    bool readInt16Array(int16_t* values, int32_t count);
    bool readInt32Array(int32_t* values, int32_t count);
    bool readLongArray(int32_t* values, int32_t count);
    bool readFloatArray(float* values, int32_t count);
    bool readDoubleArray(double* values, int32_t count);
    bool writeInt16Array(const int16_t* values, int32_t count);
    bool writeInt32Array(const int32_t* values, int32_t count);
    bool writeLongArray(const int32_t* values, int32_t count);
    bool writeFloatArray(const float* values, int32_t count);
    bool writeDoubleArray(const double* values, int32_t count);

    bool readArray(char* values, int32_t count) { return readBytes(values, count); }
    bool readArray(int16_t* values, int32_t count) { return readInt16Array(values, count); }
    bool readArray(int32_t* values, int32_t count) { return readInt32Array(values, count); }
    bool writeArray(const char* values, int32_t count) { return writeBytes(values, count); }
    bool writeArray(const int16_t* values, int32_t count) { return writeInt16Array(values, count); }
    bool writeArray(const int32_t* values, int32_t count) { return writeInt32Array(values, count); }

    // A string: 32-bit length (characters + 1, or 0 for null), then the bytes and the terminator.
    bool writeString(const char* text);
    // A new block owned by the caller (delete[]), or null on failure or for a null string.
    char* readNewString();
    static int32_t getStringSize(const char* text);

    // Move n bytes between streams; false when a read or write comes up short.
    bool copyFrom(FStream& source, int64_t count);
    bool copyTo(FStream& target, int64_t count);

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
    int32_t endWrite();
    int32_t beginRead();
    void skipToEnd();

private:
    FStream& stream_;
    int64_t position_ = -1;
    int64_t end_ = -1;
};
