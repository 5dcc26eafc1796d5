// The compression stream: round trips, forward-only seeking, rewinding, the ratio estimate, and damaged
// data reported as a failure.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/base/fref.h"
#include "frame/storage/fcompressionstream.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/pzlibcompressor.h"

namespace {

std::string pattern(size_t size, bool random)
{
    std::string data(size, 0);
    uint32_t state = 99;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        data[i] = random ? static_cast<char>(state >> 24) : "stream of sound "[i % 16];
    }
    return data;
}

std::string packed(const std::string& data)
{
    FRef<FMemoryStream> in = FRef<FMemoryStream>::adopt(new FMemoryStream(data.data(), static_cast<int64_t>(data.size())));
    FRef<FMemoryStream> out = FRef<FMemoryStream>::adopt(new FMemoryStream);
    EXPECT_TRUE(compressStream(in.get(), out.get(), nullptr, 0.5f));
    return std::string(out->getBuffer(), static_cast<size_t>(out->getSize()));
}

class FCompressionStreamTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PZlibCompressor::registerComponent()); }
};

} // namespace

TEST_F(FCompressionStreamTest, CompressAndDecompressReproduceTheInput)
{
    for (size_t size : {size_t(0), size_t(1), size_t(70000), size_t(200000)}) {
        const std::string data = pattern(size, size % 2 == 0);
        const std::string zipped = packed(data);
        FRef<FMemoryStream> in = FRef<FMemoryStream>::adopt(new FMemoryStream(zipped.data(), static_cast<int64_t>(zipped.size())));
        FRef<FMemoryStream> out = FRef<FMemoryStream>::adopt(new FMemoryStream);
        ASSERT_TRUE(decompressStream(in.get(), out.get(), nullptr)) << size;
        EXPECT_EQ(std::string(out->getBuffer() ? out->getBuffer() : "", static_cast<size_t>(out->getSize())), data);
    }
}

TEST_F(FCompressionStreamTest, DamagedDataIsAFailure)
{
    std::string zipped = packed(pattern(50000, false));
    zipped.resize(zipped.size() / 2);
    FRef<FMemoryStream> in = FRef<FMemoryStream>::adopt(new FMemoryStream(zipped.data(), static_cast<int64_t>(zipped.size())));
    FRef<FMemoryStream> out = FRef<FMemoryStream>::adopt(new FMemoryStream);
    EXPECT_FALSE(decompressStream(in.get(), out.get(), nullptr));

    FRef<FMemoryStream> empty = FRef<FMemoryStream>::adopt(new FMemoryStream);
    EXPECT_FALSE(decompressStream(empty.get(), out.get(), nullptr));
}

TEST_F(FCompressionStreamTest, SeeksForwardOnlyAndRewinds)
{
    const std::string data = pattern(100000, false);
    const std::string zipped = packed(data);
    FRef<FMemoryStream> inner = FRef<FMemoryStream>::adopt(new FMemoryStream(zipped.data(), static_cast<int64_t>(zipped.size())));
    FRef<FCompressionStream> stream = FRef<FCompressionStream>::adopt(new FCompressionStream(inner.get()));
    ASSERT_TRUE(stream->beginDecompression(100000));
    EXPECT_EQ(stream->seek(70000, FSeekMode::kSet), 70000);
    EXPECT_EQ(stream->seek(10, FSeekMode::kCurrent), 70010);
    EXPECT_EQ(stream->seek(5, FSeekMode::kSet), 70010);  // backwards: stays
    EXPECT_EQ(stream->seek(0, FSeekMode::kEnd), 70010);  // from the end: stays
    EXPECT_EQ(stream->seek(-3, FSeekMode::kCurrent), 70010); // negative: stays
    char bytes[16];
    ASSERT_EQ(stream->read(bytes, 16), 16);
    EXPECT_EQ(std::string(bytes, 16), data.substr(70010, 16));
    EXPECT_EQ(stream->seek(500000, FSeekMode::kSet), 100000); // stops at the end of the data

    stream->rewind();
    EXPECT_EQ(stream->getPosition(), 0);
    ASSERT_EQ(stream->read(bytes, 16), 16);
    EXPECT_EQ(std::string(bytes, 16), data.substr(0, 16));
}

TEST_F(FCompressionStreamTest, RatioEstimate)
{
    struct Case {
        std::string data;
        bool below;
    };
    const Case cases[] = {{std::string(8192, '\0'), true}, {pattern(30000, true), false}};
    for (const Case& c : cases) {
        FRef<FMemoryStream> in = FRef<FMemoryStream>::adopt(new FMemoryStream(c.data.data(), static_cast<int64_t>(c.data.size())));
        const float ratio = estimateCompressionRatio(in.get(), nullptr, 0.5f);
        EXPECT_EQ(ratio < 0.5f, c.below) << ratio;
        EXPECT_EQ(ratio > 1.0f, !c.below) << ratio;
    }
    FRef<FMemoryStream> empty = FRef<FMemoryStream>::adopt(new FMemoryStream);
    EXPECT_EQ(estimateCompressionRatio(empty.get(), nullptr, 0.5f), 1.0f);
}

TEST_F(FCompressionStreamTest, WithoutEngineNothingBegins)
{
    FRef<FMemoryStream> inner = FRef<FMemoryStream>::adopt(new FMemoryStream);
    FRef<FCompressionStream> unknown = FRef<FCompressionStream>::adopt(new FCompressionStream(inner.get(), FUID(1, 2, 3, 4)));
    EXPECT_EQ(unknown->getEngine(), nullptr);
    EXPECT_FALSE(unknown->beginCompression(0.5f));
    EXPECT_FALSE(unknown->beginDecompression(-1));
    FRef<FCompressionStream> known = FRef<FCompressionStream>::adopt(new FCompressionStream(inner.get(), PZlibCompressor::engineID()));
    EXPECT_NE(known->getEngine(), nullptr);
}

namespace {

// Takes at most `room` bytes in all, then refuses.
class FullStream : public FMemoryStream {
public:
    explicit FullStream(int32_t room) : room_(room) {}
    int32_t write(const void* buffer, int32_t count) override
    {
        const int32_t taken = count < room_ ? count : room_;
        room_ -= taken;
        return taken > 0 ? FMemoryStream::write(buffer, taken) : 0;
    }

private:
    int32_t room_;
};

} // namespace

TEST_F(FCompressionStreamTest, StreamFunctionsProbeOnlyTheStartAndReportShortWrites)
{
    const std::string big = pattern(1 << 20, false);
    FRef<FMemoryStream> in = FRef<FMemoryStream>::adopt(new FMemoryStream(big.data(), static_cast<int64_t>(big.size())));
    EXPECT_LT(estimateCompressionRatio(in.get(), nullptr, 0.5f), 1.0f);
    EXPECT_EQ(in->getPosition(), 8192); // one block, whatever the size

    // A full target stops the copy and is reported.
    const std::string noise = pattern(200000, true);
    FRef<FMemoryStream> source = FRef<FMemoryStream>::adopt(new FMemoryStream(noise.data(), static_cast<int64_t>(noise.size())));
    FRef<FullStream> full = FRef<FullStream>::adopt(new FullStream(1000));
    EXPECT_FALSE(compressStream(source.get(), full.get(), nullptr, 0.5f));

    // An empty source compresses to what the compressor writes at its end, and expands to nothing.
    FRef<FMemoryStream> empty = FRef<FMemoryStream>::adopt(new FMemoryStream);
    FRef<FMemoryStream> packedEmpty = FRef<FMemoryStream>::adopt(new FMemoryStream);
    EXPECT_TRUE(compressStream(empty.get(), packedEmpty.get(), nullptr, 0.5f));
    EXPECT_GT(packedEmpty->getSize(), 0);
    packedEmpty->rewind();
    FRef<FMemoryStream> expanded = FRef<FMemoryStream>::adopt(new FMemoryStream);
    EXPECT_TRUE(expandStream(packedEmpty.get(), expanded.get(), nullptr));
    EXPECT_EQ(expanded->getSize(), 0);
}
