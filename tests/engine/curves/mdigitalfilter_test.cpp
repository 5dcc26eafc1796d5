// Filter designs against their stated responses and SciPy's freqz/lfilter; responses, filtering
// and the guards at the edges of a block.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <vector>

#include "engine/curves/mdigitalfilter.h"
#include "pyreference.h"
#include "support/missingtool.h"

namespace {

MDigitalFilter eqFilter()
{
    MDigitalFilter filter(2, 2);
    filter.sampleRate = 44100.0;
    return filter;
}

double dbAt(const MDigitalFilter& filter, double hz)
{
    MComplex h;
    filter.getResponse(&h, hz / filter.sampleRate, hz / filter.sampleRate, 1, nullptr, nullptr);
    return 20.0 * std::log10(std::hypot(h.re, h.im));
}

std::string list(const std::vector<double>& values)
{
    std::ostringstream text;
    text.precision(17);
    text << "[";
    for (double v : values)
        text << v << ",";
    text << "]";
    return text.str();
}

} // namespace

TEST(MDigitalFilter, EqualiserBandsReachTheirGains)
{
    struct Case {
        int32_t kind;
        float frequency;
        float gainDb;
        double at;
        double expectDb;
        double tolerance;
    };
    const float q2 = 2.0f / 36.0f; // width giving q = 2 with the display's q scale
    const Case cases[] = {
        {1, 1000, 12, 1000, 12.0, 1e-9},    {1, 1000, 12, 500, 8.3, 0.1},  {1, 1000, 12, 2000, 8.3, 0.1},
        {1, 1000, 12, 20, 0.3, 0.3},        {1, 1000, 12, 10000, 0.3, 0.3}, {1, 1000, -12, 1000, -12.0, 1e-9},
        {1, 1000, -12, 500, -8.3, 0.1},     {2, 1000, 12, 1000, 2.9, 0.1}, {2, 1000, 12, 10000, 11.7, 0.1},
        {3, 1000, 12, 1000, 3.0, 0.1},      {3, 1000, 12, 100, 12.0, 0.1}, {3, 1000, -12, 100, -12.0, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " gain " << c.gainDb << " at " << c.at);
        MDigitalFilter filter = eqFilter();
        filter.design(c.kind, c.frequency, c.gainDb / 6.0f, q2);
        EXPECT_NEAR(dbAt(filter, c.at), c.expectDb, c.tolerance);
    }
}

TEST(MDigitalFilter, TheResonatorIsABandPassAtItsGainWithoutABandwidthRange)
{
    // Neither the constructor nor the EQ display sets the bandwidth range: the band frequency is the
    // range, and the width narrows the band (the engine's band pass is this same design).
    for (float width : {0.05f, 0.5f, 1.0f}) {
        SCOPED_TRACE(width);
        MDigitalFilter filter = eqFilter();
        filter.design(0, 1000, 1.0f, width); // +6 dB
        EXPECT_NEAR(dbAt(filter, 1000), 6.0, 1e-9);
        EXPECT_LT(dbAt(filter, 100), -10.0);
        EXPECT_LT(dbAt(filter, 10000), -10.0);
    }
    MDigitalFilter wide = eqFilter(), narrow = eqFilter();
    wide.design(0, 1000, 0, 0.05f);
    narrow.design(0, 1000, 0, 1.0f);
    EXPECT_LT(dbAt(narrow, 1500), dbAt(wide, 1500) - 10.0);
}

TEST(MDigitalFilter, FlatBandsAndClampedCuts)
{
    MDigitalFilter filter = eqFilter();
    filter.design(1, 1000, 0.5f / 6.0f, 0.1f);
    EXPECT_EQ(filter.getNumerator(), (std::vector<double>{1, 0, 0}));
    EXPECT_EQ(filter.getDenominator(), (std::vector<double>{1, 0, 0}));
    filter.design(2, 1000, 0.5f / 6.0f, 0.1f);
    EXPECT_NE(filter.getNumerator(), (std::vector<double>{1, 0, 0}));

    MDigitalFilter at12k = eqFilter(), at15k = eqFilter();
    at12k.design(5, 12000, 0, 0);
    at15k.design(5, 15000, 0, 0);
    EXPECT_EQ(at15k.getNumerator(), at12k.getNumerator());
    EXPECT_EQ(at15k.frequency, 15000.0f);
    at12k.design(4, 12000, 0, 0);
    at15k.design(4, 15000, 0, 0);
    EXPECT_NE(at15k.getNumerator(), at12k.getNumerator());
}

TEST(MDigitalFilter, ResponsesAgreeWithScipyFreqz)
{
    if (!pyref::available("numpy scipy"))
        SKIP_FOR_MISSING_TOOL() << "SciPy is not installed";
    struct Case {
        int32_t kind;
        float frequency, gain, width;
    };
    const Case cases[] = {{1, 1000, 2, 0.05f}, {1, 300, -3, 0.2f}, {2, 2000, 1.5f, 0}, {3, 150, -1, 0},
                          {4, 200, 0, 0},      {5, 5000, 1, 0}};
    const int32_t count = 64;
    std::vector<MDigitalFilter> filters;
    std::string script = "from scipy.signal import freqz\n";
    for (const Case& c : cases) {
        filters.push_back(eqFilter());
        filters.back().design(c.kind, c.frequency, c.gain, c.width);
        script += "w, h = freqz(" + list(filters.back().getNumerator()) + ", " +
                  list(filters.back().getDenominator()) + ", worN=2*np.pi*np.linspace(0.001, 0.45, " +
                  std::to_string(count) + "))\nout(np.column_stack([h.real, h.imag]))\n";
    }
    const auto reference = pyref::run(script);
    ASSERT_EQ(reference.size(), filters.size() * 2 * count);
    for (size_t f = 0; f < filters.size(); ++f) {
        SCOPED_TRACE(cases[f].kind);
        std::vector<MComplex> ours(count);
        double lowest, highest;
        filters[f].getResponse(ours.data(), 0.001, 0.45, count, &lowest, &highest);
        double refLow = 1e300, refHigh = 0;
        for (int32_t i = 0; i < count; ++i) {
            // Positive powers of z over the negated denominator: the conjugate, negated.
            const size_t at = f * 2 * count + size_t(2 * i);
            const double re = -reference[at], im = reference[at + 1];
            EXPECT_NEAR(ours[size_t(i)].re, re, 1e-9 * (1 + std::fabs(re))) << i;
            EXPECT_NEAR(ours[size_t(i)].im, im, 1e-9 * (1 + std::fabs(im))) << i;
            refLow = std::min(refLow, std::hypot(re, im));
            refHigh = std::max(refHigh, std::hypot(re, im));
        }
        EXPECT_NEAR(lowest, refLow, 1e-9);
        EXPECT_NEAR(highest, refHigh, 1e-9);
    }
}

TEST(MDigitalFilter, ResponseEdgeCases)
{
    MDigitalFilter filter(2, 2);
    const double zero[3] = {0, 0, 0};
    filter.setDenominator(zero);
    MComplex h[2];
    double lowest, highest;
    filter.getResponse(h, 0.1, 0.2, 2, &lowest, &highest);
    EXPECT_EQ(h[0].re, 3.4028234663852886e38);
    EXPECT_EQ(h[0].im, 3.4028234663852886e38);

    MDigitalFilter fresh(2, 2); // defined from the start: passes everything unchanged
    fresh.getResponse(h, 0.25, 0.25, 1, &lowest, &highest);
    EXPECT_NEAR(std::hypot(h[0].re, h[0].im), 1.0, 1e-12);
    EXPECT_EQ(lowest, highest);
}

TEST(MDigitalFilter, ClassicBiquadsFilterLikeScipyLfilter)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> input(200);
    for (float& v : input)
        v = value(random);
    input[0] = input[1] = 0.0f; // the filter starts at sample 2, from rest
    const int32_t kinds[] = {4, 5, 7, 10, 11, 12, 13};
    std::string script = "from scipy.signal import lfilter\n";
    std::vector<std::vector<float>> outputs;
    for (int32_t kind : kinds) {
        SCOPED_TRACE(kind);
        MDigitalFilter filter(kind, 800.0, 2400.0, 44100.0, 3);
        ASSERT_EQ(filter.getStructure(), MDigitalFilter::kIir);
        // A heap block of exactly the count: a read past its end would stop the sanitised run.
        std::vector<float> block = input;
        ASSERT_TRUE(filter.process(block.data(), int32_t(block.size())));

        // Direct form of the same recursion, the reference written here.
        const auto& b = filter.getNumerator();
        const auto& a = filter.getDenominator();
        std::vector<double> y(input.size(), 0.0);
        for (size_t i = 2; i < input.size(); ++i)
            y[i] = (b[0] * input[i] + b[1] * input[i - 1] + b[2] * input[i - 2] - a[1] * y[i - 1] - a[2] * y[i - 2]) / a[0];
        for (size_t i = 0; i < input.size(); ++i) {
            ASSERT_NEAR(block[i], y[i], 1e-5) << i;
            ASSERT_LT(std::fabs(block[i]), 10.0f) << i; // every kind is stable
        }
        script += "out(lfilter(" + list(b) + ", " + list(a) + ", data))\n";
        outputs.push_back(block);
    }
    if (!pyref::available("numpy scipy"))
        return;
    const auto reference = pyref::run(script, std::vector<double>(input.begin(), input.end()));
    ASSERT_EQ(reference.size(), outputs.size() * input.size());
    for (size_t k = 0; k < outputs.size(); ++k)
        for (size_t i = 0; i < input.size(); ++i)
            ASSERT_NEAR(outputs[k][i], reference[k * input.size() + i], 1e-5) << kinds[k] << " " << i;
}

TEST(MDigitalFilter, BandPassKindsPassTheirBand)
{
    for (int32_t kind : {10, 11, 13}) {
        SCOPED_TRACE(kind);
        MDigitalFilter filter(kind, 800.0, 2400.0, 44100.0, 3);
        EXPECT_GT(dbAt(filter, 1600.0), -3.5); // centre of 800 … 2400 Hz
        EXPECT_LT(dbAt(filter, 20.0), -15.0);
        EXPECT_LT(dbAt(filter, 20000.0), -10.0);
    }
}

TEST(MDigitalFilter, WindowedSincFirKeepsTheEdgesAndStaysInsideTheBlock)
{
    for (int32_t taps : {7, 8}) {
        SCOPED_TRACE(taps);
        MDigitalFilter fir(6, 0.0, 4410.0, 44100.0, taps);
        ASSERT_EQ(fir.getStructure(), MDigitalFilter::kFir);
        ASSERT_EQ(fir.getNumerator().size(), size_t(taps));
        double sum = 0;
        for (int32_t i = 0; i < taps; ++i) {
            sum += fir.getNumerator()[size_t(i)];
            EXPECT_DOUBLE_EQ(fir.getNumerator()[size_t(i)], fir.getNumerator()[size_t(taps - 1 - i)]);
        }
        EXPECT_NEAR(sum, 1.0, 1e-12);

        std::vector<float> input(40);
        for (size_t i = 0; i < input.size(); ++i)
            input[i] = float(std::sin(0.7 * double(i)));
        std::vector<float> block = input;
        ASSERT_TRUE(fir.process(block.data(), int32_t(block.size())));
        const int32_t half = taps / 2;
        const int32_t count = int32_t(input.size());
        for (int32_t i = 0; i < count; ++i) {
            if (i < half || i > count - half - 1) {
                EXPECT_EQ(block[size_t(i)], input[size_t(i)]) << i;
                continue;
            }
            double expect = 0;
            for (int32_t j = 0; j < taps; ++j)
                expect += fir.getNumerator()[size_t(j)] * input[size_t(i - half + j)];
            EXPECT_NEAR(block[size_t(i)], expect, 1e-6) << i;
        }
        std::vector<float> tiny(3, 1.0f); // shorter than the filter: left alone
        EXPECT_TRUE(fir.process(tiny.data(), 3));
        EXPECT_EQ(tiny, std::vector<float>(3, 1.0f));
    }
}

TEST(MDigitalFilter, ProcessRefusesWhatItCannotRun)
{
    MDigitalFilter filter(2, 2);
    const double zero[3] = {0, 0, 0};
    filter.setDenominator(zero);
    std::vector<float> block(8, 1.0f);
    EXPECT_FALSE(filter.process(block.data(), 8));
    EXPECT_EQ(block, std::vector<float>(8, 1.0f));
    EXPECT_FALSE(MDigitalFilter(2, 2).process(nullptr, 8));
}

TEST(MDigitalFilter, MirroredHistoryAndDesignOnOtherOrders)
{
    MDigitalFilter fir(6, 0.0, 4410.0, 44100.0, 5);
    const float values[3] = {1, 2, 3};
    fir.loadHistoryMirrored(values);
    EXPECT_EQ(fir.getInputHistory(), (std::vector<float>{3, 2, 1, 2, 3}));

    // A band design on a filter of other orders makes it a biquad first.
    MDigitalFilter wide(4, 4);
    wide.sampleRate = 44100.0;
    wide.design(1, 1000, 2, 0.1f);
    EXPECT_EQ(wide.getNumeratorOrder(), 2);
    EXPECT_EQ(wide.getNumerator().size(), 3u);
    EXPECT_NEAR(dbAt(wide, 1000), 12.0, 1e-9);
}
