// Storing an object's state in memory, giving it back, and carrying it inside another stream.
#include "frame/graphed/app/fstatebuffer.h"

#include "frame/base/cmobject.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fstream.h"

void FStateBuffer::store(CmObject* object)
{
    clear();
    if (!object)
        return;
    auto buffer = FRef<FMemoryStream>::adopt(new FMemoryStream());
    {
        FObjectArchive archive(buffer.get(), true);
        // What the object fails to write is its matter; the bytes it wrote are kept as they are.
        (void)object->writeTo(archive);
    }
    (void)buffer->trimToSize();
    buffer_ = std::move(buffer);
}

bool FStateBuffer::restore(CmObject* object)
{
    if (!buffer_ || buffer_->getSize() < 1) {
        if (!buffer_)
            buffer_ = FRef<FMemoryStream>::adopt(new FMemoryStream());
        return true;
    }
    if (!object)
        return true;
    buffer_->rewind();
    FObjectArchive archive(buffer_.get(), false);
    (void)object->readFrom(archive);
    return true;
}

bool FStateBuffer::writeTo(FStream& stream)
{
    if (!buffer_ || buffer_->getSize() == 0)
        return stream.writeUInt32(0);
    buffer_->rewind();
    const int64_t size = buffer_->getSize();
    return stream.writeUInt32(static_cast<uint32_t>(size)) && buffer_->copyTo(stream, size);
}

bool FStateBuffer::readFrom(FStream& stream)
{
    clear();
    int32_t length = 0;
    if (!stream.readInt32(&length) || length < 0 || length > kMaxLength)
        return false;
    if (length == 0)
        return true;
    auto buffer = FRef<FMemoryStream>::adopt(new FMemoryStream());
    // A stream that ends inside the state leaves nothing held: half an object's state is not one.
    if (!buffer->copyFrom(stream, length) || buffer->getSize() != length)
        return false;
    buffer_ = std::move(buffer);
    return true;
}

bool FStateBuffer::skip(FStream& stream)
{
    int32_t length = 0;
    if (!stream.readInt32(&length) || length < 0 || length > kMaxLength)
        return false;
    if (length != 0)
        stream.seek(length, FSeekMode::kCurrent);
    return true;
}
