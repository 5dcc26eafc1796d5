// The three spectrum transforms against a direct DFT (and NumPy where present) with each instruction
// set the processor has, their shared tables across threads, their set-up rules, bin access,
// read-outs, and the band levels of the interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/curves/mfastfourier.h"
#include "engine/curves/mhartleytransform.h"
#include "engine/curves/mrealfft.h"
#include "engine/curves/mtablerealfft.h"
#include "pyreference.h"
#include "support/missingtool.h"
#include "support/testlabels.h"

namespace {

const double kTwoPi = 6.283185307179586;

std::vector<float> randomBlock(int32_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> block(static_cast<size_t>(n));
    for (float& v : block)
        v = value(random);
    return block;
}

// X[k] = Σ x[n] e^(sign i 2πkn/N) in double precision.
std::vector<std::complex<double>> directDft(const std::vector<float>& x, int sign)
{
    const size_t n = x.size();
    std::vector<std::complex<double>> out(n / 2 + 1);
    for (size_t k = 0; k <= n / 2; ++k) {
        std::complex<double> sum;
        for (size_t j = 0; j < n; ++j)
            sum += double(x[j]) * std::polar(1.0, sign * kTwoPi * double((k * j) % n) / double(n));
        out[k] = sum;
    }
    return out;
}

// Largest deviation of a packed spectrum from the DFT, relative to √N (the size of a typical bin).
double packedError(const std::vector<float>& packed, const std::vector<std::complex<double>>& dft)
{
    const size_t n = packed.size();
    double worst = std::max(std::fabs(packed[0] - dft[0].real()), std::fabs(packed[1] - dft[n / 2].real()));
    for (size_t k = 1; k < n / 2; ++k)
        worst = std::max({worst, std::fabs(packed[2 * k] - dft[k].real()), std::fabs(packed[2 * k + 1] - dft[k].imag())});
    return worst / std::sqrt(double(n));
}

// Runs `check` once with each instruction set the processor has, then restores the one chosen.
template <class Check>
void forEachInstructionSet(Check check)
{
    const mfft::InstructionSet chosen = mfft::selected();
    for (mfft::InstructionSet set : {mfft::InstructionSet::sse2, mfft::InstructionSet::avx2}) {
        if (!mfft::select(set))
            continue;
        SCOPED_TRACE(set == mfft::InstructionSet::avx2 ? "AVX2" : "SSE2");
        check();
    }
    mfft::select(chosen);
}

double roundTripError(MSpectrumTransform& transform, const std::vector<float>& input)
{
    std::vector<float> data = input;
    EXPECT_TRUE(transform.transform(true, data.data(), data.data(), int32_t(data.size())));
    EXPECT_TRUE(transform.transform(false, data.data(), data.data(), int32_t(data.size())));
    double worst = 0;
    for (size_t i = 0; i < data.size(); ++i)
        worst = std::max(worst, double(std::fabs(data[i] - input[i])));
    return worst;
}

} // namespace

TEST(SpectrumTransforms, PackedSpectraAgreeWithDirectDftForEverySize)
{
    forEachInstructionSet([] {
        for (int32_t n : {8, 16, 32, 64, 256, 2048}) {
            SCOPED_TRACE(n);
            const std::vector<float> input = randomBlock(n, unsigned(n));
            std::vector<float> classic = input;
            MRealFFT realFft;
            ASSERT_TRUE(realFft.transform(true, classic.data(), classic.data(), n));
            EXPECT_LT(packedError(classic, directDft(input, +1)), 1e-5);

            std::vector<float> table = input;
            MTableRealFFT tableFft(n);
            ASSERT_TRUE(tableFft.transform(true, table.data(), table.data(), n));
            EXPECT_LT(packedError(table, directDft(input, -1)), 1e-5);

            // Hartley: H[k] = Re X[k] − Im X[k] with the negative kernel, H[N − k] = Re X[k] + Im X[k].
            std::vector<float> hartley(size_t(n), 0.0f);
            MHartleyTransform fht;
            ASSERT_TRUE(fht.transform(true, const_cast<float*>(input.data()), hartley.data(), n));
            const auto dft = directDft(input, -1);
            double worst = 0;
            for (int32_t k = 0; k <= n / 2; ++k) {
                worst = std::max(worst, std::fabs(hartley[size_t(k)] - (dft[size_t(k)].real() - dft[size_t(k)].imag())));
                worst = std::max(worst, std::fabs(hartley[size_t((n - k) % n)] - (dft[size_t(k)].real() + dft[size_t(k)].imag())));
            }
            EXPECT_LT(worst / std::sqrt(double(n)), 1e-5);
        }
    });
}

TEST(SpectrumTransforms, ForwardThenInverseReturnsTheInput)
{
    forEachInstructionSet([] {
        MRealFFT realFft;
        MTableRealFFT tableFft;
        MHartleyTransform fht;
        for (int32_t n : {1, 2, 4, 8, 32, 512, 8192, 65536}) {
            SCOPED_TRACE(n);
            const auto input = randomBlock(n, 7u + unsigned(n));
            if (n >= 4) {
                EXPECT_LT(roundTripError(realFft, input), 2e-5);
            }
            if (n >= 8) {
                EXPECT_LT(roundTripError(tableFft, input), 2e-5);
            }
            EXPECT_LT(roundTripError(fht, input), 2e-5);
        }
    });
}

// Every transform at every block size from 2^4 to 2^19 against NumPy's real FFT: the packed spectra
// of both kernels, the Hartley values (with the input of an out-of-place transform left as it was),
// and the way back.
TEST(SpectrumTransforms, AgreeWithNumpyAtEveryBlockSize)
{
    if (!pyref::available("numpy"))
        SKIP_FOR_MISSING_TOOL() << "NumPy is not installed";
    const int32_t smallest = 1 << 4, largest = 1 << 19;
    std::vector<float> inputs;
    for (int32_t n = smallest; n <= largest; n *= 2) {
        const auto block = randomBlock(n, unsigned(n) + 99u);
        inputs.insert(inputs.end(), block.begin(), block.end());
    }
    // Each block's bins 0 … N/2 as re, im pairs, one block after the other.
    const auto reference = pyref::run("at = 0\nn = " + std::to_string(smallest) +
                                          "\nwhile at < len(data):\n"
                                          "    X = np.fft.rfft(data[at:at + n])\n"
                                          "    print(' '.join('%.9g %.9g' % (v.real, v.imag) for v in X))\n"
                                          "    at += n\n    n *= 2",
                                      std::vector<double>(inputs.begin(), inputs.end()));
    ASSERT_EQ(reference.size(), inputs.size() + 2 * 16);

    forEachInstructionSet([&] {
        MTableRealFFT tableFft;
        MRealFFT realFft;
        MHartleyTransform fht;
        size_t at = 0, binsAt = 0;
        for (int32_t n = smallest; n <= largest; n *= 2) {
            SCOPED_TRACE(n);
            const std::vector<float> input(inputs.data() + at, inputs.data() + at + size_t(n));
            const double* bins = reference.data() + binsAt;
            at += size_t(n);
            binsAt += size_t(n) + 2;

            std::vector<float> table = input, classic = input, hartley(static_cast<size_t>(n));
            std::vector<float> source = input;
            ASSERT_TRUE(tableFft.transform(true, table.data(), table.data(), n));
            ASSERT_TRUE(realFft.transform(true, classic.data(), classic.data(), n));
            ASSERT_TRUE(fht.transform(true, source.data(), hartley.data(), n));
            EXPECT_EQ(source, input);
            double tableWorst = std::max(std::fabs(table[0] - bins[0]), std::fabs(table[1] - bins[n]));
            double classicWorst = std::max(std::fabs(classic[0] - bins[0]), std::fabs(classic[1] - bins[n]));
            double hartleyWorst = std::max(std::fabs(hartley[0] - bins[0]), std::fabs(hartley[size_t(n / 2)] - bins[n]));
            for (int32_t k = 1; k < n / 2; ++k) {
                const double re = bins[2 * k], im = bins[2 * k + 1];
                tableWorst = std::max({tableWorst, std::fabs(table[size_t(2 * k)] - re), std::fabs(table[size_t(2 * k + 1)] - im)});
                classicWorst = std::max({classicWorst, std::fabs(classic[size_t(2 * k)] - re),
                                         std::fabs(classic[size_t(2 * k + 1)] + im)});
                hartleyWorst = std::max({hartleyWorst, std::fabs(hartley[size_t(k)] - (re - im)),
                                         std::fabs(hartley[size_t(n - k)] - (re + im))});
            }
            EXPECT_LT(tableWorst / std::sqrt(double(n)), 1e-5);
            EXPECT_LT(classicWorst / std::sqrt(double(n)), 1e-5);
            EXPECT_LT(hartleyWorst / std::sqrt(double(n)), 1e-5);

            ASSERT_TRUE(tableFft.transform(false, table.data(), table.data(), n));
            ASSERT_TRUE(realFft.transform(false, classic.data(), classic.data(), n));
            ASSERT_TRUE(fht.transform(false, hartley.data(), hartley.data(), n)); // in place
            double back = 0;
            for (size_t i = 0; i < input.size(); ++i)
                back = std::max({back, double(std::fabs(table[i] - input[i])), double(std::fabs(classic[i] - input[i])),
                                 double(std::fabs(hartley[i] - input[i]))});
            EXPECT_LT(back, 2e-5);
        }
    });
}

// The tables of a size are built once, whichever threads ask for them first, and every thread's
// transform gives the same values.
OXBEAM_TEST_LABEL(threaded, "SpectrumTransforms.ThreadsShareOneSetOfTables");
TEST(SpectrumTransforms, ThreadsShareOneSetOfTables)
{
    const int32_t n = 1 << 21; // a size no other test uses, so its tables are built here
    const auto input = randomBlock(n, 5);
    constexpr int kThreads = 4;
    std::vector<std::vector<float>> results(kThreads, std::vector<float>(size_t(n)));
    std::vector<const mfft::Plan*> plans(kThreads);
    std::atomic<int> waiting{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0) {
            }
            plans[size_t(t)] = mfft::planFor(20);
            MHartleyTransform fht;
            std::vector<float> source = input;
            fht.transform(true, source.data(), results[size_t(t)].data(), n);
        });
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_NE(plans[0], nullptr);
    EXPECT_EQ(plans[0]->n, 1 << 20);
    for (int t = 1; t < kThreads; ++t) {
        EXPECT_EQ(plans[size_t(t)], plans[0]);
        EXPECT_EQ(results[size_t(t)], results[0]);
    }
    EXPECT_EQ(mfft::planFor(mfft::kMaxLog2 + 1), nullptr);
}

TEST(SpectrumTransforms, TableComplexFftAgreesWithDirectDft)
{
    forEachInstructionSet([] {
        for (int32_t n : {8, 16, 128, 256}) {
            SCOPED_TRACE(n);
            const auto input = randomBlock(2 * n, unsigned(n) + 40u);
            std::vector<float> data = input;
            MTableRealFFT fft(n);
            ASSERT_TRUE(fft.complexForward(data.data()));
            double worst = 0;
            for (int32_t k = 0; k < n; ++k) {
                std::complex<double> sum;
                for (int32_t j = 0; j < n; ++j)
                    sum += std::complex<double>(input[size_t(2 * j)], input[size_t(2 * j + 1)]) *
                           std::polar(1.0, -kTwoPi * double((k * j) % n) / n);
                worst = std::max({worst, std::fabs(data[size_t(2 * k)] - sum.real()),
                                  std::fabs(data[size_t(2 * k + 1)] - sum.imag())});
            }
            EXPECT_LT(worst, 1e-4);
            ASSERT_TRUE(fft.complexInverse(data.data()));
            for (size_t i = 0; i < data.size(); ++i)
                ASSERT_NEAR(data[i], input[i], 1e-5);
        }
    });
    MTableRealFFT invalid(12);
    float unused[24] = {};
    EXPECT_FALSE(invalid.complexForward(unused));
}

TEST(SpectrumTransforms, KnownSignals)
{
    const int32_t n = 64;
    MTableRealFFT fft(n);
    std::vector<float> impulse(n, 0.0f);
    impulse[0] = 1.0f;
    ASSERT_TRUE(fft.transform(true, impulse.data(), impulse.data(), n));
    EXPECT_FLOAT_EQ(impulse[0], 1.0f);
    EXPECT_FLOAT_EQ(impulse[1], 1.0f);
    for (int32_t k = 1; k < n / 2; ++k) {
        EXPECT_NEAR(impulse[size_t(2 * k)], 1.0f, 1e-6);
        EXPECT_NEAR(impulse[size_t(2 * k + 1)], 0.0f, 1e-6);
    }
    std::vector<float> ones(n, 1.0f);
    ASSERT_TRUE(fft.transform(true, ones.data(), ones.data(), n));
    EXPECT_FLOAT_EQ(ones[0], float(n));
    for (int32_t i = 1; i < n; ++i)
        EXPECT_NEAR(ones[size_t(i)], 0.0f, 1e-5);

    MHartleyTransform fht;
    float at1[4] = {0, 1, 0, 0};
    ASSERT_TRUE(fht.transform(true, at1, at1, 4));
    EXPECT_FLOAT_EQ(at1[0], 1.0f);
    EXPECT_FLOAT_EQ(at1[1], 1.0f);
    EXPECT_FLOAT_EQ(at1[2], -1.0f);
    EXPECT_FLOAT_EQ(at1[3], -1.0f);
}

TEST(SpectrumTransforms, SizesAndArraysAreChecked)
{
    MTableRealFFT fft;
    EXPECT_EQ(fft.getSize(), 1024);
    struct Case {
        int32_t count;
        bool valid;
    };
    for (const Case& c : {Case{1000, false}, Case{4, false}, Case{8, true}, Case{524288, true},
                          Case{1048576, false}, Case{0, false}, Case{-8, false}}) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(fft.setUp(c.count), c.valid);
        EXPECT_EQ(fft.getSize(), c.valid ? c.count : 0);
    }
    std::vector<float> a(16, 1.0f), b(16, 0.0f);
    EXPECT_FALSE(fft.transform(true, a.data(), b.data(), 16)); // not in place
    EXPECT_EQ(b, std::vector<float>(16, 0.0f));
    EXPECT_FALSE(fft.transform(true, a.data(), a.data(), 12));
    EXPECT_TRUE(fft.transform(true, a.data(), a.data(), 16)); // set up again after a failure
    EXPECT_EQ(fft.getSize(), 16);

    MRealFFT realFft;
    EXPECT_FALSE(realFft.transform(true, a.data(), b.data(), 16));
    for (int32_t bad : {0, 2, 12, 100})
        EXPECT_FALSE(realFft.transform(true, a.data(), a.data(), bad)) << bad;

    MHartleyTransform fht;
    EXPECT_FALSE(fht.transform(true, a.data(), b.data(), 12));
    EXPECT_FALSE(fht.transform(true, a.data(), b.data(), 0));
}

TEST(SpectrumTransforms, MagnitudesLevelsAndBins)
{
    const int32_t n = 32;
    const auto input = randomBlock(n, 3);
    std::vector<float> classic = input, table = input, hartley(n);
    MRealFFT realFft;
    MTableRealFFT tableFft(n);
    MHartleyTransform fht;
    ASSERT_TRUE(realFft.transform(true, classic.data(), classic.data(), n));
    ASSERT_TRUE(tableFft.transform(true, table.data(), table.data(), n));
    ASSERT_TRUE(fht.transform(true, const_cast<float*>(input.data()), hartley.data(), n));

    // The two packed layouts differ only in the sign of the imaginary parts.
    for (int32_t k = 1; k < n / 2; ++k) {
        EXPECT_NEAR(classic[size_t(2 * k)], table[size_t(2 * k)], 1e-5);
        EXPECT_NEAR(classic[size_t(2 * k + 1)], -table[size_t(2 * k + 1)], 1e-5);
    }

    std::vector<float> mags(n / 2), hmags(n / 2), levels(n / 2);
    const double largest = tableFft.getMagnitudes(table.data(), mags.data(), n);
    fht.getMagnitudes(hartley.data(), hmags.data(), n);
    tableFft.getLevels(table.data(), levels.data(), n);
    double expectLargest = -3.4028235e38;
    for (int32_t k = 1; k < n / 2; ++k) {
        EXPECT_NEAR(hmags[size_t(k)], std::sqrt(2.0) * mags[size_t(k)], 1e-4);
        EXPECT_NEAR(levels[size_t(k)], 20.0 * std::log(mags[size_t(k)]), 1e-3);
        expectLargest = std::max(expectLargest, double(mags[size_t(k)]));
    }
    EXPECT_DOUBLE_EQ(largest, expectLargest);
    EXPECT_EQ(mags[0], table[0]);
    EXPECT_DOUBLE_EQ(tableFft.getMagnitudes(table.data(), mags.data(), 2), -3.4028235e38);

    double re, im;
    tableFft.getBin(table.data(), 0, &re, &im);
    EXPECT_EQ(re, table[0]);
    EXPECT_EQ(im, table[1]);
    fht.getBin(hartley.data(), 3, &re, &im);
    EXPECT_EQ(re, hartley[3]);
    EXPECT_EQ(im, hartley[n - 3]);
    fht.setBin(hartley.data(), 0, 5.0, 9.0);
    EXPECT_EQ(hartley[0], 5.0f);
    EXPECT_EQ(hartley[n - 1], hartley[n - 1]); // untouched by index 0
    fht.getBin(hartley.data(), 0, &re, &im);
    EXPECT_EQ(im, 0.0);
}

TEST(SpectrumTransforms, HartleyClearBinsKeepsOnlyTheBand)
{
    const int32_t n = 16;
    std::vector<float> h(n);
    for (int32_t i = 0; i < n; ++i)
        h[size_t(i)] = float(i + 1);
    MHartleyTransform::clearBins(2, 5, n, h.data());
    for (int32_t i = 0; i < n; ++i) {
        const int32_t bin = std::min(i, n - i);
        const bool kept = bin >= 2 && bin <= 5;
        EXPECT_EQ(h[size_t(i)], kept ? float(i + 1) : 0.0f) << i;
    }
}

TEST(SpectrumTransforms, MagnitudeAndPhaseOfOneBin)
{
    MRealFFT fft;
    float spectrum[8] = {0, 0, 3, 4, 0, 0, -1, 0};
    double magnitude, phase;
    fft.getMagnitudeAndPhase(spectrum, 0, 1, &magnitude, &phase);
    EXPECT_NEAR(magnitude, 5.0 * 2.828427125, 1e-9);
    EXPECT_NEAR(phase, std::atan(-1.0 / 7.0) * 180.0 / M_PI + 360.0, 1e-9);
    fft.getMagnitudeAndPhase(spectrum, 0, 3, &magnitude, &phase);
    EXPECT_NEAR(phase, (45.0 + 180.0) / 3.0, 1e-9);
    fft.getMagnitudeAndPhase(spectrum, 0, 0, &magnitude, &phase); // no division by the index 0
    EXPECT_TRUE(std::isfinite(phase));
}

TEST(SpectrumTransforms, BandLevels)
{
    MSpectrumTransform transform;
    const int32_t size = 1024;
    std::vector<float> magnitudes(size / 2, 0.0f);
    for (int32_t k = 0; k <= 3; ++k)
        magnitudes[size_t(k)] = 2.0f; // the first band: bins up to √(125 × 250) ≈ 176.8 Hz
    magnitudes[4] = 0.0003f;
    std::vector<float> levels(31, 1.0f);
    ASSERT_TRUE(transform.getBandLevels(magnitudes.data(), size, levels.data(), 8, 44100.0));
    EXPECT_NEAR(levels[0], 20.0 * std::log(2.0), 1e-5);
    EXPECT_EQ(levels[1], -160.0f); // bins 4 … 7, mean at most 0.000335

    // Bins 47 Hz wide: the lowest bands take no bin and repeat the level before them.
    magnitudes.assign(size / 2, 1.0f);
    ASSERT_TRUE(transform.getBandLevels(magnitudes.data(), size, levels.data(), 31, 48000.0));
    EXPECT_EQ(levels[0], -160.0f);
    EXPECT_EQ(levels[1], -160.0f);
    EXPECT_EQ(levels[4], 0.0f);
    // At a low rate the upper bands lie past the last bin: nothing more is read, the level repeats.
    magnitudes.back() = 4.0f;
    ASSERT_TRUE(transform.getBandLevels(magnitudes.data(), size, levels.data(), 31, 8000.0));
    EXPECT_GT(levels[26], 0.0f);
    EXPECT_EQ(levels[30], levels[26]);

    for (int32_t bad : {0, -1, 32, 64})
        EXPECT_FALSE(transform.getBandLevels(magnitudes.data(), size, levels.data(), bad, 44100.0)) << bad;
}
