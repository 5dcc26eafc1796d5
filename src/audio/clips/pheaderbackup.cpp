// Keeping and restoring the bytes around an audio file's samples.
#include "audio/clips/pheaderbackup.h"

#include <algorithm>
#include <limits>

#include "audiofile/audiofile.h"
#include "frame/storage/ffilestream.h"

namespace {
// Pieces are read and written in steps an FStream call can take.
constexpr int64_t kStep = std::numeric_limits<int32_t>::max() / 2;

bool transfer(FFileStream& stream, int64_t position, uint8_t* bytes, int64_t count, bool writing)
{
    if (stream.seek(position, FSeekMode::kSet) != position)
        return false;
    for (int64_t done = 0; done < count; done += kStep) {
        const auto n = int32_t(std::min(kStep, count - done));
        if (!(writing ? stream.writeBytes(bytes + done, n) : stream.readBytes(bytes + done, n)))
            return false;
    }
    return true;
}
} // namespace

bool PHeaderBackup::take(AudioFile& file)
{
    pieces_.clear();
    path_ = FRef<FNPath>::retain(file.getPath());
    FFileStream stream(FFileStream::kRead);
    if (!path_ || !stream.open(path_.get()))
        return false;
    size_ = stream.getFileSize();
    const int64_t dataStart = std::clamp<int64_t>(file.getDataOffset(), 0, size_);
    const int64_t dataEnd =
        std::clamp<int64_t>(dataStart + file.getLength() * std::max(0, file.getFrameSize()), dataStart, size_);
    if (size_ < 0 || dataStart + (size_ - dataEnd) > kMaxBytes)
        return false;
    for (const auto& [from, to] : {std::pair<int64_t, int64_t>{0, dataStart}, {dataEnd, size_}}) {
        if (to <= from)
            continue;
        Piece piece{from, std::vector<uint8_t>(size_t(to - from))};
        if (!transfer(stream, from, piece.bytes.data(), to - from, false))
            return false;
        pieces_.push_back(std::move(piece));
    }
    return stream.close();
}

bool PHeaderBackup::restore()
{
    FFileStream stream(FFileStream::kRead | FFileStream::kWrite);
    if (!path_ || !stream.open(path_.get()))
        return false;
    bool ok = true;
    for (Piece& piece : pieces_)
        ok = transfer(stream, piece.position, piece.bytes.data(), int64_t(piece.bytes.size()), true) && ok;
    ok = stream.setLength(size_) && ok;
    stream.flush();
    return stream.close() && ok;
}
