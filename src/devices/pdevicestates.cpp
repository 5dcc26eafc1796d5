// Writing and reading the devices' states as one stream, with bounds on every count read.
#include "devices/pdevicestates.h"

#include "frame/storage/fstream.h"

namespace devicestates {

namespace {

bool writeBlock(FStream& stream, const char* data, size_t size)
{
    return stream.writeInt32(int32_t(size)) && (size == 0 || stream.write(data, int32_t(size)) == int32_t(size));
}

bool readBlock(FStream& stream, int32_t limit, std::vector<char>& out)
{
    int32_t size = 0;
    if (!stream.readInt32(&size) || size < 0 || size > limit)
        return false;
    // Grown as it is read: a count near the limit in a short stream costs nothing.
    out.clear();
    char chunk[4096];
    for (int32_t left = size; left > 0;) {
        const int32_t part = left < int32_t(sizeof chunk) ? left : int32_t(sizeof chunk);
        if (!stream.readBytes(chunk, part))
            return false;
        out.insert(out.end(), chunk, chunk + part);
        left -= part;
    }
    return true;
}

} // namespace

bool write(FStream& stream, const std::vector<Entry>& entries)
{
    if (entries.size() > size_t(kMaxEntries) || !stream.writeInt32(int32_t(entries.size())))
        return false;
    for (const Entry& entry : entries) {
        if (entry.name.size() > size_t(kMaxNameLength) || entry.bytes.size() > size_t(kMaxStateBytes))
            return false;
        if (!writeBlock(stream, entry.name.data(), entry.name.size()) ||
            !writeBlock(stream, entry.bytes.data(), entry.bytes.size()))
            return false;
    }
    return true;
}

bool read(FStream& stream, std::vector<Entry>& entries)
{
    entries.clear();
    int32_t count = 0;
    if (!stream.readInt32(&count) || count < 0 || count > kMaxEntries)
        return false;
    std::vector<Entry> read;
    for (int32_t i = 0; i < count; ++i) {
        Entry entry;
        std::vector<char> name;
        if (!readBlock(stream, kMaxNameLength, name) || !readBlock(stream, kMaxStateBytes, entry.bytes))
            return false;
        entry.name.assign(name.begin(), name.end());
        read.push_back(std::move(entry));
    }
    entries = std::move(read);
    return true;
}

} // namespace devicestates
