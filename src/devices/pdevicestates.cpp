// Writing and reading the entries of a project's "Devices" data, with every length bounded by the
// bytes that remain.
#include "devices/pdevicestates.h"

#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"

namespace devicestates {

namespace {

bool readBlock(FStream& stream, int32_t limit, std::vector<char>& out)
{
    int32_t size = 0;
    if (!stream.readInt32(&size) || size < 0 || size > limit || size > fBytesLeft(stream))
        return false;
    out.resize(size_t(size));
    return size == 0 || stream.readBytes(out.data(), size);
}

} // namespace

bool writeCount(FStream& stream, int32_t count) { return count >= 0 && count <= kMaxEntries && stream.writeInt32(count); }

bool writeEntry(FStream& stream, const Entry& entry)
{
    const int32_t nameSize = int32_t(entry.name.size()) + 1;
    if (nameSize > kMaxNameLength || entry.bytes.size() > size_t(kMaxStateBytes))
        return false;
    const int32_t stateSize = int32_t(entry.bytes.size());
    return stream.writeInt32(nameSize) && stream.write(entry.name.c_str(), nameSize) == nameSize &&
           stream.writeInt32(stateSize) && (stateSize == 0 || stream.write(entry.bytes.data(), stateSize) == stateSize);
}

bool readCount(FStream& stream, int32_t& count)
{
    // Each entry takes at least its two lengths.
    return stream.readInt32(&count) && count >= 0 && count <= kMaxEntries && count <= fBytesLeft(stream) / 8;
}

bool readEntry(FStream& stream, Entry& entry)
{
    std::vector<char> name;
    if (!readBlock(stream, kMaxNameLength, name) || !readBlock(stream, kMaxStateBytes, entry.bytes))
        return false;
    // The current layout ends the name with its terminator; the earlier one did not.
    if (!name.empty() && name.back() == '\0')
        name.pop_back();
    entry.name.assign(name.begin(), name.end());
    return entry.name.find('\0') == std::string::npos;
}

} // namespace devicestates
