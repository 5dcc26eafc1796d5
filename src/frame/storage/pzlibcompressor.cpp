// The zlib engine: deflate and inflate in the zlib format, with every zlib, sink and source failure
// reported to the caller.
#include "frame/storage/pzlibcompressor.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/finitializer.h"
#include "frame/storage/fstream.h"

OX_UNREGISTERED_CLASS(PZlibCompressor)

namespace {

// zlib's memory requests, with the product checked before it is allocated.
voidpf allocate(voidpf, uInt items, uInt size)
{
    if (size != 0 && items > std::numeric_limits<size_t>::max() / size)
        return Z_NULL;
    return std::calloc(items, size);
}

void deallocate(voidpf, voidpf address)
{
    std::free(address);
}

void zlibCompressorPrepare(z_stream& stream, void* owner)
{
    std::memset(&stream, 0, sizeof stream);
    stream.zalloc = allocate;
    stream.zfree = deallocate;
    stream.opaque = owner;
}

CmObject* makeEngine(void*)
{
    return new PZlibCompressor;
}

bool registerAtStart()
{
    return PZlibCompressor::registerComponent();
}
FInitializer zlibInitializer(registerAtStart, "PZlibCompressor");

} // namespace

FCompressor* PZlibCompressor::createCompressor()
{
    return new PZlibDeflater;
}

FDecompressor* PZlibCompressor::createDecompressor()
{
    return new PZlibInflater;
}

void PZlibCompressor::getID(FUID& id) const
{
    id = engineID();
}

const FUID& PZlibCompressor::engineID()
{
    static const FUID id(0x443752F1, 0x5680439C, 0xAC5CB48A, 0x13A8D6DE);
    return id;
}

bool PZlibCompressor::registerComponent()
{
    static bool registered = false;
    if (registered)
        return true;
    FComponentRegistry* registry = FComponentRegistry::get();
    if (!registry)
        return false;
    registered = registry->addComponent(kCategory, kName, 0x7FFFFFFF, makeEngine, &engineID());
    return registered;
}

PZlibDeflater::PZlibDeflater() : buffer_(kBufferSize)
{
    zlibCompressorPrepare(stream_, this);
}

PZlibDeflater::~PZlibDeflater()
{
    if (started_)
        deflateEnd(&stream_);
}

int32_t PZlibDeflater::levelForQuality(float quality)
{
    if (!(quality >= 0.0f && quality <= 1.0f)) // also refuses NaN
        return -1;
    return static_cast<int32_t>(quality * 9.0f);
}

bool PZlibDeflater::begin(FStream* sink, float quality)
{
    const int32_t level = levelForQuality(quality);
    if (!sink || level < 0 || started_)
        return false;
    sink_ = sink;
    stream_.next_out = buffer_.data();
    stream_.avail_out = kBufferSize;
    started_ = deflateInit(&stream_, level) == Z_OK;
    return started_;
}

bool PZlibDeflater::flushBuffer(uInt used)
{
    if (used > 0 && sink_->write(buffer_.data(), static_cast<int32_t>(used)) != static_cast<int32_t>(used))
        failed_ = true;
    stream_.next_out = buffer_.data();
    stream_.avail_out = kBufferSize;
    return !failed_;
}

bool PZlibDeflater::write(const void* bytes, int32_t count)
{
    if (!started_ || failed_ || count < 0 || (!bytes && count > 0))
        return false;
    stream_.next_in = static_cast<Bytef*>(const_cast<void*>(bytes));
    stream_.avail_in = static_cast<uInt>(count);
    while (stream_.avail_in > 0) {
        if (deflate(&stream_, Z_NO_FLUSH) != Z_OK) {
            failed_ = true;
            return false;
        }
        if (stream_.avail_out == 0 && !flushBuffer(kBufferSize))
            return false;
    }
    return true;
}

bool PZlibDeflater::finish()
{
    if (!started_)
        return false;
    int result = Z_OK;
    while (!failed_) {
        result = deflate(&stream_, Z_FINISH);
        if (result == Z_OK) {
            flushBuffer(kBufferSize - stream_.avail_out);
        } else if (result == Z_STREAM_END) {
            flushBuffer(kBufferSize - stream_.avail_out);
            break;
        } else {
            failed_ = true;
        }
    }
    deflateEnd(&stream_);
    started_ = false;
    return !failed_ && result == Z_STREAM_END;
}

PZlibInflater::PZlibInflater() : buffer_(kBufferSize)
{
    zlibCompressorPrepare(stream_, this);
}

PZlibInflater::~PZlibInflater()
{
    if (started_)
        inflateEnd(&stream_);
}

bool PZlibInflater::refill()
{
    const int32_t got = source_->read(buffer_.data(), kBufferSize);
    if (got <= 0)
        return false;
    stream_.next_in = buffer_.data();
    stream_.avail_in = static_cast<uInt>(got > kBufferSize ? kBufferSize : got);
    return true;
}

bool PZlibInflater::begin(FStream* source)
{
    if (!source || started_)
        return false;
    // A decompressor may be begun again after end (a rewound stream starts over).
    zlibCompressorPrepare(stream_, this);
    finished_ = false;
    failed_ = false;
    source_ = source;
    if (!refill())
        return false;
    started_ = inflateInit(&stream_) == Z_OK;
    return started_;
}

int32_t PZlibInflater::read(void* buffer, int32_t count)
{
    if (!started_ || failed_ || count < 0 || (!buffer && count > 0))
        return -1;
    if (finished_ || count == 0)
        return 0;
    stream_.next_out = static_cast<Bytef*>(buffer);
    stream_.avail_out = static_cast<uInt>(count);
    while (stream_.avail_out > 0) {
        if (stream_.avail_in == 0 && !refill()) {
            // The source ended before the compressed data did.
            failed_ = true;
            break;
        }
        const int result = inflate(&stream_, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            finished_ = true;
            break;
        }
        if (result != Z_OK && !(result == Z_BUF_ERROR && stream_.avail_in == 0)) {
            failed_ = true; // corrupt data, a preset dictionary we do not have, or no memory
            break;
        }
    }
    const int32_t delivered = count - static_cast<int32_t>(stream_.avail_out);
    // Bytes inflated before a failure are handed out; the next call reports the failure.
    if (failed_ && delivered == 0)
        return -1;
    return delivered;
}

bool PZlibInflater::end()
{
    if (!started_)
        return false;
    const bool ended = inflateEnd(&stream_) == Z_OK;
    started_ = false;
    return ended && finished_ && !failed_;
}
