// Typed reads and writes, line reading, copying and sections on top of a stream's byte primitives.
#include "frame/storage/fstream.h"

#include "collect/cmbuffer.h"
#include "frame/base/fclass.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

OX_REGISTER_CLASS(FStream, 0)

FStream::FStream(const FStream& other) : FShared(other), swapBytes(other.swapBytes), fileType_(other.fileType_) {}

FStream& FStream::operator=(const FStream& other)
{
    FShared::operator=(other);
    swapBytes = other.swapBytes;
    fileType_ = other.fileType_;
    return *this;
}

void FStream::flush() {}

namespace {

void reverse(void* data, int size)
{
    auto* bytes = static_cast<unsigned char*>(data);
    std::reverse(bytes, bytes + size);
}

// Reads exactly sizeof(T) bytes into `raw`, reversed when the stream swaps; false on a short read.
template <class T>
bool readRaw(FStream& stream, T& raw)
{
    if (stream.read(&raw, sizeof(T)) != static_cast<int32_t>(sizeof(T)))
        return false;
    if (stream.swapBytes && sizeof(T) > 1)
        reverse(&raw, sizeof(T));
    return true;
}

template <class T>
bool writeRaw(FStream& stream, T value)
{
    if (stream.swapBytes && sizeof(T) > 1)
        reverse(&value, sizeof(T));
    return stream.write(&value, sizeof(T)) == static_cast<int32_t>(sizeof(T));
}

// Readers that leave the caller's variable untouched on failure, or set it to zero.
template <class T>
bool readKeep(FStream& stream, T* value)
{
    T raw;
    if (!readRaw(stream, raw))
        return false;
    *value = raw;
    return true;
}

template <class T>
bool readOrZero(FStream& stream, T* value)
{
    T raw;
    if (!readRaw(stream, raw)) {
        *value = T(0);
        return false;
    }
    *value = raw;
    return true;
}

template <class T, class Reader>
bool readArrayOf(T* values, int32_t count, Reader read)
{
    for (int32_t i = 0; i < count; ++i)
        if (!read(values + i))
            return false;
    return true;
}

template <class T, class Writer>
bool writeArrayOf(const T* values, int32_t count, Writer write)
{
    for (int32_t i = 0; i < count; ++i)
        if (!write(values[i]))
            return false;
    return true;
}

} // namespace

bool FStream::readBool(bool* value)
{
    int16_t raw = 0;
    const bool ok = readRaw(*this, raw);
    *value = ok && raw != 0;
    return ok;
}

bool FStream::readInt8(int8_t* value) { return readKeep(*this, value); }
bool FStream::readUInt8(uint8_t* value) { return readKeep(*this, value); }

bool FStream::readInt16(int16_t* value)
{
    // A short read leaves what was read in the caller's variable (the bytes go straight there).
    const int32_t got = read(value, 2);
    if (got != 2)
        return false;
    if (swapBytes)
        reverse(value, 2);
    return true;
}

bool FStream::readUInt16(uint16_t* value) { return readOrZero(*this, value); }
bool FStream::readInt32(int32_t* value) { return readKeep(*this, value); }
bool FStream::readLong(int32_t* value) { return readOrZero(*this, value); }
bool FStream::readUInt32(uint32_t* value) { return readOrZero(*this, value); }
bool FStream::readULong(uint32_t* value) { return readOrZero(*this, value); }
bool FStream::readInt64(int64_t* value) { return readOrZero(*this, value); }
bool FStream::readUInt64(uint64_t* value) { return readOrZero(*this, value); }
bool FStream::readFloat(float* value) { return readOrZero(*this, value); }

bool FStream::readDouble(double* value)
{
    const int32_t got = read(value, 8);
    if (swapBytes)
        reverse(value, 8);
    return got == 8;
}

bool FStream::readBytes(void* buffer, int32_t count)
{
    if (count < 0)
        return false;
    return readElements(buffer, 1, count) == count;
}

bool FStream::writeBool(bool value) { return writeInt16(value ? 1 : 0); }
bool FStream::writeInt8(int8_t value) { return writeRaw(*this, value); }
bool FStream::writeUInt8(uint8_t value) { return writeRaw(*this, value); }
bool FStream::writeInt16(int16_t value) { return writeRaw(*this, value); }
bool FStream::writeUInt16(uint16_t value) { return writeRaw(*this, value); }
bool FStream::writeInt32(int32_t value) { return writeRaw(*this, value); }
bool FStream::writeLong(int32_t value) { return writeRaw(*this, value); }
bool FStream::writeUInt32(uint32_t value) { return writeRaw(*this, value); }
bool FStream::writeULong(uint32_t value) { return writeRaw(*this, value); }
bool FStream::writeInt64(int64_t value) { return writeRaw(*this, value); }
bool FStream::writeUInt64(uint64_t value) { return writeRaw(*this, value); }
bool FStream::writeFloat(float value) { return writeRaw(*this, value); }
bool FStream::writeDouble(double value) { return writeRaw(*this, value); }

bool FStream::writeBytes(const void* buffer, int32_t count)
{
    if (count < 0)
        return false;
    return writeElements(buffer, 1, count) == count;
}

int32_t FStream::readElements(void* buffer, int32_t elementSize, int32_t count)
{
    const int64_t bytes = static_cast<int64_t>(elementSize) * count;
    if (bytes <= 0 || bytes > INT32_MAX)
        return 0;
    return read(buffer, static_cast<int32_t>(bytes));
}

int32_t FStream::writeElements(const void* buffer, int32_t elementSize, int32_t count)
{
    const int64_t bytes = static_cast<int64_t>(elementSize) * count;
    if (bytes <= 0 || bytes > INT32_MAX)
        return 0;
    return write(buffer, static_cast<int32_t>(bytes));
}

bool FStream::readInt16Array(int16_t* v, int32_t n) { return readArrayOf(v, n, [this](int16_t* p) { return readInt16(p); }); }
bool FStream::readInt32Array(int32_t* v, int32_t n) { return readArrayOf(v, n, [this](int32_t* p) { return readInt32(p); }); }
bool FStream::readLongArray(int32_t* v, int32_t n) { return readArrayOf(v, n, [this](int32_t* p) { return readLong(p); }); }
bool FStream::readFloatArray(float* v, int32_t n) { return readArrayOf(v, n, [this](float* p) { return readFloat(p); }); }
bool FStream::readDoubleArray(double* v, int32_t n) { return readArrayOf(v, n, [this](double* p) { return readDouble(p); }); }
bool FStream::writeInt16Array(const int16_t* v, int32_t n) { return writeArrayOf(v, n, [this](int16_t x) { return writeInt16(x); }); }
bool FStream::writeInt32Array(const int32_t* v, int32_t n) { return writeArrayOf(v, n, [this](int32_t x) { return writeInt32(x); }); }
bool FStream::writeLongArray(const int32_t* v, int32_t n) { return writeArrayOf(v, n, [this](int32_t x) { return writeLong(x); }); }
bool FStream::writeFloatArray(const float* v, int32_t n) { return writeArrayOf(v, n, [this](float x) { return writeFloat(x); }); }
bool FStream::writeDoubleArray(const double* v, int32_t n) { return writeArrayOf(v, n, [this](double x) { return writeDouble(x); }); }

int32_t FStream::writeCString(const char* text, bool withTerminator)
{
    if (!text)
        return 0;
    const size_t length = std::strlen(text) + (withTerminator ? 1 : 0);
    if (length == 0 || length > INT32_MAX)
        return 0;
    return write(text, static_cast<int32_t>(length));
}

bool FStream::writeString(const char* text)
{
    if (!text)
        return writeInt32(0);
    const size_t length = std::strlen(text) + 1;
    if (length > INT32_MAX)
        return false; // cannot be stored in the 32-bit length word
    if (!writeInt32(static_cast<int32_t>(length)))
        return false;
    return writeBytes(text, static_cast<int32_t>(length));
}

char* FStream::readNewString()
{
    int32_t length = 0;
    if (!readInt32(&length) || length <= 0)
        return nullptr;
    // The length comes from the data: read in bounded steps so a bogus length cannot make us
    // allocate more than the stream actually delivers.
    std::string text;
    char chunk[4096];
    int32_t remaining = length;
    while (remaining > 0) {
        const int32_t want = std::min<int32_t>(remaining, sizeof(chunk));
        if (read(chunk, want) != want)
            return nullptr;
        text.append(chunk, static_cast<size_t>(want));
        remaining -= want;
    }
    if (text.back() != '\0')
        return nullptr; // a stored string always ends with its terminator
    char* result = new (std::nothrow) char[static_cast<size_t>(length)];
    if (result)
        std::memcpy(result, text.data(), static_cast<size_t>(length));
    return result;
}

int32_t FStream::getStringSize(const char* text)
{
    return text ? static_cast<int32_t>(std::strlen(text)) + 5 : 4;
}

int32_t FStream::readLine(char* buffer, int32_t size)
{
    if (!buffer || size <= 0)
        return 0;
    int32_t stored = 0;
    bool atEnd = false;
    while (stored < size) {
        char c = 0;
        if (read(&c, 1) != 1) {
            atEnd = true;
            break;
        }
        buffer[stored++] = c;
        if (c == '\n' || c == '\0')
            break;
    }
    if (stored == 0) {
        buffer[0] = '\0';
        return 0;
    }
    if (buffer[stored - 1] == '\n' && stored >= 2 && buffer[stored - 2] == '\r')
        buffer[stored - 2] = '\0';
    if (stored == size)
        buffer[size - 1] = '\0'; // an over-long line continues in the next call
    else if (atEnd)
        buffer[stored] = '\0'; // the last line of a stream keeps its last character
    else
        buffer[stored - 1] = '\0';
    return static_cast<int32_t>(strnlen(buffer, static_cast<size_t>(size)));
}

bool FStream::readTextLine(CmBuffer& buffer, bool trim)
{
    const int64_t start = getPosition();
    int64_t i = start;
    int64_t first = -1;
    int64_t last = -1;
    int64_t next = -1;
    int8_t c = 0;
    while (readInt8(&c)) {
        if (c == 13 || c == 10) {
            next = i + 1;
            while (readInt8(&c) && (c == 13 || c == 10))
                ++next;
            break;
        }
        if (!trim || (c != ' ' && c != '\t')) {
            if (first < 0)
                first = i;
            last = i;
        }
        ++i;
    }
    if (i == start && next < 0)
        return false; // the end of the stream
    // A line that holds nothing (also one that is only its line end) reads as an empty line.
    if (first < 0) {
        buffer.reserve(1);
        buffer.clear();
        buffer.appendByte(0);
        buffer.setLength(0);
    } else {
        const int64_t length = last - first + 1;
        if (length >= INT32_MAX)
            return false;
        buffer.reserve(static_cast<uint32_t>(length + 1));
        if (buffer.getSize() < length + 1)
            return false; // no memory for the line
        seek(first, FSeekMode::kSet);
        if (read(buffer.getData(), static_cast<int32_t>(length)) != length)
            return false;
        buffer.setLength(static_cast<uint32_t>(length));
        buffer.appendByte(0);
        buffer.setLength(static_cast<uint32_t>(length));
    }
    seek(next >= 0 ? next : i, FSeekMode::kSet);
    return true;
}

// Copying stops at the first short read or write: an unfilled block is never passed on.
static bool copyBytes(FStream& from, FStream& to, int64_t count)
{
    char block[8];
    while (count > 0) {
        const int32_t step = count >= 8 ? 8 : 1;
        if (from.read(block, step) != step)
            return false;
        if (to.write(block, step) != step)
            return false;
        count -= step;
    }
    return true;
}

bool FStream::copyFrom(FStream& source, int64_t count) { return copyBytes(source, *this, count); }
bool FStream::copyTo(FStream& target, int64_t count) { return copyBytes(*this, target, count); }

void FStreamSection::beginWrite()
{
    position_ = stream_.getPosition();
    if (!stream_.writeLong(0))
        position_ = -1; // no length word to patch: endWrite answers -1
}

int32_t FStreamSection::endWrite()
{
    if (position_ < 0)
        return -1;
    const int64_t end = stream_.getPosition();
    const auto length = static_cast<int32_t>(end - position_ - 4);
    stream_.seek(position_, FSeekMode::kSet);
    const bool patched = stream_.writeLong(length);
    stream_.seek(end, FSeekMode::kSet);
    return patched ? length : -1;
}

int32_t FStreamSection::beginRead()
{
    position_ = stream_.getPosition();
    int32_t length = 0;
    if (!stream_.readLong(&length) || length < 0) {
        end_ = -1; // nothing to skip to
        return -1;
    }
    end_ = position_ + length + 4;
    return length;
}

void FStreamSection::skipToEnd()
{
    if (end_ >= 0)
        stream_.seek(end_, FSeekMode::kSet);
}
