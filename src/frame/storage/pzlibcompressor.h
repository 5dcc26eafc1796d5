// The zlib compression engine (PZlibCompressor) with its deflating compressor and inflating
// decompressor, writing and reading zlib streams (header, deflate data, checksum).
#pragma once

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "frame/base/fuid.h"
#include "frame/storage/fcompressionengine.h"

// Registered as "Zlib Compressor" by the start-up initialiser "PZlibCompressor"; made by the
// component registry. Any thread for its own objects.
class PZlibCompressor : public FCompressionEngine {
    OX_CLASS(PZlibCompressor, FCompressionEngine)
public:
    static constexpr const char* kName = "Zlib Compressor";

    FCompressor* createCompressor() override;
    FDecompressor* createDecompressor() override;
    void getID(FUID& id) const override;

    // {443752F1-5680-439C-AC5C-B48A13A8D6DE}
    static const FUID& engineID();
    // Adds the engine to the component registry; once only, later calls answer true at once.
    static bool registerComponent();
};

// Deflates into the sink through one 64 KB buffer; the sink receives whole blocks but the last.
// Owned by whoever asked the engine for it; used on one thread at a time.
class PZlibDeflater : public FCompressor {
public:
    static constexpr int32_t kBufferSize = 65536;

    PZlibDeflater();
    ~PZlibDeflater() override;

    bool begin(FStream* sink, float quality) override;
    bool write(const void* bytes, int32_t count) override;
    bool finish() override;

    // quality × 9 truncated toward zero (0.99 gives 8); -1 outside 0 to 1.
    static int32_t levelForQuality(float quality);

private:
    bool flushBuffer(uInt used);

    z_stream stream_;
    FStream* sink_ = nullptr;
    std::vector<Bytef> buffer_;
    bool started_ = false;
    bool failed_ = false;
};

// Inflates from the source through one 64 KB buffer. Owned by whoever asked the engine for it; used on
// one thread at a time.
class PZlibInflater : public FDecompressor {
public:
    static constexpr int32_t kBufferSize = 65536;

    PZlibInflater();
    ~PZlibInflater() override;

    bool begin(FStream* source) override;
    int32_t read(void* buffer, int32_t count) override;
    bool end() override;

private:
    bool refill();

    z_stream stream_;
    FStream* source_ = nullptr;
    std::vector<Bytef> buffer_;
    bool started_ = false;
    bool finished_ = false; // the stream's end was reached
    bool failed_ = false;
};
