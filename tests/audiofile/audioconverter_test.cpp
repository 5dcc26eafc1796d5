// AudioConverter: the width and channel rules, byte order, layout, the order of the steps and the
// rate step's refusals.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "audiofile/audioconverter.h"

namespace {

using Format = AudioConverter::Format;

Format format(int32_t bits, int32_t sampleFormat, int32_t channels, float rate = 44100.0f, int32_t order = 0,
              int32_t layout = 0)
{
    return Format{rate, (bits + 7) / 8 * channels, bits, sampleFormat, order, channels, layout};
}

template <class Out, class In>
std::vector<Out> convertBlock(const Format& from, const Format& to, std::vector<In> input, int64_t frames, bool* ok = nullptr,
                     int32_t quality = 0)
{
    AudioConverter converter(quality);
    converter.source = from;
    converter.target = to;
    std::vector<Out> output(static_cast<size_t>(frames * to.channels * 8 + 64));
    const bool done = converter.convert(output.data(), input.data(), frames, true);
    if (ok)
        *ok = done;
    output.resize(done ? static_cast<size_t>(frames * to.frameSize / static_cast<int32_t>(sizeof(Out))) : 0);
    return output;
}

TEST(AudioConverterWidth, followsTheRulesOfEachPair)
{
    EXPECT_EQ((convertBlock<int16_t, uint8_t>(format(8, 0, 1), format(16, 1, 1), {0, 128, 255}, 3)),
              (std::vector<int16_t>{-32768, 0, 32512}));
    EXPECT_EQ((convertBlock<int16_t, float>(format(32, 2, 1), format(16, 1, 1), {1.0f, -1.0f, -1.5f, 0.5f}, 4)),
              (std::vector<int16_t>{32767, -32767, -32768, 16384}));
    EXPECT_EQ((convertBlock<uint8_t, float>(format(32, 2, 1), format(8, 0, 1), {1.0f, -1.0f, 0.0f}, 3)),
              (std::vector<uint8_t>{255, 0, 128}));
    EXPECT_EQ((convertBlock<int8_t, float>(format(32, 2, 1), format(8, 1, 1), {1.0f}, 1)), (std::vector<int8_t>{127}));
    EXPECT_EQ((convertBlock<int32_t, float>(format(32, 2, 1), format(32, 1, 1), {0.5f, 1.0f}, 2)),
              (std::vector<int32_t>{1073741824, 2147483647}));
    EXPECT_EQ((convertBlock<uint8_t, int16_t>(format(16, 1, 1), format(24, 1, 1), {0x1234}, 1)),
              (std::vector<uint8_t>{0x00, 0x34, 0x12}));
    EXPECT_EQ((convertBlock<int16_t, uint8_t>(format(24, 1, 1), format(16, 1, 1), {0x56, 0x34, 0x12}, 1)),
              (std::vector<int16_t>{0x1234}));
    // 24-bit samples to floats and back keep every value.
    const std::vector<uint8_t> samples24 = {0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF};
    const auto floats = convertBlock<float, uint8_t>(format(24, 1, 1), format(32, 2, 1), samples24, 4);
    EXPECT_EQ((convertBlock<uint8_t, float>(format(32, 2, 1), format(24, 1, 1), floats, 4)), samples24);
    // Floats that are not numbers become silence rather than undefined integers.
    EXPECT_EQ((convertBlock<int16_t, float>(format(32, 2, 1), format(16, 1, 1), {std::nanf("")}, 1)), (std::vector<int16_t>{0}));

    bool ok = true;
    convertBlock<int32_t, int16_t>(format(16, 1, 1), format(32, 1, 1), {1}, 1, &ok);
    EXPECT_FALSE(ok); // 16 bits widen to floats only
}

TEST(AudioConverterChannels, averagesKeepsOrRepeats)
{
    EXPECT_EQ((convertBlock<int16_t, int16_t>(format(16, 1, 2), format(16, 1, 1), {1000, 3000, -1, 0}, 2)),
              (std::vector<int16_t>{2000, 0}));
    EXPECT_EQ((convertBlock<int16_t, int16_t>(format(16, 1, 1), format(16, 1, 2), {5}, 1)), (std::vector<int16_t>{5, 5}));
    EXPECT_EQ((convertBlock<int16_t, int16_t>(format(16, 1, 2), format(16, 1, 3), {1, 2}, 1)), (std::vector<int16_t>{1, 2, 2}));
    EXPECT_EQ((convertBlock<int16_t, int16_t>(format(16, 1, 3), format(16, 1, 2), {1, 2, 3}, 1)), (std::vector<int16_t>{1, 2}));
    EXPECT_EQ((convertBlock<int16_t, int16_t>(format(16, 1, 6), format(16, 1, 3), {2, 4, 6, 8, 10, 12}, 1)),
              (std::vector<int16_t>{3, 7, 11}));
    EXPECT_EQ((convertBlock<float, float>(format(32, 2, 2), format(32, 2, 4), {0.5f, -0.5f}, 1)),
              (std::vector<float>{0.5f, 0.5f, -0.5f, -0.5f}));
    // 32-bit integers average as numbers, never as float bits.
    EXPECT_EQ((convertBlock<int32_t, int32_t>(format(32, 1, 2), format(32, 1, 1), {1 << 30, 1 << 28}, 1)),
              (std::vector<int32_t>{(1 << 29) + (1 << 27)}));
    bool ok = true;
    convertBlock<uint8_t, uint8_t>(format(24, 1, 2), format(24, 1, 3), std::vector<uint8_t>(6), 1, &ok);
    EXPECT_FALSE(ok);
}

TEST(AudioConverterOrder, swapsBigEndianSourcesInPlace)
{
    std::vector<uint8_t> big = {0x12, 0x34, 0xAB, 0xCD};
    AudioConverter converter;
    converter.source = format(16, 1, 2, 44100.0f, 1);
    converter.target = format(16, 1, 2);
    std::vector<uint8_t> out(4);
    int64_t frames = 1;
    ASSERT_TRUE(converter.convert(out.data(), big.data(), frames, false));
    EXPECT_EQ(out, (std::vector<uint8_t>{0x34, 0x12, 0xCD, 0xAB}));
    EXPECT_EQ(big, out); // the source was swapped where it lay
    uint8_t odd[3] = {};
    EXPECT_FALSE(AudioConverter::swapBytes(odd, 1, 12));
}

TEST(AudioConverterOrder, changesLayoutsOfPlainWidthsOnly)
{
    EXPECT_EQ((convertBlock<int16_t, int16_t>(format(16, 1, 2, 44100, 0, 1), format(16, 1, 1), {1, 2, 3, 10, 20, 30}, 3)),
              (std::vector<int16_t>{5, 11, 16}));
    bool ok = true;
    convertBlock<uint8_t, uint8_t>(format(24, 1, 2, 44100, 0, 1), format(24, 1, 1), std::vector<uint8_t>(6), 1, &ok);
    EXPECT_FALSE(ok);
}

TEST(AudioConverterRate, countsTheRateConvertersFrames)
{
    std::vector<int16_t> input(2000, 100);
    int64_t frames = 1000;
    AudioConverter converter;
    converter.source = format(16, 1, 2, 44100.0f);
    converter.target = format(16, 1, 2, 22050.0f);
    std::vector<int16_t> out(4000);
    ASSERT_TRUE(converter.convert(out.data(), input.data(), frames, false));
    EXPECT_EQ(frames, 500);
}

// Widths the rate converter does not take directly still convert, through floats.
TEST(AudioConverterRate, manyChannelsAndWideIntegersGoThroughFloats)
{
    struct Case {
        int32_t bits, format, channels, quality;
    };
    for (const Case c : {Case{16, 1, 6, 0}, Case{8, 0, 4, 0}, Case{32, 1, 2, 0}, Case{24, 1, 2, 1}, Case{16, 1, 3, 1}}) {
        const int32_t bytes = c.bits / 8;
        std::vector<uint8_t> input(static_cast<size_t>(70000 * bytes * c.channels), 0);
        for (size_t i = 0; i + bytes <= input.size(); i += static_cast<size_t>(bytes))
            input[i + static_cast<size_t>(bytes) - 1] = 0x10; // a positive constant in every sample
        AudioConverter converter(c.quality);
        converter.source = format(c.bits, c.format, c.channels, 48000.0f);
        converter.target = format(c.bits, c.format, c.channels, 44100.0f);
        std::vector<uint8_t> out(static_cast<size_t>(80000 * bytes * c.channels));
        int64_t frames = 70000; // more than one high-quality call takes
        ASSERT_TRUE(converter.convert(out.data(), input.data(), frames, true)) << c.bits << "/" << c.channels;
        EXPECT_NEAR(static_cast<double>(frames), 70000.0 * 44100 / 48000, 12.0) << c.bits << "/" << c.channels;
        // A frame from the middle keeps the constant.
        const size_t middle = static_cast<size_t>(frames / 2 * bytes * c.channels);
        EXPECT_NEAR(out[middle + static_cast<size_t>(bytes) - 1], 0x10, 1) << c.bits << "/" << c.channels;
    }
    bool ok = true;
    convertBlock<int16_t, int16_t>(format(16, 1, 1, 44100.0f), format(16, 1, 1, 44100.0f * 200), std::vector<int16_t>(10), 10, &ok);
    EXPECT_FALSE(ok); // a ratio the rate converter refuses is a failure, not silence
}

} // namespace
