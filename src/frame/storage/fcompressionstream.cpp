// The compression stream over a compression engine's compressor or decompressor, and the ratio
// estimate, compress and decompress functions on whole streams.
#include "frame/storage/fcompressionstream.h"

#include <vector>

#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/fref.h"
#include "frame/storage/fcompressionengine.h"
#include "frame/storage/fstreamcounter.h"

OX_REGISTER_CLASS(FCompressionStream, 1)

namespace {

constexpr int32_t kChunkSize = 65536;
constexpr int32_t kEstimateSize = 8192;

// Copies everything the source delivers up to its end; false on a read error (negative) or a short write.
bool copyToEnd(FStream& source, FStream& target)
{
    std::vector<char> buffer(kChunkSize);
    int32_t got = 0;
    int32_t put = 0;
    do {
        got = source.read(buffer.data(), kChunkSize);
        put = got > 0 ? target.write(buffer.data(), got) : got;
    } while (got == put && got > 0);
    return got == put && got == 0;
}

} // namespace

FCompressionStream::FCompressionStream(FStream* inner, FCompressionEngine* engine) : inner_(inner)
{
    if (engine)
        engine_ = FRef<FCompressionEngine>::retain(engine);
    else if (FComponentRegistry* registry = FComponentRegistry::get())
        adoptEngine(registry->createInstanceAt(nullptr, FCompressionEngine::kCategory, 0));
}

FCompressionStream::FCompressionStream(FStream* inner, const FUID& engineId) : inner_(inner)
{
    if (FComponentRegistry* registry = FComponentRegistry::get())
        adoptEngine(registry->createInstanceByID(nullptr, engineId));
}

FCompressionStream::FCompressionStream(const FCompressionStream& other)
    : FStream(other), inner_(other.inner_), engine_(other.engine_)
{
    // A copy shares the engine and the inner stream but has begun nothing.
}

FCompressionStream::~FCompressionStream()
{
    endCompression();
    if (decompressor_) {
        decompressor_->end();
        delete decompressor_;
    }
}

bool FCompressionStream::endCompression()
{
    if (!compressor_)
        return false;
    const bool finished = compressor_->finish();
    delete compressor_;
    compressor_ = nullptr;
    return finished;
}

void FCompressionStream::adoptEngine(CmObject* instance)
{
    if (instance && instance->isKindOf<FCompressionEngine>())
        engine_ = FRef<FCompressionEngine>::adopt(static_cast<FCompressionEngine*>(instance));
    else if (instance)
        instance->release();
}

bool FCompressionStream::beginCompression(float level)
{
    if (!engine_ || !inner_ || compressor_ || decompressor_)
        return false;
    compressor_ = engine_->createCompressor();
    if (!compressor_)
        return false;
    if (!compressor_->begin(inner_, level)) {
        delete compressor_;
        compressor_ = nullptr;
        return false;
    }
    swapBytes = inner_->swapBytes;
    return true;
}

bool FCompressionStream::beginDecompression(int32_t uncompressedSize)
{
    if (!engine_ || !inner_ || compressor_ || decompressor_)
        return false;
    uncompressedSize_ = uncompressedSize;
    decompressor_ = engine_->createDecompressor();
    if (!decompressor_)
        return false;
    if (!decompressor_->begin(inner_)) {
        delete decompressor_;
        decompressor_ = nullptr;
        return false;
    }
    swapBytes = inner_->swapBytes;
    return true;
}

int32_t FCompressionStream::read(void* buffer, int32_t count)
{
    if (!decompressor_)
        return -1;
    const int32_t got = decompressor_->read(buffer, count);
    if (got < 0) {
        dataError_ = true;
        return -1;
    }
    position_ += got;
    return got;
}

int32_t FCompressionStream::write(const void* buffer, int32_t count)
{
    if (!compressor_ || count < 0 || !compressor_->write(buffer, count))
        return 0;
    position_ += count;
    return count;
}

int64_t FCompressionStream::seek(int64_t position, FSeekMode mode)
{
    int64_t target = -1;
    if (mode == FSeekMode::kCurrent && position > 0)
        target = position_ + position;
    else if (mode == FSeekMode::kSet && position >= position_)
        target = position;
    if (target < 0 || !decompressor_)
        return position_;
    char skipped[4096];
    while (position_ < target) {
        const int64_t left = target - position_;
        const int32_t step = left < static_cast<int64_t>(sizeof skipped) ? static_cast<int32_t>(left) : sizeof skipped;
        if (read(skipped, step) <= 0)
            break;
    }
    return position_;
}

void FCompressionStream::rewind()
{
    if (decompressor_) {
        decompressor_->end();
        inner_->rewind();
        dataError_ = false;
        if (!decompressor_->begin(inner_)) {
            delete decompressor_;
            decompressor_ = nullptr;
        }
    }
    position_ = 0;
}

float estimateCompressionRatio(FStream* input, FCompressionEngine* engine, float level)
{
    if (!input)
        return 1.0f;
    FRef<FStreamCounter> counter = FRef<FStreamCounter>::adopt(new FStreamCounter);
    auto* compression = new FCompressionStream(counter.get(), engine);
    int64_t total = 0;
    int32_t got = 0;
    int32_t put = 0;
    if (compression->beginCompression(level)) {
        std::vector<char> buffer(kEstimateSize);
        do {
            got = input->read(buffer.data(), kEstimateSize);
            put = got > 0 ? compression->write(buffer.data(), got) : got;
            if (got > 0)
                total += got;
        } while (total < kEstimateSize && got == put && got > 0);
    }
    compression->release(); // the compressor finishes into the counter
    if (got != put || total <= 0)
        return 1.0f;
    return static_cast<float>(counter->getSize()) / static_cast<float>(total);
}

bool compressStream(FStream* input, FStream* output, FCompressionEngine* engine, float level)
{
    if (!input || !output)
        return false;
    auto* compression = new FCompressionStream(output, engine);
    if (!compression->beginCompression(level)) {
        compression->release();
        return false;
    }
    const bool copied = copyToEnd(*input, *compression);
    const bool finished = compression->endCompression();
    compression->release();
    return finished && copied;
}

bool decompressStream(FStream* input, FStream* output, FCompressionEngine* engine)
{
    if (!input || !output)
        return false;
    auto* compression = new FCompressionStream(input, engine);
    if (!compression->beginDecompression(-1)) {
        compression->release();
        return false;
    }
    // Damaged data end with a read error, not with the clean end of the stream.
    const bool copied = copyToEnd(*compression, *output);
    compression->release();
    return copied;
}
