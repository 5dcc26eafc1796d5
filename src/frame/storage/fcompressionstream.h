// FCompressionStream: a stream in front of another one that compresses what is written to it and
// decompresses what is read from it, and the stream functions built on it.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/storage/fstream.h"

class FCompressionEngine;
class FCompressor;
class FDecompressor;
class FUID;

// Used in one direction only: beginCompression then writes, or beginDecompression then reads, seeks
// and rewinds. The compressed data are complete in the inner stream once this stream is destroyed.
// Reference-counted; created and released by its user, on the thread that uses the inner stream.
// The inner stream is not owned (its creator keeps and closes it); the engine is retained.
class FCompressionStream : public FStream {
    OX_CLASS(FCompressionStream, FStream)
public:
    // Neither inner stream nor engine: begins nothing.
    FCompressionStream() = default;
    // With a null engine the default one (the first of the category "Compression Engine").
    explicit FCompressionStream(FStream* inner, FCompressionEngine* engine = nullptr);
    // The engine registered under the class id.
    FCompressionStream(FStream* inner, const FUID& engineId);
    FCompressionStream(const FCompressionStream& other);
    FCompressionStream& operator=(const FCompressionStream&) = delete;
    ~FCompressionStream() override;

    // Level from 0 (fastest) to 1 (smallest).
    bool beginCompression(float level);
    // The size is only reported (-1 when not known).
    bool beginDecompression(int32_t uncompressedSize);
    // Finishes the compressed data now (the destructor does it otherwise); false when the inner
    // stream did not take all of it.
    bool endCompression();

    // The decompressed bytes; 0 at the end of the data, -1 when they are damaged.
    int32_t read(void* buffer, int32_t count) override;
    int32_t write(const void* buffer, int32_t count) override;
    // Forward only, by reading; any other request leaves the stream where it is.
    int64_t seek(int64_t position, FSeekMode mode) override;
    int64_t getPosition() override { return position_; }
    void rewind() override;

    FStream* getInnerStream() const { return inner_; }
    FCompressionEngine* getEngine() const { return engine_.get(); }
    int32_t getUncompressedSize() const { return uncompressedSize_; }
    // True once a read met damaged or cut-off compressed data.
    bool hasDataError() const { return dataError_; }

private:
    void adoptEngine(CmObject* instance);

    FStream* inner_ = nullptr;
    FRef<FCompressionEngine> engine_;
    FCompressor* compressor_ = nullptr;
    FDecompressor* decompressor_ = nullptr;
    int32_t uncompressedSize_ = -1;
    int64_t position_ = 0;
    bool dataError_ = false;
};

// The compressed size per input byte of the first 8 KB of the input, 1.0 when it cannot be measured.
float estimateCompressionRatio(FStream* input, FCompressionEngine* engine, float level);
// The rest of the input compressed into the output; false when anything failed.
bool compressStream(FStream* input, FStream* output, FCompressionEngine* engine, float level);
// The input decompressed into the output; false when the data are damaged or a write failed.
bool decompressStream(FStream* input, FStream* output, FCompressionEngine* engine);
// The inverse of compressStream, under the name the resource code uses.
inline bool expandStream(FStream* input, FStream* output, FCompressionEngine* engine)
{
    return decompressStream(input, output, engine);
}
