// Playback through the feeder: every sample code the segment record names, ranges that start inside
// segments, gaps, short and missing files, and stereo pairs.
#include "enginefixture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

using vurovotest::EngineFixture;
using vurovotest::FeedEntry;

namespace {

using Feeding = EngineFixture;

// Frames of `bytes` bytes per sample; `encode` writes value v (in units of 1/128) of channel c.
struct CodeCase {
    const char* name;
    int sampleCode, bits, formatClass, swapped, channels;
    std::vector<uint8_t> data;
    std::vector<float> expected; // what channel 0 plays, unity gain
};

std::vector<uint8_t> bytesOf(std::initializer_list<int> list)
{
    std::vector<uint8_t> out;
    for (int b : list)
        out.push_back(uint8_t(b));
    return out;
}

TEST_F(Feeding, everySampleCodeDecodesToTheSameSignal)
{
    float f1 = 0.25f, f2 = -0.75f;
    uint8_t fb1[4], fb2[4];
    std::memcpy(fb1, &f1, 4);
    std::memcpy(fb2, &f2, 4);
    const std::vector<CodeCase> cases = {
        {"signed 8-bit", 1, 8, 1, 0, 1, bytesOf({0x40, 0xC0, 0x7F}), {0.5f, -0.5f, 127 / 128.0f}},
        {"unsigned 8-bit", 5, 8, 0, 0, 1, bytesOf({0xC0, 0x40, 0x00}), {0.5f, -0.5f, -1.0f}},
        {"16-bit little-endian", 2, 16, 1, 0, 1, bytesOf({0x00, 0x40, 0x00, 0x80, 0x01, 0x00}),
         {0.5f, -1.0f, 1 / 32768.0f}},
        {"16-bit big-endian", 2, 16, 1, 1, 1, bytesOf({0x40, 0x00, 0x80, 0x00}), {0.5f, -1.0f}},
        {"24-bit little-endian", 2, 24, 1, 0, 1, bytesOf({0x00, 0x00, 0xC0, 0x01, 0x00, 0x00}),
         {-0.5f, 1 / 8388608.0f}},
        {"24-bit big-endian", 2, 24, 1, 1, 1, bytesOf({0x20, 0x00, 0x00, 0xFF, 0xFF, 0xFF}),
         {0.25f, -1 / 8388608.0f}},
        {"32-bit integer", 7, 32, 1, 0, 1, bytesOf({0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x80}), {0.5f, -1.0f}},
        {"32-bit float big-endian", 7, 32, 2, 1, 1,
         bytesOf({fb1[3], fb1[2], fb1[1], fb1[0], fb2[3], fb2[2], fb2[1], fb2[0]}), {0.25f, -0.75f}},
        // Two channels on a mono engine channel: the mean of both.
        {"16-bit stereo on a mono channel", 4, 16, 1, 0, 2, bytesOf({0x00, 0x40, 0x00, 0x20, 0x00, 0xC0, 0x00, 0xC0}),
         {0.375f, -0.5f}},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearFeed();
        std::vector<uint8_t> file(10, 0xEE); // a header of 10 bytes to skip
        file.insert(file.end(), c.data.begin(), c.data.end());
        writeBytes(path("code.raw"), file);
        FeedEntry e;
        e.start = 0;
        e.length = static_cast<int>(c.expected.size());
        e.path = path("code.raw");
        e.dataOffset = 10;
        e.sampleCode = c.sampleCode;
        e.bits = c.bits;
        e.formatClass = c.formatClass;
        e.swapped = c.swapped;
        e.channels = c.channels;
        addFeed(e);
        const auto out = render(0, 8);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_FLOAT_EQ(out[0][i], c.expected[i]) << "sample " << i;
        for (size_t i = c.expected.size(); i < 8; ++i)
            EXPECT_EQ(out[0][i], 0.0f);
    }
}

TEST_F(Feeding, rangesInsideSegmentsGapsAndShortFiles)
{
    // File samples are k / 32768 for k = 0..999.
    std::vector<int> ramp;
    for (int k = 0; k < 1000; ++k)
        ramp.push_back(k);
    writeBytes(path("ramp.raw"), pcm16(ramp));
    const auto entry = [&](int start, int length, int fileOffset) {
        FeedEntry e;
        e.start = start;
        e.length = length;
        e.path = path("ramp.raw");
        e.fileOffset = fileOffset;
        return e;
    };
    // 100..399 plays file frames 10..309, silence to 600, then 600..1099 plays frames 900.. past the
    // file's end (silence after frame 999), at half gain.
    addFeed(entry(100, 300, 10));
    FeedEntry tail = entry(600, 500, 900);
    tail.gain = 0.5f;
    addFeed(tail);
    const auto expected = [](int p) -> float {
        if (p >= 100 && p < 400)
            return (p - 100 + 10) / 32768.0f;
        if (p >= 600 && p < 700)
            return 0.5f * (p - 600 + 900) / 32768.0f;
        return 0.0f;
    };
    // From the start, and from inside the first segment: its file offset moves along.
    for (int first : {0, 250}) {
        const auto out = render(first, 1200 - first);
        ASSERT_EQ(out[0].size(), size_t(1200 - first));
        for (int p = first; p < 1200; ++p)
            ASSERT_FLOAT_EQ(out[0][p - first], expected(p)) << "position " << p << " rendered from " << first;
    }
}

TEST_F(Feeding, aMissingFilePlaysSilenceAndReportsASystemError)
{
    FeedEntry e;
    e.length = 500;
    e.path = path("gone.raw");
    addFeed(e);
    SM_error(nullptr);
    const auto out = render(0, 500);
    for (float v : out[0])
        ASSERT_EQ(v, 0.0f);
    int32_t code = 0;
    EXPECT_NE(SM_error(&code) & SM_FLAG_SYSTEM_ERROR, 0);
    EXPECT_NE(code, 0);
    EXPECT_EQ(SM_error(nullptr), 0); // read and cleared
}

TEST_F(Feeding, badSegmentsAreRefused)
{
    // Outside a feeder call, for another channel, with an unknown sample code or a negative offset.
    SM_Segment s{};
    s.length = 10;
    s.sampleCode = 2;
    s.bitsPerSample = 16;
    s.channels = 1;
    s.path = "x";
    EXPECT_EQ(SM_append_segment(&s), 0);
    EXPECT_EQ(SM_append_segment(nullptr), 0);
    static int results[4];
    static SM_Segment bad[4];
    bad[0] = s; bad[0].channel = 1;
    bad[1] = s; bad[1].sampleCode = 9;
    bad[2] = s; bad[2].fileOffset = -1;
    bad[3] = s; bad[3].sampleCode = 2; bad[3].bitsPerSample = 12;
    SM_install_feeder([](int32_t, int32_t, int32_t channel) {
        if (channel == 0)
            for (int i = 0; i < 4; ++i)
                results[i] = SM_append_segment(&bad[i]);
        return 1;
    });
    render(0, 256);
    for (int r : results)
        EXPECT_EQ(r, 0);
}

TEST_F(Feeding, memoryStreamsPlayInPlaceAndTheirBlocksAreHandedBackWhenDone)
{
    // A block as a memory stream keeps it: a header word, then interleaved float frames in machine order.
    constexpr int kFrames = 200000; // longer than the read-ahead
    auto* block = static_cast<uint8_t*>(std::malloc(4 + kFrames * 2 * sizeof(float)));
    ASSERT_NE(block, nullptr);
    const uint32_t untouched = 0xA5A5A5A5;
    std::memcpy(block, &untouched, 4);
    for (int i = 0; i < kFrames; ++i) {
        const float frame[2] = {i / 65536.0f, -i / 65536.0f};
        std::memcpy(block + 4 + i * sizeof frame, frame, sizeof frame);
    }
    const auto headerWord = [block] {
        uint32_t word;
        std::memcpy(&word, block, 4);
        return word;
    };
    SM_setStereo(0, 1);
    SM_setParam(0, SM_PARAM_GAINS, 16384, 0, 0);
    SM_setParam(1, SM_PARAM_GAINS, 0, 16384, 0);
    FeedEntry e;
    e.start = 100;
    e.length = kFrames - 7;
    e.fileOffset = 7;
    e.dataOffset = 4;
    e.memory = block;
    e.sampleCode = 8;
    e.bits = 32;
    e.formatClass = 2;
    e.channels = 2;
    addFeed(e);
    const auto out = render(0, 1000);
    for (int p = 0; p < 1000; ++p) {
        const float expected = p < 100 ? 0.0f : (p - 100 + 7) / 65536.0f;
        ASSERT_FLOAT_EQ(out[0][p], expected) << "left at " << p;
        ASSERT_FLOAT_EQ(out[1][p], -expected) << "right at " << p;
    }
    // Segments of it are still read ahead: the program must keep the block.
    EXPECT_EQ(headerWord(), 0u);
    clearFeed();
    SM_close();
    EXPECT_NE(headerWord(), 0u);
    std::free(block);
}

TEST_F(Feeding, memorySegmentsWithoutTheirHeaderWordOrSwappedAreRefused)
{
    static uint8_t block[64] = {};
    static int results[2];
    SM_install_feeder([](int32_t, int32_t, int32_t channel) {
        SM_Segment s{};
        s.channel = channel;
        s.length = 4;
        s.sampleCode = 2;
        s.bitsPerSample = 16;
        s.channels = 1;
        s.formatClass = 1;
        s.memoryId = reinterpret_cast<intptr_t>(block);
        s.dataReference = 0; // would read the engine's own word as samples
        if (channel == 0) {
            results[0] = SM_append_segment(&s);
            s.dataReference = 4;
            s.swapped = 1;
            results[1] = SM_append_segment(&s);
        }
        return 1;
    });
    render(0, 256);
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(results[1], 0);
}

} // namespace
