// Bounded reads of lengths taken from stored data.
#include "frame/storage/freadlimit.h"

#include <algorithm>

#include "frame/storage/fstream.h"

int64_t fBytesLeft(FStream& stream)
{
    const int64_t position = stream.getPosition();
    const int64_t end = stream.seek(0, FSeekMode::kEnd);
    if (stream.seek(position, FSeekMode::kSet) != position || position < 0 || end < position)
        return INT64_MAX; // a stream that cannot seek cannot tell; its reads still come up short
    return end - position;
}

bool fReadBounded(FStream& stream, uint64_t n, std::vector<uint8_t>& out)
{
    constexpr uint64_t kStep = 65536;
    out.clear();
    while (out.size() < n) {
        const uint64_t want = std::min<uint64_t>(n - out.size(), kStep);
        const size_t at = out.size();
        out.resize(at + want);
        const int32_t got = stream.read(out.data() + at, static_cast<int32_t>(want));
        out.resize(at + static_cast<size_t>(std::max(got, 0)));
        if (got != static_cast<int32_t>(want))
            return false;
    }
    return true;
}
