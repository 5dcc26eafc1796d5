// FCompressionEngine: a component that makes compressors and decompressors of byte streams, and the
// two interfaces it hands out (FCompressor, FDecompressor).
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

class FStream;
class FUID;

// Writes compressed data into a sink stream. Made by an engine and deleted by its owner; one thread.
// Order of calls: begin, any number of write, finish.
class FCompressor {
public:
    FCompressor() = default;
    FCompressor(const FCompressor&) = delete;
    FCompressor& operator=(const FCompressor&) = delete;
    virtual ~FCompressor() = default;

    // Quality from 0 (fastest) to 1 (smallest). The sink is not owned and must outlive the compressor.
    virtual bool begin(FStream* sink, float quality) = 0;
    // False when the data could not be compressed or written to the sink.
    virtual bool write(const void* bytes, int32_t count) = 0;
    // Writes the rest; false when the sink did not take all of it.
    virtual bool finish() = 0;
};

// Reads compressed data from a source stream. Made by an engine and deleted by its owner; one thread.
// Order of calls: begin, any number of read, end.
class FDecompressor {
public:
    FDecompressor() = default;
    FDecompressor(const FDecompressor&) = delete;
    FDecompressor& operator=(const FDecompressor&) = delete;
    virtual ~FDecompressor() = default;

    // The source is not owned and must outlive the decompressor. False for an empty source.
    virtual bool begin(FStream* source) = 0;
    // The number of bytes placed in the buffer; 0 at the end of the data; -1 when the data are
    // corrupt or end too early.
    virtual int32_t read(void* buffer, int32_t count) = 0;
    // True when the data were whole and correct up to their end.
    virtual bool end() = 0;
};

// A compression engine, registered as a component of the category "Compression Engine". Reference-
// counted; made by the registry for whoever asks and released by it. The base makes nothing.
class FCompressionEngine : public FShared {
    OX_CLASS(FCompressionEngine, FShared)
public:
    static constexpr const char* kCategory = "Compression Engine";

    FCompressionEngine() = default;

    // New objects owned by the caller (delete), or null.
    virtual FCompressor* createCompressor();
    virtual FDecompressor* createDecompressor();
    // Fills the engine's component id.
    virtual void getID(FUID& id) const;
};
