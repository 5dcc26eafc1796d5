// Form and chunk headers on a stream, with their sizes patched by seeking back.
#include "frame/storage/fchunkstream.h"

#include "frame/storage/fstream.h"

bool FChunkStream::patchSize(int64_t at, int64_t size, int64_t back)
{
    if (size < 0 || size > INT32_MAX)
        return false; // the field is 32 bits wide: a larger size is an error, never a wrap
    if (stream_->seek(at, FSeekMode::kSet) != at)
        return false;
    const bool written = stream_->writeLong(static_cast<int32_t>(size));
    return stream_->seek(back, FSeekMode::kSet) == back && written;
}

bool FChunkStream::beginForm(uint32_t formType, int32_t size)
{
    if (!stream_)
        return false;
    stream_->rewind();
    return stream_->writeULong(kRiff) && stream_->writeLong(size) && stream_->writeULong(formType);
}

bool FChunkStream::endForm()
{
    if (!stream_)
        return false;
    const int64_t end = stream_->getPosition();
    return end >= 12 && patchSize(4, end - 12, 8);
}

bool FChunkStream::beginChunk(uint32_t id, int32_t size)
{
    if (!stream_)
        return false;
    chunkStart_ = stream_->getPosition();
    return chunkStart_ >= 0 && stream_->writeULong(id) && stream_->writeLong(size);
}

bool FChunkStream::endChunk()
{
    if (!stream_ || chunkStart_ < 0)
        return false;
    const int64_t end = stream_->getPosition();
    return patchSize(chunkStart_ + 4, end - chunkStart_ - 8, end);
}

bool FChunkStream::beginListChunk(uint32_t id, uint32_t listType, int32_t size)
{
    if (!stream_)
        return false;
    listStart_ = stream_->getPosition();
    return listStart_ >= 0 && stream_->writeULong(id) && stream_->writeLong(size) && stream_->writeULong(listType);
}

bool FChunkStream::endListChunk()
{
    if (!stream_ || listStart_ < 0)
        return false;
    const int64_t end = stream_->getPosition();
    return patchSize(listStart_ + 4, end - listStart_ - 12, end);
}

bool FChunkStream::readFormHeader(uint32_t* formType, int32_t* size)
{
    *formType = 0;
    *size = 0;
    if (!stream_)
        return false;
    stream_->rewind();
    uint32_t id = 0;
    if (!stream_->readULong(&id) || id != kRiff)
        return false;
    return stream_->readLong(size) && stream_->readULong(formType);
}

bool FChunkStream::readChunkHeader(uint32_t* id, int32_t* size)
{
    *id = 0;
    *size = 0;
    return stream_ && stream_->readULong(id) && stream_->readLong(size);
}

bool FChunkStream::readListHeader(uint32_t* id, uint32_t* listType, int32_t* size)
{
    *id = 0;
    *listType = 0;
    *size = 0;
    return stream_ && stream_->readULong(id) && stream_->readLong(size) && stream_->readULong(listType);
}

int64_t FChunkStream::seek(int64_t offset, FSeekMode mode) { return stream_ ? stream_->seek(offset, mode) : -1; }
