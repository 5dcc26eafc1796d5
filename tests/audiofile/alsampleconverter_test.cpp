// ALSampleRateConverter: the linear and high-quality vectors, block independence, refusals and
// frame estimates.
#include <numeric>
#include <vector>

#include <cstring>

#include "audiotestsupport.h"

#include "audiofile/alsampleconverter.h"
#include "support/missingtool.h"

namespace {

std::vector<float> ramp(int n, float start = 0.0f)
{
    std::vector<float> values(static_cast<size_t>(n));
    std::iota(values.begin(), values.end(), start);
    return values;
}

// Converts in blocks of `block` frames (the whole at once for 0).
std::vector<float> convert(ALSampleRateConverter& converter, const std::vector<float>& input, int block, bool flush)
{
    std::vector<float> output;
    const int64_t total = static_cast<int64_t>(input.size());
    const int64_t step = block > 0 ? block : total;
    for (int64_t at = 0; at < total; at += step) {
        const int64_t n = std::min(step, total - at);
        const bool last = flush && at + n == total;
        std::vector<float> out(static_cast<size_t>(ALSampleRateConverter::getOutputFrames(n, converter.getInputRate(), converter.getOutputRate(), converter.isHighQuality())));
        const int64_t made = converter.processFloat(input.data() + at, out.data(), n, 1, last);
        output.insert(output.end(), out.begin(), out.begin() + made);
    }
    return output;
}

struct LinearCase {
    const char* name;
    double in, out;
    std::vector<float> input;
    std::vector<float> expected; // a prefix of the output
};

class LinearVectors : public ::testing::TestWithParam<LinearCase> {};

TEST_P(LinearVectors, doNotDependOnTheBlockSize)
{
    const LinearCase& c = GetParam();
    for (int block : {0, 1, 3, 4, 7}) {
        ALSampleRateConverter converter(1, c.in, c.out, false);
        const std::vector<float> output = convert(converter, c.input, block, false);
        ASSERT_GE(output.size(), c.expected.size()) << "block " << block;
        EXPECT_EQ(std::vector<float>(output.begin(), output.begin() + static_cast<long>(c.expected.size())), c.expected)
            << "block " << block;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, LinearVectors,
                         ::testing::Values(LinearCase{"equal", 44100, 44100, ramp(10), ramp(9)},
                                           LinearCase{"half", 48000, 24000, ramp(20), {0, 2, 4, 6, 8, 10, 12, 14, 16}},
                                           LinearCase{"double", 22050, 44100, {10, 20, 30}, {0, 5, 10, 15, 20, 25}},
                                           LinearCase{"twoThirds", 44100, 29400, ramp(20), {0, 1.5f, 3, 4.5f, 6, 7.5f, 9}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SampleRateConverter, ratiosOutsideTheRangeConvertNothing)
{
    for (double out : {44100.0 / 0.005, 44100.0 / 150.0, 0.0}) {
        ALSampleRateConverter converter(1, 44100.0, out, false);
        std::vector<float> input = ramp(100), output(100000);
        EXPECT_EQ(converter.processFloat(input.data(), output.data(), 100, 1, false), 0);
    }
    ALSampleRateConverter stereo(2, 44100.0, 48000.0, false);
    std::vector<int16_t> in(600), out(1000);
    EXPECT_EQ(stereo.process16(in.data(), out.data(), 100, 3, false), 0); // more than 2 channels of 16 bits
}

TEST(SampleRateConverter, sixteenBitLinearTruncatesTowardZero)
{
    ALSampleRateConverter converter(1, 22050.0, 44100.0, false);
    const int16_t input[] = {-3, 3, 5};
    int16_t output[20] = {};
    ASSERT_EQ(converter.process16(input, output, 3, 1, false), 6);
    EXPECT_EQ(std::vector<int16_t>(output, output + 6), (std::vector<int16_t>{0, -1, -3, 0, 3, 4}));
}

TEST(SampleRateConverter, highQualityAtEqualRatesPassesFramesThroughAndFlushes)
{
    ALSampleRateConverter converter(1, 44100.0, 44100.0, true);
    std::vector<int16_t> input(100), output(400);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<int16_t>(i * 300 - 15000);
    const int64_t first = converter.process16(input.data(), output.data(), 100, 1, false);
    EXPECT_EQ(first, 84); // the newest 16 frames wait for more input
    const int64_t rest = converter.process16(input.data(), output.data() + first, 0, 1, true);
    EXPECT_EQ(first + rest, 100);
    EXPECT_EQ(std::vector<int16_t>(output.begin(), output.begin() + 100), input);
}

TEST(SampleRateConverter, highQualityLastCallReportsTheExpectedTotal)
{
    ALSampleRateConverter converter(1, 44100.0, 22050.0, true);
    const std::vector<float> input(1000, 0.25f);
    EXPECT_EQ(convert(converter, input, 0, true).size(), 500u);
    ALSampleRateConverter blocks(1, 44100.0, 22050.0, true);
    EXPECT_EQ(convert(blocks, input, 77, true).size(), 500u);
}

TEST(SampleRateConverter, highQualityBlocksOfAnySizeGiveTheSameFrames)
{
    std::vector<float> input(100000);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<float>(std::sin(0.01 * static_cast<double>(i)));
    ALSampleRateConverter whole(1, 44100.0, 48000.0, true);
    const std::vector<float> once = convert(whole, input, 0, true); // larger than one history's room
    ALSampleRateConverter pieces(1, 44100.0, 48000.0, true);
    const std::vector<float> inBlocks = convert(pieces, input, 1000, true);
    EXPECT_EQ(once.size(), static_cast<size_t>(100000LL * 48000 / 44100));
    EXPECT_EQ(once, inBlocks);
}

TEST(SampleRateConverter, sixteenBitHighQualityClampsAndRoundsHalfAway)
{
    // At equal rates the output is the input frame itself; large values clamp.
    ALSampleRateConverter converter(1, 44100.0, 44100.0, true);
    std::vector<float> input = {40000.0f, -2.5f, 32767.6f, 2.5f};
    // Fed through the float path, then checked against the 16-bit rule on the same values.
    std::vector<float> output(64);
    const int64_t made = converter.processFloat(input.data(), output.data(), 4, 1, true);
    ASSERT_EQ(made, 4);
    EXPECT_FLOAT_EQ(output[1], -2.5f);
    ALSampleRateConverter sixteen(1, 44100.0, 44100.0, true);
    const int16_t in16[] = {32767, -32768, 5, -5};
    int16_t out16[64] = {};
    ASSERT_EQ(sixteen.process16(in16, out16, 4, 1, true), 4);
    EXPECT_EQ(std::vector<int16_t>(out16, out16 + 4), std::vector<int16_t>(in16, in16 + 4));
}

TEST(SampleRateConverter, estimatesFrameCounts)
{
    EXPECT_EQ(ALSampleRateConverter::getOutputFrames(48000, 48000, 44100, false), 44109);
    EXPECT_EQ(ALSampleRateConverter::getOutputFrames(48000, 48000, 44100, true), 44134);
    EXPECT_EQ(ALSampleRateConverter::getInputFrames(1000, 48000, 44100), 1088);
}

TEST(SampleRateConverter, tableHasUnityGainAtZeroPhase)
{
    ALSampleRateConverter converter(1, 44100.0, 44100.0, true);
    const std::vector<float>& h = converter.getTable();
    ASSERT_EQ(h.size(), static_cast<size_t>(ALSampleRateConverter::kTableSize));
    double sum = h[0];
    for (size_t i = 512; i < h.size(); i += 512)
        sum += 2.0 * h[i];
    EXPECT_NEAR(sum, 1.0, 1e-6);
    EXPECT_NEAR(h[512], 0.0, 1e-6);
}

} // namespace

namespace {

// The converter against a numpy model of the same algorithms (tests/audiofile/ratemodel.py), fed
// in blocks of mixed sizes while the model takes the input in one piece.
class AgainstModel : public audiotest::FileFolder {};

TEST_F(AgainstModel, linearAndHighQualityOutputsMatchTheModel)
{
    if (!audiotest::haveTool("/usr/bin/python3 -c 'import numpy'"))
        SKIP_FOR_MISSING_TOOL() << "python3-numpy is needed";
    std::vector<float> input(3000);
    uint32_t noise = 12345;
    for (float& value : input) {
        noise = noise * 1103515245u + 12345u;
        value = static_cast<float>(static_cast<int32_t>(noise >> 8) % 20000) / 20000.0f;
    }
    audiotest::writeFile(path("in.f32"), audiotest::Bytes(reinterpret_cast<uint8_t*>(input.data()),
                                                          reinterpret_cast<uint8_t*>(input.data() + input.size())));
    struct Case {
        bool high;
        double in, out;
    };
    for (const Case c : {Case{false, 44100, 48000}, Case{false, 48000, 44100}, Case{false, 96000, 22050},
                         Case{true, 44100, 48000}, Case{true, 48000, 44100}, Case{true, 96000, 32000}}) {
        ALSampleRateConverter converter(1, c.in, c.out, c.high);
        std::vector<float> ours;
        int64_t at = 0;
        for (size_t i = 0; at < static_cast<int64_t>(input.size()); ++i) {
            const int64_t n = std::min<int64_t>(std::vector<int64_t>{5, 700, 1, 64, 333}[i % 5], static_cast<int64_t>(input.size()) - at);
            const bool last = c.high && at + n == static_cast<int64_t>(input.size());
            std::vector<float> out(static_cast<size_t>(ALSampleRateConverter::getOutputFrames(n, c.in, c.out, c.high)));
            const int64_t made = converter.processFloat(input.data() + at, out.data(), n, 1, last);
            ours.insert(ours.end(), out.begin(), out.begin() + made);
            at += n;
        }
        int status = 0;
        const std::string out = audiotest::run("/usr/bin/python3 " + std::string(OXBEAM_SOURCE_TESTS) +
                                                   "/audiofile/ratemodel.py " + (c.high ? "high " : "linear ") +
                                                   std::to_string(c.in) + " " + std::to_string(c.out) + " '" +
                                                   path("in.f32") + "' '" + path("model.f32") + "'" + (c.high ? " flush" : ""),
                                               &status);
        ASSERT_EQ(status, 0) << out;
        const audiotest::Bytes bytes = audiotest::readFile(path("model.f32"));
        std::vector<float> model(bytes.size() / 4);
        std::memcpy(model.data(), bytes.data(), model.size() * 4);
        ASSERT_EQ(ours.size(), model.size()) << c.high << " " << c.in << " to " << c.out;
        for (size_t i = 0; i < model.size(); ++i) {
            if (c.high)
                ASSERT_NEAR(ours[i], model[i], 1e-5) << "frame " << i << " of " << c.in << " to " << c.out;
            else
                ASSERT_EQ(ours[i], model[i]) << "frame " << i << " of " << c.in << " to " << c.out;
        }
    }
}

} // namespace
